#pragma once

namespace Plendra {

class EffectParameterCellPhone;

// The screen that filled a percentage row: told each value its slider takes, the fraction dropped.
class EffectParameterCellPhoneDelegate {
public:
    virtual ~EffectParameterCellPhoneDelegate() = default;
    virtual void parameterCellChanged(EffectParameterCellPhone* cell, int value) = 0;
};

}  // namespace Plendra
