#pragma once

namespace Plendra {

class EffectEditDirectionCell;

// The screen that filled a direction column: told the segment chosen.
class EffectEditDirectionCellDelegate {
public:
    virtual ~EffectEditDirectionCellDelegate() = default;
    virtual void directionCellChanged(EffectEditDirectionCell* cell, int segment) = 0;
};

}  // namespace Plendra
