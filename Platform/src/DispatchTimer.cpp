#include "Platform/DispatchTimer.h"

#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace Platform {

struct DispatchTimer::State {
    std::shared_ptr<DispatchQueue> queue;
    Handler handler;
    std::shared_ptr<TimerClock> clock;
    // Changed by every schedule and cancel: the waiting thread and any run
    // still queued from an older schedule see the change and stop.
    std::atomic<uint64_t> generation{0};
    // The generation whose run is queued or running, 0 for none.
    std::atomic<uint64_t> pending{0};
    std::atomic<uint64_t> skipped{0};
    std::atomic<bool> scheduled{false};
    std::mutex control;  // schedule and cancel, one at a time
    // Under `control`: suspensions standing, and the schedule they hold.
    uint64_t suspensions = 0;
    bool held = false;
    Duration heldInterval{};
    bool heldRepeating = false;
    std::thread waiter;

    ~State() {
        if (waiter.joinable()) waiter.detach();
    }

    void stopWaiter() {
        ++generation;
        scheduled = false;
        clock->wake();
        if (!waiter.joinable()) return;
        if (waiter.get_id() == std::this_thread::get_id()) {
            waiter.detach();
        } else {
            waiter.join();
        }
    }
};

namespace {

using State = DispatchTimer::State;

// How long before its deadline a run is handed to its queue: the queue's
// thread then sleeps until the deadline itself, so that a run starts one
// wake-up after its deadline, not two.
DispatchTimer::Duration leadFor(DispatchTimer::Duration interval) {
    return std::min<DispatchTimer::Duration>(std::chrono::milliseconds(2), interval / 2);
}

void setTimerSlack() {
    // Deadlines a few microseconds late are of no use to a 40 ms clock; the
    // default 50 µs of slack would be.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
}

void runBeats(const std::shared_ptr<State>& state, uint64_t generation,
              DispatchTimer::TimePoint due, DispatchTimer::Duration interval, bool repeating) {
    setTimerSlack();
    auto stopped = [state, generation] { return state->generation.load() != generation; };
    const auto lead = leadFor(interval);
    for (;;) {
        state->clock->waitUntil(due - lead, stopped);
        if (stopped()) return;
        DispatchTimer::TimePoint now = state->clock->now();
        if (now < due - lead) continue;
        if (!repeating) state->scheduled = false;  // before the run can be seen
        // Beats the waiting thread slept through are not run in a burst; they are counted
        // before the run is queued, so that whoever sees the run sees them too.
        DispatchTimer::TimePoint next = due + interval;
        if (repeating) {
            while (next <= now) {
                next += interval;
                ++state->skipped;
            }
        }
        uint64_t idle = 0;
        if (!state->pending.compare_exchange_strong(idle, generation)) {
            ++state->skipped;  // this schedule's run, or an older one, is not done
        } else {
            // The queued run holds the timer weakly: the state holds the
            // queue, so a run never taken from its queue would otherwise keep
            // both, and what the handler captures, alive for good.
            std::weak_ptr<State> weak = state;
            state->queue->async([weak, generation, due] {
                const auto held = weak.lock();
                if (!held) return;
                auto stale = [&held, generation] { return held->generation.load() != generation; };
                setTimerSlack();
                held->clock->waitUntil(due, stale);
                if (!stale()) held->handler(due);
                uint64_t mine = generation;
                held->pending.compare_exchange_strong(mine, 0);
            });
        }
        if (!repeating) return;
        due = next;
    }
}

}  // namespace

DispatchTimer::DispatchTimer(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler)
    : DispatchTimer(std::move(queue),
                    Handler([handler = std::move(handler)](TimePoint) { handler(); })) {}

DispatchTimer::DispatchTimer(std::shared_ptr<DispatchQueue> queue, Handler handler,
                             std::shared_ptr<TimerClock> clock)
    : m_state(std::make_shared<State>()) {
    m_state->queue = std::move(queue);
    m_state->handler = std::move(handler);
    m_state->clock = clock ? std::move(clock) : TimerClock::steady();
}

DispatchTimer::~DispatchTimer() { cancel(); }

void DispatchTimer::start(TimePoint first, Duration interval, bool repeating, Duration) {
    std::lock_guard<std::mutex> lock(m_state->control);
    m_state->stopWaiter();
    m_state->skipped = 0;
    if (m_state->suspensions > 0) {
        m_state->held = true;
        m_state->heldInterval = interval;
        m_state->heldRepeating = repeating;
        return;
    }
    m_state->held = false;
    m_state->heldInterval = interval;
    m_state->heldRepeating = repeating;
    m_state->scheduled = true;
    uint64_t generation = m_state->generation.load();
    try {
        m_state->waiter = std::thread(runBeats, m_state, generation, first, interval, repeating);
    } catch (...) {
        // The system made no thread for the beats: nothing is scheduled.
        m_state->scheduled = false;
        throw;
    }
}

void DispatchTimer::scheduleOnce(Duration delay, Duration leeway) {
    start(m_state->clock->now() + delay, delay, false, leeway);
}

void DispatchTimer::scheduleRepeating(Duration interval, Duration leeway) {
    if (interval <= Duration::zero()) interval = std::chrono::milliseconds(1);
    start(m_state->clock->now() + interval, interval, true, leeway);
}

void DispatchTimer::scheduleRepeating(TimePoint first, Duration interval, Duration leeway) {
    if (interval <= Duration::zero()) interval = std::chrono::milliseconds(1);
    start(first, interval, true, leeway);
}

void DispatchTimer::cancel() {
    std::lock_guard<std::mutex> lock(m_state->control);
    m_state->held = false;
    m_state->stopWaiter();
}

void DispatchTimer::suspend() {
    std::lock_guard<std::mutex> lock(m_state->control);
    if (m_state->suspensions++ > 0) return;
    if (m_state->scheduled) m_state->held = true;
    m_state->stopWaiter();
}

void DispatchTimer::resume() {
    Duration interval{};
    bool repeating = false;
    {
        std::lock_guard<std::mutex> lock(m_state->control);
        if (m_state->suspensions == 0 || --m_state->suspensions > 0 || !m_state->held) return;
        interval = m_state->heldInterval;
        repeating = m_state->heldRepeating;
    }
    start(m_state->clock->now() + interval, interval, repeating, Duration::zero());
}

bool DispatchTimer::isSuspended() const {
    std::lock_guard<std::mutex> lock(m_state->control);
    return m_state->suspensions > 0;
}

bool DispatchTimer::isScheduled() const { return m_state->scheduled.load(); }

bool DispatchTimer::isRunPending() const { return m_state->pending.load() != 0; }

uint64_t DispatchTimer::skippedBeats() const { return m_state->skipped.load(); }

const std::shared_ptr<TimerClock>& DispatchTimer::clock() const { return m_state->clock; }

}  // namespace Platform
