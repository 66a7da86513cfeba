#pragma once

#include <cstdint>

namespace Plendra {

// An effect as the schedule knows it.
class ScheduledEffect {
public:
    virtual ~ScheduledEffect() = default;
    virtual int64_t priorityNumber() const = 0;
    virtual void setPriorityNumber(int64_t priority) = 0;
    virtual void setSpeedPercent(int16_t percent) = 0;
};

}  // namespace Plendra
