#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/DispatchQueue.h"
#include "Platform/TimerClock.h"

namespace Platform {

// A timer whose handler runs on a queue, once or repeatedly. Deadlines keep to
// a grid on a monotonic clock (a wall-clock step moves none of them). At most
// one run is queued or running at a time: a beat that comes due while the
// previous run has not finished is skipped and counted, never run late.
class DispatchTimer {
public:
    using Duration = TimerClock::Duration;
    using TimePoint = TimerClock::TimePoint;
    // Told the deadline it was run for.
    using Handler = std::function<void(TimePoint deadline)>;

    DispatchTimer(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler);
    DispatchTimer(std::shared_ptr<DispatchQueue> queue, Handler handler,
                  std::shared_ptr<TimerClock> clock = TimerClock::steady());
    ~DispatchTimer();  // cancels
    DispatchTimer(const DispatchTimer&) = delete;
    DispatchTimer& operator=(const DispatchTimer&) = delete;

    // Each replaces any earlier schedule. Each schedule has a waiting thread
    // that hands a run to the queue 2 ms ahead; the queue's thread then sleeps
    // to the deadline itself. Both ask the kernel for 1 µs of timer slack,
    // which is finer than any leeway callers give, so the leeway is taken
    // as met and not used further.
    void scheduleOnce(Duration delay, Duration leeway = Duration::zero());
    // First run after `interval`.
    void scheduleRepeating(Duration interval, Duration leeway = Duration::zero());
    // First run at `first` (the clock's now for "at once"), then every
    // `interval` after it.
    void scheduleRepeating(TimePoint first, Duration interval, Duration leeway);

    // No run starts after this returns; a run already started may finish.
    void cancel();
    // Balanced: each suspend() holds the schedule until its resume(); the last
    // resume() restarts it one interval from then. A resume() without a
    // suspend() does nothing; a schedule made while suspended waits too.
    void suspend();
    void resume();
    bool isSuspended() const;
    bool isScheduled() const;

    // A run is queued or running.
    bool isRunPending() const;
    // Beats skipped since the last schedule, because a run was still queued
    // or running, or because the waiting thread woke past them.
    uint64_t skippedBeats() const;
    const std::shared_ptr<TimerClock>& clock() const;

    struct State;

private:
    void start(TimePoint first, Duration interval, bool repeating, Duration leeway);

    std::shared_ptr<State> m_state;
};

}  // namespace Platform
