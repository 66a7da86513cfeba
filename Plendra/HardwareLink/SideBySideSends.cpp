#include "HardwareLink/SideBySideSends.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace Plendra {

SideBySideSends::SideBySideSends(size_t maxWorkers, std::chrono::milliseconds coresRefresh)
    : m_maxWorkers(maxWorkers), m_coresRefresh(coresRefresh) {}

SideBySideSends::~SideBySideSends() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void SideBySideSends::run(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    const size_t wanted = std::min({count - 1, m_maxWorkers, coresBesideCaller()});
    if (wanted == 0) {
        for (size_t i = 0; i < count; ++i) job(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (m_threads.size() < wanted) m_threads.emplace_back([this] { work(); });
        m_job = &job;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        ++m_round;
    }
    // Workers made when more cores were free stay asleep.
    for (size_t i = 0; i < wanted; ++i) m_wake.notify_one();
    share();
    // Every job is taken now; the workers inside one finish it before the job goes.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_active == 0; });
    m_job = nullptr;
}

size_t SideBySideSends::coresBesideCaller() {
    const auto now = std::chrono::steady_clock::now();
    const std::thread::id caller = std::this_thread::get_id();
    if (m_coresOf == caller && now - m_coresAsked < m_coresRefresh) return m_cores;
    m_coresOf = caller;
    m_coresAsked = now;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return m_cores = 1;
    const int count = CPU_COUNT(&cores);
    return m_cores = count > 1 ? size_t(count - 1) : 0;
}

void SideBySideSends::share() {
    for (size_t i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) (*m_job)(i);
}

void SideBySideSends::work() {
    pthread_setname_np(pthread_self(), "plendra-send");
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
        if (m_stop) return;
        seen = m_round;
        // A worker waking after its round ended finds no job and sleeps again.
        if (!m_job) continue;
        ++m_active;
        lock.unlock();
        share();
        lock.lock();
        if (--m_active == 0) m_done.notify_all();
    }
}

}  // namespace Plendra
