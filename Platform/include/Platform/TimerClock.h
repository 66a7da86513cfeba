#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace Platform {

// The time base of timers: monotonic (CLOCK_MONOTONIC) by default; tests put
// a hand-moved clock in its place.
class TimerClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TimerClock() = default;
    virtual TimePoint now() const = 0;
    // Returns once `deadline` has come or `stop()` holds; `stop` is read
    // under the clock's lock, so a change followed by wake() is never missed.
    virtual void waitUntil(TimePoint deadline, const std::function<bool()>& stop) = 0;
    // Wakes every waiter so that it checks its `stop` again.
    virtual void wake() = 0;

    // The process-wide monotonic clock; never destroyed.
    static const std::shared_ptr<TimerClock>& steady();
};

// A clock that moves only when told to; waiters wake as it passes their
// deadline.
class ManualTimerClock final : public TimerClock {
public:
    explicit ManualTimerClock(TimePoint start = TimePoint(std::chrono::hours(1))) : m_now(start) {}

    TimePoint now() const override;
    void waitUntil(TimePoint deadline, const std::function<bool()>& stop) override;
    void wake() override;

    void advance(Duration step);
    void set(TimePoint time);
    // The earliest deadline a waiter sleeps for that is still ahead, so that
    // a test can wait for a timer to have gone back to sleep.
    std::optional<TimePoint> nextWake() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    TimePoint m_now;
    std::multiset<TimePoint> m_sleeping;
};

}  // namespace Platform
