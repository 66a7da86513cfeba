#pragma once

#include <QtGlobal>

namespace Plendra {

class TimelineEffectCell;

// The timeline screen, told what a row's slider and arrows did.
class TimelineEffectCellDelegate {
public:
    virtual ~TimelineEffectCellDelegate() = default;
    virtual void effectCellValuesChanged(TimelineEffectCell& cell, qint64 lower, qint64 upper) = 0;
    virtual void effectCellTouchEnded(TimelineEffectCell& cell) = 0;
    virtual void effectCellTouchDown(int row) = 0;
    // Start and end in milliseconds.
    virtual void showTimeRange(qint64 start, qint64 end) = 0;
};

}  // namespace Plendra
