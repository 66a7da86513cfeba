#pragma once

namespace Plendra {

// The canvas under the fixture properties popover: it moves out of the on-screen keyboard's way
// while a name is typed, and back.
class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate() = default;
    virtual void slideViewDown() = 0;
    virtual void slideViewUp() = 0;
};

}  // namespace Plendra
