#pragma once

#include <mutex>
#include <vector>

#include "Platform/DispatchQueue.h"

namespace TimelineTest {

// A queue that keeps the clock's ticks and runs none of them. The clock's timer hands them over
// from its own thread, hence the lock.
class HeldQueue : public Platform::DispatchQueue {
public:
    HeldQueue() : DispatchQueue("held") {}
    void async(Work work) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.push_back(std::move(work));
    }
    bool isCurrent() const override { return true; }

private:
    std::mutex m_mutex;
    std::vector<Work> m_held;
};

}  // namespace TimelineTest
