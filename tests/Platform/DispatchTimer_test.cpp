/*
 * Tests DispatchTimer mostly on a clock moved by hand, and once on the real steady clock. The
 * timer waits on a thread of its own and hands each run to a queue, so a test goes in steps: wait
 * until that thread sleeps, advance the clock, then wait for the effect to show. Advancing earlier
 * could make beats fall due together or find a run still pending, which changes what is skipped.
 * Deadlines are then compared as exact offsets from the start.
 */
#include "Platform/DispatchTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Platform/TimerClock.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// Polls in real time even where the timer uses a manual clock, because the timer's thread and the
// queue need real time to react. The limit turns a hang into a false result that the test can
// assert on.
template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// The timer's waiting thread has gone back to sleep for a deadline ahead.
bool asleep(const ManualTimerClock& clock) {
    return eventually([&] { return clock.nextWake().has_value(); });
}
// Stricter than asleep: the last run must be over too. Otherwise the next advance could find it
// pending and have its beat skipped.
bool idle(const DispatchTimer& timer, const ManualTimerClock& clock) {
    return eventually([&] { return !timer.isRunPending() && clock.nextWake().has_value(); });
}

// The callback writes on the queue's thread while the test polls size(), so both go through the
// mutex.
struct Recorder {
    std::mutex mutex;
    std::vector<TimerClock::TimePoint> deadlines;
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return deadlines.size();
    }
};

}  // namespace

TEST(DispatchTimerConcurrency, FirstDeadlineNowThenOnTheGridWithoutDrift) {
    auto clock = std::make_shared<ManualTimerClock>();
    auto queue = DispatchQueue::makeSerial("grid");
    Recorder seen;
    DispatchTimer timer(
        queue,
        [&](TimerClock::TimePoint deadline) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.deadlines.push_back(deadline);
        },
        clock);
    const auto start = clock->now();
    timer.scheduleRepeating(start, 40ms, 300ns);
    ASSERT_TRUE(eventually([&] { return seen.size() == 1; }));
    // The first beat is due at the start itself and needs no advance. Beat k then brings the count
    // to k + 1, ending with 201 deadlines, the last at start + 8000 ms.
    for (int k = 1; k <= 200; ++k) {
        ASSERT_TRUE(idle(timer, *clock));
        clock->advance(40ms);
        ASSERT_TRUE(eventually([&] { return seen.size() == static_cast<size_t>(k + 1); }));
    }
    timer.cancel();
    for (size_t k = 0; k < seen.deadlines.size(); ++k)
        EXPECT_EQ(seen.deadlines[k], start + k * 40ms) << k;
    EXPECT_EQ(timer.skippedBeats(), 0u);
    EXPECT_FALSE(timer.isScheduled());
}

