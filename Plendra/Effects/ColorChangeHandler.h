#pragma once

namespace Plendra {

// Told before a colour effect's parameters or colours change: the effect editor screen, a
// level above, offers its favourite button again. Called on the main thread, where the
// editors and the store run and where the handler attaches and goes.
class ColorChangeHandler {
public:
    virtual ~ColorChangeHandler() = default;

    virtual void colorWillChange() = 0;
};

}  // namespace Plendra
