#pragma once

namespace Plendra {

// Told every whole number the slider popover's slider takes.
class EditParameterEffectPopoverDelegate {
public:
    virtual void popoverValueChanged(int value) = 0;

protected:
    ~EditParameterEffectPopoverDelegate() = default;
};

}  // namespace Plendra
