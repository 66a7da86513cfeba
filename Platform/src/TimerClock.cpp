/*
 * Lets timers read the time, sleep until a deadline and be woken early, either on steady time or
 * on a time moved by hand. Sleepers recheck their stop test when notified, so code that changes
 * what the test reads calls wake afterwards.
 */
#include "Platform/TimerClock.h"

namespace Platform {
namespace {

class SteadyTimerClock final : public TimerClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void waitUntil(TimePoint deadline, const std::function<bool()>& stop) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        // libstdc++ waits on CLOCK_MONOTONIC for steady_clock deadlines.
        m_wake.wait_until(lock, deadline, [&] { return stop() || now() >= deadline; });
    }

    void wake() override {
        // Taking the mutex keeps the notification from falling between a sleeper's check of stop
        // and its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

}  // namespace

const std::shared_ptr<TimerClock>& TimerClock::steady() {
    static auto* clock = new std::shared_ptr<TimerClock>(std::make_shared<SteadyTimerClock>());
    return *clock;
}

TimerClock::TimePoint ManualTimerClock::now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void ManualTimerClock::waitUntil(TimePoint deadline, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The iterator is kept so that only this sleeper's entry is erased, even when another has the
    // same deadline.
    auto entry = m_sleeping.insert(deadline);
    m_changed.notify_all();  // a test may be waiting for this sleeper
    m_changed.wait(lock, [&] { return stop() || m_now >= deadline; });
    m_sleeping.erase(entry);
}

void ManualTimerClock::wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

void ManualTimerClock::advance(Duration step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now += step;
    m_changed.notify_all();
}

void ManualTimerClock::set(TimePoint time) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = time;
    m_changed.notify_all();
}

std::optional<TimerClock::TimePoint> ManualTimerClock::nextWake() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Strictly later than now: at time 5, with sleepers at 5 and 8, the answer is 8.
    auto ahead = m_sleeping.upper_bound(m_now);
    if (ahead == m_sleeping.end()) return std::nullopt;
    return *ahead;
}

}  // namespace Platform
