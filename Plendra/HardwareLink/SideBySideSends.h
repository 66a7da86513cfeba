#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
// each tick). A run wakes each worker it wants once, with no lock between them: a woken worker
// never sleeps again on one the others hold, and one that wakes after the caller has ended
// the run does not hold it up.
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
    // As run, but the workers for up to `most` jobs are woken first and prepare() runs on the
    // caller while they wake; it returns the run's count (at most `most`), and the workers
    // wait for it before they take a job. A tick's preparation then hides their wake-up.
    void run(size_t most, const std::function<size_t()>& prepare,
             const std::function<void(size_t)>& job);
    size_t workerCount() const { return m_workers.size(); }
    // Ends the workers, each once its job is done; a later run starts them again as it needs.
    // Not during a run (the tick's lock).
    void stop();

private:
    struct Worker {
        // The run it is called to, or kStop.
        std::atomic<uint32_t> call{0};
        std::thread thread;
    };
    void work(Worker& self);
    void share();
    // Waits until the caller has set the jobs of `round`, the run this worker is inside;
    // `spin` as the run allows, or not at all.
    void awaitJobs(uint32_t round, bool spin);
    // The cores the calling thread may run on, less its own, as last asked.
    size_t coresBesideCaller();

    const size_t m_maxWorkers;
    const std::chrono::milliseconds m_coresRefresh;
    // Only run() reads and sets these, one run at a time.
    size_t m_cores = 0;
    std::chrono::steady_clock::time_point m_coresAsked;
    std::thread::id m_coresOf;
    std::vector<std::unique_ptr<Worker>> m_workers;
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    uint32_t m_round = 0;
    // The run's round (high half), whether the caller has closed it, and how many workers
    // are inside it; a worker enters only while it is open.
    std::atomic<uint32_t> m_entry{0};
    // How long the run's threads spin for each other before they sleep; set with its round.
    std::chrono::microseconds m_spin{0};
    // The core the caller started the run on, and how many of the run's workers were woken
    // onto it: one there has taken the caller off it, and neither may spin for the other.
    std::atomic<int> m_callerCore{-1};
    std::atomic<uint32_t> m_onCallerCore{0};
    // The last round whose jobs (m_job, m_count) are set.
    std::atomic<uint32_t> m_ready{0};
};

}  // namespace Plendra
