#pragma once

namespace Plendra {

class EffectSwitchCellPhone;

// The screen that filled a switch row: told 1 when it was switched on, else 0.
class EffectSwitchCellPhoneDelegate {
public:
    virtual ~EffectSwitchCellPhoneDelegate() = default;
    virtual void switchCellChanged(EffectSwitchCellPhone* cell, int value) = 0;
};

}  // namespace Plendra
