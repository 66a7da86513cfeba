#include "Platform/DispatchTimer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Platform {

using Clock = std::chrono::steady_clock;

struct DispatchTimer::State {
    std::shared_ptr<DispatchQueue> queue;
    std::function<void()> handler;
    // Changed by every schedule and cancel: a run from an older schedule that
    // is still queued sees the change and does nothing.
    std::atomic<uint64_t> generation{0};
    Duration interval{};
    Duration leeway{};
    bool repeating = false;
    bool scheduled = false;
};

namespace {

// One thread waits for the next deadline of every timer in the process.
class TimerService {
public:
    static TimerService& instance() {
        static auto* service = new TimerService();  // outlives every timer
        return *service;
    }

    // Called with mutex() held.
    void addLocked(const std::shared_ptr<DispatchTimer::State>& state, Clock::time_point due) {
        m_due.emplace(due, Entry{state, state->generation.load(), state->leeway});
        m_wake.notify_one();
    }

    std::mutex& mutex() { return m_mutex; }

private:
    struct Entry {
        std::weak_ptr<DispatchTimer::State> state;
        uint64_t generation;
        Clock::duration leeway;
    };

    TimerService() {
        std::thread([this] { run(); }).detach();
    }

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            // A timer may run anywhere between its deadline and its deadline
            // plus leeway: sleep until the earliest such limit, then run every
            // timer already due, so that neighbours share one wake-up.
            Clock::time_point limit = Clock::time_point::max();
            for (const auto& [due, entry] : m_due) {
                if (due >= limit) break;
                limit = std::min(limit, due + entry.leeway);
            }
            if (Clock::now() < limit) {
                m_wake.wait_until(lock, limit);
                continue;
            }
            fireDue(Clock::now());
        }
    }

    void fireDue(Clock::time_point now) {
        for (auto it = m_due.begin(); it != m_due.end() && it->first <= now;) {
            auto state = it->second.state.lock();
            uint64_t generation = it->second.generation;
            Clock::time_point due = it->first;
            it = m_due.erase(it);
            if (!state || state->generation.load() != generation) continue;
            state->queue->async([state, generation] {
                if (state->generation.load() == generation) state->handler();
            });
            if (state->repeating) {
                Clock::time_point next = due + state->interval;
                while (next <= now) next += state->interval;
                m_due.emplace(next, Entry{state, generation, state->leeway});
            } else {
                state->scheduled = false;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, Entry> m_due;
};

}  // namespace

DispatchTimer::DispatchTimer(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler)
    : m_state(std::make_shared<State>()) {
    m_state->queue = std::move(queue);
    m_state->handler = std::move(handler);
}

DispatchTimer::~DispatchTimer() { cancel(); }

void DispatchTimer::scheduleOnce(Duration delay, Duration leeway) {
    auto& service = TimerService::instance();
    std::lock_guard<std::mutex> lock(service.mutex());
    ++m_state->generation;
    m_state->repeating = false;
    m_state->leeway = leeway;
    m_state->scheduled = true;
    service.addLocked(m_state, Clock::now() + delay);
}

void DispatchTimer::scheduleRepeating(Duration interval, Duration leeway) {
    if (interval <= Duration::zero()) interval = std::chrono::milliseconds(1);
    auto& service = TimerService::instance();
    std::lock_guard<std::mutex> lock(service.mutex());
    ++m_state->generation;
    m_state->repeating = true;
    m_state->interval = interval;
    m_state->leeway = leeway;
    m_state->scheduled = true;
    service.addLocked(m_state, Clock::now() + interval);
}

void DispatchTimer::cancel() {
    std::lock_guard<std::mutex> lock(TimerService::instance().mutex());
    ++m_state->generation;
    m_state->scheduled = false;
}

bool DispatchTimer::isScheduled() const {
    std::lock_guard<std::mutex> lock(TimerService::instance().mutex());
    return m_state->scheduled;
}

}  // namespace Platform
