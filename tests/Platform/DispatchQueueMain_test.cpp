#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/DispatchQueue.h"

using namespace Platform;

namespace {

// What an app's event loop does with queued calls: keeps them until the loop runs them.
struct EventLoop {
    void post(DispatchQueue::Work work) {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(std::move(work));
        wake.notify_all();
    }
    // Runs what was posted until `until` holds or the time is up.
    template <typename Until>
    bool runUntil(Until until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::unique_lock<std::mutex> lock(mutex);
        while (!until()) {
            if (posted.empty() && !wake.wait_until(lock, end, [&] { return !posted.empty(); }))
                return false;
            DispatchQueue::Work work = std::move(posted.front());
            posted.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
        return true;
    }
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<DispatchQueue::Work> posted;
};

// One test: the main queue is process-wide and keeps its executor.
TEST(DispatchQueueMainConcurrency, WaitsForTheAppsLoopThenRunsInOrderOnIt) {
    const auto& main = DispatchQueue::main();
    ASSERT_EQ(main, DispatchQueue::main());
    EXPECT_EQ(main->label(), "main");
    std::vector<int> seen;
    std::mutex seenMutex;
    auto record = [&](int value) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(value);
    };
    for (int i = 0; i < 3; ++i) main->async([&, i] { record(i); });
    // No loop yet: the work waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(seen.empty());

    EventLoop loop;
    DispatchQueue::setMainExecutor([&](DispatchQueue::Work work) { loop.post(std::move(work)); });
    EXPECT_TRUE(main->isCurrent());
    std::thread other([&] {
        EXPECT_FALSE(main->isCurrent());
        for (int i = 3; i < 100; ++i) main->async([&, i] { record(i); });
        // From another thread sync waits for the loop to run it.
        bool onMain = false;
        main->sync([&] { onMain = main->isCurrent(); });
        EXPECT_TRUE(onMain);
        main->async([&] { record(100); });
    });
    ASSERT_TRUE(loop.runUntil([&] {
        std::lock_guard<std::mutex> lock(seenMutex);
        return seen.size() == 101;
    }));
    other.join();
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(seen[i], i);
    // On the main thread itself sync runs in place.
    bool ran = false;
    main->sync([&] { ran = true; });
    EXPECT_TRUE(ran);
    DispatchQueue::setMainExecutor(nullptr);
}

}  // namespace
