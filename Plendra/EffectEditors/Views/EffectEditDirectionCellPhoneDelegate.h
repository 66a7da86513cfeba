#pragma once

namespace Plendra {

class EffectEditDirectionCellPhone;

// The screen that filled a direction row: told the segment chosen.
class EffectEditDirectionCellPhoneDelegate {
public:
    virtual ~EffectEditDirectionCellPhoneDelegate() = default;
    virtual void directionCellChanged(EffectEditDirectionCellPhone* cell, int segment) = 0;
};

}  // namespace Plendra
