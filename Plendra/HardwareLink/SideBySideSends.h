#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Plendra {

// Runs a tick's per-device sends side by side: the calling thread takes its share and waits
// for the rest, so the tick's frames have all gone when the slowest device's have, not after
// the sum of them. Workers start on first need (one device needs none) and sleep between
// ticks; they are named "plendra-send". No more of them run than there are cores beside the
// caller's (those the calling thread may run on): a worker without a core of its own only
// waits for one, and wakes another thread's sends off theirs. The caller's cores are asked
// again once `coresRefresh` has passed or another thread calls, not every run (a system call
// each tick).
class SideBySideSends {
public:
    explicit SideBySideSends(size_t maxWorkers,
                             std::chrono::milliseconds coresRefresh = std::chrono::seconds(2));
    ~SideBySideSends();
    SideBySideSends(const SideBySideSends&) = delete;
    SideBySideSends& operator=(const SideBySideSends&) = delete;

    // Runs job(0) … job(count - 1), each once, on the caller and the workers; returns when all
    // have returned. One run at a time (the tick's lock).
    void run(size_t count, const std::function<void(size_t)>& job);
    size_t workerCount() const { return m_threads.size(); }

private:
    void work();
    void share();
    // The cores the calling thread may run on, less its own, as last asked.
    size_t coresBesideCaller();

    const size_t m_maxWorkers;
    const std::chrono::milliseconds m_coresRefresh;
    // Only run() reads and sets these, one run at a time.
    size_t m_cores = 0;
    std::chrono::steady_clock::time_point m_coresAsked;
    std::thread::id m_coresOf;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    size_t m_active = 0;
    unsigned long m_round = 0;
    bool m_stop = false;
};

}  // namespace Plendra
