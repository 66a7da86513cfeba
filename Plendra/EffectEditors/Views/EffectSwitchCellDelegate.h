#pragma once

namespace Plendra {

class EffectSwitchCell;

// The screen that filled a switch column: told 1 when it was switched on, else 0.
class EffectSwitchCellDelegate {
public:
    virtual ~EffectSwitchCellDelegate() = default;
    virtual void switchCellChanged(EffectSwitchCell* cell, int value) = 0;
};

}  // namespace Plendra
