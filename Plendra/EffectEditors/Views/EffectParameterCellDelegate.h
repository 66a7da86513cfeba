#pragma once

namespace Plendra {

class EffectParameterCell;

// The screen that filled a parameter cell: told each change of its switch,
// segments or slider with the cell it came from.
class EffectParameterCellDelegate {
public:
    virtual ~EffectParameterCellDelegate() = default;
    virtual void switchCellChanged(EffectParameterCell* cell, int value) = 0;
    virtual void directionCellChanged(EffectParameterCell* cell, int segment) = 0;
    virtual void parameterCellChanged(EffectParameterCell* cell, int value) = 0;
};

}  // namespace Plendra
