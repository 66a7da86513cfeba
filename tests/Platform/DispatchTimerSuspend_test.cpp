#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/DispatchQueue.h"
#include "Platform/DispatchTimer.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// Runs seen in a stretch of real time.
int runsDuring(std::atomic<int>& runs, std::chrono::milliseconds span) {
    const int before = runs.load();
    std::this_thread::sleep_for(span);
    return runs.load() - before;
}

TEST(DispatchTimerSuspend, SuspensionsAreBalancedAndHoldSchedulesMadeMeanwhile) {
    std::atomic<int> runs{0};
    DispatchTimer timer(DispatchQueue::makeSerial("suspend-test"), [&] { ++runs; });
    timer.scheduleRepeating(1ms);
    EXPECT_GT(runsDuring(runs, 50ms), 0);

    timer.suspend();
    timer.suspend();
    EXPECT_TRUE(timer.isSuspended());
    std::this_thread::sleep_for(10ms);  // a run already started may finish
    EXPECT_EQ(runsDuring(runs, 50ms), 0);
    timer.resume();  // one suspension still stands
    EXPECT_EQ(runsDuring(runs, 50ms), 0);
    timer.resume();
    EXPECT_FALSE(timer.isSuspended());
    EXPECT_GT(runsDuring(runs, 50ms), 0);

    // A resume without a suspension does not undo the next suspension.
    timer.resume();
    timer.suspend();
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(runsDuring(runs, 50ms), 0);
    // A schedule made while suspended waits for the resume.
    timer.scheduleRepeating(1ms);
    EXPECT_EQ(runsDuring(runs, 50ms), 0);
    timer.resume();
    EXPECT_GT(runsDuring(runs, 50ms), 0);

    // A cancelled timer stays cancelled across a suspension.
    timer.suspend();
    timer.cancel();
    timer.resume();
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(runsDuring(runs, 50ms), 0);
}

}  // namespace