TEST(DispatchTimerConcurrency, BeatsDueWhileARunLastsAreSkippedAndCounted) {
    auto clock = std::make_shared<ManualTimerClock>();
    auto queue = DispatchQueue::makeSerial("slow");
    Recorder seen;
    std::atomic<bool> release{false};
    DispatchTimer timer(
        queue,
        [&](TimerClock::TimePoint deadline) {
            {
                std::lock_guard<std::mutex> lock(seen.mutex);
                seen.deadlines.push_back(deadline);
            }
            // Holds the first run until release is set. It stands outside the locked block because
            // size() takes the same mutex, and the test must be able to read the list meanwhile.
            if (seen.size() == 1) eventually([&] { return release.load(); });
        },
        clock);
    const auto start = clock->now();
    timer.scheduleRepeating(start, 40ms, 0ns);
    ASSERT_TRUE(eventually([&] { return seen.size() == 1; }));
    // The first run lasts 130 ms: the beats at 40, 80 and 120 find it busy.
    for (int step = 0; step < 13; ++step) {
        // Steps of 10 ms, each after the thread sleeps again, let it meet the beats at 40, 80 and
        // 120 ms one by one.
        ASSERT_TRUE(asleep(*clock));
        clock->advance(10ms);
    }
    ASSERT_TRUE(asleep(*clock));
    EXPECT_TRUE(timer.isRunPending());
    release = true;
    ASSERT_TRUE(idle(timer, *clock));
    EXPECT_EQ(timer.skippedBeats(), 3u);
    clock->advance(30ms);  // 160 ms: the next beat of the grid
    ASSERT_TRUE(eventually([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.deadlines[1], start + 160ms);

    // A thread that wakes far past its deadline runs one beat, not a burst.
    ASSERT_TRUE(idle(timer, *clock));
    clock->advance(200ms);  // 360 ms: beats 200 … 360 all due at once
    ASSERT_TRUE(eventually([&] { return seen.size() == 3; }));
    ASSERT_TRUE(asleep(*clock));
    // The single run carries the earliest beat that was due, 200. The beats at 240, 280, 320 and
    // 360 are the four added to the skipped count.
    EXPECT_EQ(seen.deadlines[2], start + 200ms);
    EXPECT_EQ(clock->nextWake(), start + 400ms - 2ms);  // handed to the queue 2 ms ahead
    EXPECT_EQ(timer.skippedBeats(), 3u + 4u);
}

TEST(DispatchTimerConcurrency, ScheduleReplacesAndCancelStopsAWaitingThread) {
    auto clock = std::make_shared<ManualTimerClock>();
    auto queue = DispatchQueue::makeSerial("replace");
    std::atomic<int> runs{0};
    DispatchTimer timer(
        queue, [&](TimerClock::TimePoint) { ++runs; }, clock);
    timer.scheduleOnce(1h);
    ASSERT_TRUE(asleep(*clock));
    timer.scheduleRepeating(10ms);
    ASSERT_TRUE(asleep(*clock));
    EXPECT_EQ(clock->nextWake(), clock->now() + 10ms - 2ms);
    timer.cancel();  // returns although no deadline ever comes
    clock->advance(2h);
    // On a serial queue this returns after whatever was queued before it, so a stray run would
    // already be counted.
    queue->sync([] {});
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(timer.isScheduled());
}

// A queue that keeps its work until the test runs it.
class HeldQueue : public DispatchQueue {
public:
    HeldQueue() : DispatchQueue("held") {}
    void async(Work work) override {
        std::lock_guard<std::mutex> lock(mutex);
        held.push_back(std::move(work));
    }
    bool isCurrent() const override { return true; }
    // Empties the list under the lock and returns the work to be run outside it, so work that
    // calls async on this queue does not deadlock.
    std::vector<Work> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(held, {});
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return held.size();
    }

private:
    std::mutex mutex;
    std::vector<Work> held;
};

TEST(DispatchTimerConcurrency, ARunLeftInItsQueueKeepsNothingOfAGoneTimerAlive) {
    auto clock = std::make_shared<ManualTimerClock>();
    auto queue = std::make_shared<HeldQueue>();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // A plain int is enough: the held work runs on the test's own thread.
    int runs = 0;
    auto timer = std::make_unique<DispatchTimer>(
        queue, [&runs, captured](TimerClock::TimePoint) { ++runs; }, clock);
    // The callback's copy is now the last owner, so watch expires exactly when the callback is
    // destroyed.
    captured.reset();
    timer->scheduleRepeating(10ms);
    ASSERT_TRUE(asleep(*clock));
    clock->advance(10ms);
    ASSERT_TRUE(eventually([&] { return queue->size() == 1; }));
    // While the timer lives its queued run runs.
    for (auto& work : queue->take()) work();
    EXPECT_EQ(runs, 1);
    clock->advance(10ms);
    ASSERT_TRUE(eventually([&] { return queue->size() == 1; }));
    // The second run is still queued here. It must not keep the callback alive, and running it
    // afterwards must leave runs at 1.
    timer.reset();
    EXPECT_TRUE(watch.expired());
    for (auto& work : queue->take()) work();
    EXPECT_EQ(runs, 1);
}

TEST(DispatchTimerConcurrency, SteadyClockKeepsAFortyMillisecondGrid) {
    auto queue = DispatchQueue::makeSerial("steady");
    Recorder seen;
    std::vector<TimerClock::TimePoint> started;
    DispatchTimer timer(queue, [&](TimerClock::TimePoint deadline) {
        std::lock_guard<std::mutex> lock(seen.mutex);
        seen.deadlines.push_back(deadline);
        started.push_back(std::chrono::steady_clock::now());
    });
    auto start = std::chrono::steady_clock::now();
    timer.scheduleRepeating(start, 40ms, 300ns);
    ASSERT_TRUE(eventually([&] { return seen.size() >= 6; }));
    timer.cancel();
    std::lock_guard<std::mutex> lock(seen.mutex);
    for (size_t k = 0; k < seen.deadlines.size(); ++k) {
        // On the grid however late each run started.
        EXPECT_EQ((seen.deadlines[k] - start) % 40ms, 0ns);
        // Runs are handed to the queue ahead of time, yet none may start before its deadline.
        EXPECT_GE(started[k], seen.deadlines[k]);
    }
}
