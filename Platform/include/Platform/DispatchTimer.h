#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "Platform/DispatchQueue.h"

namespace Platform {

// A timer whose handler runs on a queue, once or repeatedly. The leeway is how
// late the handler may run, so that timers due close together fire together.
class DispatchTimer {
public:
    using Duration = std::chrono::steady_clock::duration;

    DispatchTimer(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler);
    ~DispatchTimer();  // cancels
    DispatchTimer(const DispatchTimer&) = delete;
    DispatchTimer& operator=(const DispatchTimer&) = delete;

    // Replaces any earlier schedule.
    void scheduleOnce(Duration delay, Duration leeway = Duration::zero());
    // First run after `interval`; later runs keep to the grid of the first,
    // skipping beats that were missed rather than running them late in a row.
    void scheduleRepeating(Duration interval, Duration leeway = Duration::zero());

    // No run starts after this returns; a run already started may finish.
    void cancel();
    bool isScheduled() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace Platform
