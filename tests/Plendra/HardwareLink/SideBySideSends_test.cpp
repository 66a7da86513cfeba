#include "HardwareLink/SideBySideSends.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using Plendra::SideBySideSends;

namespace {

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
    EXPECT_EQ(sends.workerCount(), 3u);
    SideBySideSends alone(0);
    std::vector<std::thread::id> where;
    alone.run(3, [&](size_t) { where.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(where, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// What runs first runs once on the caller while the workers wake: jobs waiting for it go on.
TEST(SideBySideSends, ConcurrencyWhatRunsFirstRunsOnTheCallerAndJobsMayWaitForIt) {
    SideBySideSends sends(3);
    for (size_t count : {1u, 4u}) {
        std::atomic<bool> ready{false};
        std::atomic<int> firsts{0};
        std::thread::id where;
        std::atomic<int> sawReady{0};
        sends.run(
            count,
            [&](size_t) {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!ready && std::chrono::steady_clock::now() < end) std::this_thread::yield();
                sawReady += ready ? 1 : 0;
            },
            [&] {
                where = std::this_thread::get_id();
                ++firsts;
                ready = true;
            });
        EXPECT_EQ(firsts, 1) << count;
        EXPECT_EQ(where, std::this_thread::get_id()) << count;
        EXPECT_EQ(sawReady, int(count)) << count;
    }
}

// Jobs run at the same time: each of four waits until all four have started, which only
// side-by-side running lets happen (bounded, so a serial run fails instead of hanging).
TEST(SideBySideSends, ConcurrencyJobsRunAtTheSameTimeAndRunReturnsAfterTheLast) {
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

}  // namespace
