#include "HardwareLink/SideBySideSends.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "support/ChildTest.h"
#include "support/RefusedThreads.h"

using Plendra::SideBySideSends;

namespace {

size_t coresOfThisThread() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof(cores), &cores);
    return size_t(CPU_COUNT(&cores));
}

// The calling thread pinned to the first `count` of two cores it may run on; false when it
// has fewer than two.
class TwoCores {
public:
    TwoCores() {
        cpu_set_t all;
        CPU_ZERO(&all);
        sched_getaffinity(0, sizeof(all), &all);
        for (int c = 0; c < CPU_SETSIZE && m_cores.size() < 2; ++c)
            if (CPU_ISSET(c, &all)) m_cores.push_back(c);
    }
    bool available() const { return m_cores.size() == 2; }
    bool pin(size_t count) const {
        cpu_set_t mine;
        CPU_ZERO(&mine);
        for (size_t i = 0; i < count; ++i) CPU_SET(m_cores[i], &mine);
        return sched_setaffinity(0, sizeof(mine), &mine) == 0;
    }

private:
    std::vector<int> m_cores;
};

// Every job runs once, whatever the count; one job or none starts no worker, and no more
// workers start than asked for.
TEST(SideBySideSends, RunsEachJobOnceAndStartsWorkersOnlyForMoreThanOne) {
    SideBySideSends sends(3);
    for (size_t count : {0u, 1u, 2u, 4u, 9u}) {
        std::vector<std::atomic<int>> runs(count);
        sends.run(count, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << count << " " << i;
        if (count <= 1) {
            EXPECT_EQ(sends.workerCount(), 0u) << count;
        }
    }
    EXPECT_EQ(sends.workerCount(), std::min<size_t>(3, coresOfThisThread() - 1));
    SideBySideSends alone(0);
    std::vector<std::thread::id> where;
    alone.run(3, [&](size_t) { where.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(where, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// Stopped at exit, the workers end; a later run starts them again and still runs every job.
TEST(SideBySideSends, StoppedWorkersEndAndALaterRunStartsThemAgain) {
    SideBySideSends sends(2);
    const size_t expected = std::min<size_t>(2, coresOfThisThread() - 1);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::atomic<int>> runs(5);
        sends.run(runs.size(), [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << round << " " << i;
        EXPECT_EQ(sends.workerCount(), expected) << round;
        sends.stop();
        EXPECT_EQ(sends.workerCount(), 0u) << round;
    }
    sends.stop();
}

// No more workers than cores beside the caller's: on two cores one worker, on one core the
// caller runs every job itself; each job still runs once.
TEST(SideBySideSends, WorkersAreBoundByTheCallersCores) {
    const TwoCores cores;
    if (!cores.available()) GTEST_SKIP() << "needs two cores";
    struct Case {
        size_t cores;
        size_t workers;
    };
    for (const Case& c : {Case{2, 1}, Case{1, 0}}) {
        std::thread caller([&] {
            ASSERT_TRUE(cores.pin(c.cores));
            SideBySideSends sends(7);
            std::vector<std::atomic<int>> runs(4);
            std::mutex mutex;
            std::set<std::thread::id> threads;
            sends.run(4, [&](size_t i) {
                ++runs[i];
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            });
            for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << c.cores << " " << i;
            EXPECT_EQ(sends.workerCount(), c.workers) << c.cores;
            EXPECT_LE(threads.size(), c.workers + 1) << c.cores;
        });
        caller.join();
    }
}

// The caller's cores are kept between runs and asked again after the refresh: a caller
// narrowed to one core runs every job itself from then on, its worker left asleep.
TEST(SideBySideSends, ACallerNarrowedToOneCoreRunsAloneOnceTheCoresAreAskedAgain) {
    const TwoCores cores;
    if (!cores.available()) GTEST_SKIP() << "needs two cores";
    std::thread caller([&] {
        ASSERT_TRUE(cores.pin(2));
        SideBySideSends sends(7, std::chrono::milliseconds(30));
        sends.run(4, [](size_t) {});
        EXPECT_EQ(sends.workerCount(), 1u);
        ASSERT_TRUE(cores.pin(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        std::vector<std::thread::id> where(4);
        sends.run(4, [&](size_t i) { where[i] = std::this_thread::get_id(); });
        EXPECT_EQ(where, std::vector<std::thread::id>(4, std::this_thread::get_id()));
    });
    caller.join();
}

// Jobs run at the same time: each of four waits until all four have started, which only
// side-by-side running lets happen (bounded, so a serial run fails instead of hanging).
TEST(SideBySideSends, ConcurrencyJobsRunAtTheSameTimeAndRunReturnsAfterTheLast) {
    if (coresOfThisThread() < 4) GTEST_SKIP() << "four jobs side by side need four cores";
    SideBySideSends sends(7);
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        std::atomic<bool> together{true};
        std::mutex mutex;
        std::set<std::thread::id> threads;
        sends.run(4, [&](size_t) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            ++started;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (started < 4 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
            if (started < 4) together = false;
            ++finished;
        });
        ASSERT_TRUE(together) << round;
        EXPECT_EQ(finished, 4) << round;
        EXPECT_EQ(threads.size(), 4u) << round;
    }
    // Rounds of every size after each other, as ticks with devices coming and going.
    std::atomic<int> total{0};
    for (int round = 0; round < 500; ++round)
        sends.run(size_t(round % 9), [&](size_t) { ++total; });
    int expected = 0;
    for (int round = 0; round < 500; ++round) expected += round % 9;
    EXPECT_EQ(total, expected);
}

// Prepared while the workers wake: every job sees what the preparation wrote (plain values,
// for ThreadSanitizer), runs once, and only the count it returns runs, fewer than the most
// or none; a preparation longer than the workers' spin still hands them their jobs.
TEST(SideBySideSends, ConcurrencyJobsSeeTheirPreparationAndOnlyItsCountRuns) {
    SideBySideSends sends(7);
    std::vector<int> values;
    for (int round = 0; round < 300; ++round) {
        const size_t most = size_t(round % 6);
        const size_t count = round % 7 == 0 ? 0 : std::min<size_t>(most, size_t(round % 4 + 1));
        std::vector<std::atomic<int>> runs(most);
        sends.run(
            most,
            [&] {
                if (round % 100 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                values.assign(most, round);
                return count;
            },
            [&](size_t i) {
                ASSERT_EQ(values[i], round);
                ++runs[i];
            });
        for (size_t i = 0; i < most; ++i)
            EXPECT_EQ(runs[i], i < count ? 1 : 0) << round << " " << i;
    }
}

// A preparation that throws reaches the caller after the woken workers were handed no job,
// and the next run hands them theirs.
TEST(SideBySideSends, ConcurrencyAThrowingPreparationLeavesNoWorkerWaiting) {
    SideBySideSends sends(7);
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> runs{0};
        EXPECT_THROW(sends.run(
                         4, []() -> size_t { throw std::bad_alloc(); }, [&](size_t) { ++runs; }),
                     std::bad_alloc);
        EXPECT_EQ(runs, 0);
        sends.run(
            4, [] { return size_t(4); }, [&](size_t) { ++runs; });
        EXPECT_EQ(runs, 4) << round;
    }
}

// The child: runs while the system refuses every new thread, then once it makes them again.
TEST(SideBySideSends, ChildRunsWhileNoThreadCanBeMade) {
    if (!std::getenv("PLENDRA_SENDS_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    RefusedThreads refused;
    ASSERT_TRUE(refused.active());
    SideBySideSends sends(3);
    const size_t workers[] = {0, std::min<size_t>(3, coresOfThisThread() - 1)};
    for (int round = 0; round < 2; ++round) {
        std::vector<std::atomic<int>> runs(4);
        sends.run(runs.size(), [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << round << " " << i;
        EXPECT_EQ(sends.workerCount(), workers[round]) << round;
        refused.restore();
    }
}

// A tick's sends while the system makes no thread (memory or the thread limit run out in a long
// session) go on the caller's thread, and workers start once threads can be made again: the
// refusal ended the program from the DMX clock's thread.
TEST(SideBySideSends, ARefusedWorkerLeavesTheJobsToTheCaller) {
    if (coresOfThisThread() < 2) GTEST_SKIP() << "needs two cores";
    const int status = ChildTest::run("SideBySideSends.ChildRunsWhileNoThreadCanBeMade",
                                      "PLENDRA_SENDS_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

}  // namespace
