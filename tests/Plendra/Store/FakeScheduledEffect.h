#pragma once

#include <cstdint>

#include "Store/ProjectManager.h"

namespace StoreTest {

// A scheduled effect that only keeps its priority.
struct FakeScheduledEffect : Plendra::ScheduledEffect {
    int64_t priority;
    explicit FakeScheduledEffect(int64_t p) : priority(p) {}
    int64_t priorityNumber() const override { return priority; }
    void setPriorityNumber(int64_t p) override { priority = p; }
    void setSpeedPercent(int16_t) override {}
};

}  // namespace StoreTest
