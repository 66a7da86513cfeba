#pragma once

#include <vector>

#include "Platform/DispatchQueue.h"

namespace TimelineTest {

// A queue that keeps the clock's ticks and runs none of them.
class HeldQueue : public Platform::DispatchQueue {
public:
    HeldQueue() : DispatchQueue("held") {}
    void async(Work work) override { held.push_back(std::move(work)); }
    bool isCurrent() const override { return true; }
    std::vector<Work> held;
};

}  // namespace TimelineTest
