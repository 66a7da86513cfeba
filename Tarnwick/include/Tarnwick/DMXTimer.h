#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/DispatchTimer.h"
#include "Platform/TimerClock.h"
#include "Tarnwick/DMXTimerException.h"
#include "Tarnwick/DMXTimerProtocol.h"
#include "Tarnwick/Triplet.h"

namespace Tarnwick {

// The process-wide 40 ms DMX clock: one 512-slot buffer per universe, the
// listeners told of every accepted change and of every tick. All state is
// class-level; every operation may be called from any thread.
class DMXTimer {
public:
    using ListenerRef = std::shared_ptr<DMXTimerProtocol>;
    static constexpr int64_t SLOTS = 512;
    static constexpr std::chrono::milliseconds PERIOD{40};
    static constexpr std::chrono::nanoseconds LEEWAY{300};

    static void addDelegate(const ListenerRef& listener);
    static void removeDelegate(const ListenerRef& listener);
    static void addUnivers();
    static void removeUnivers();  // keeps the last one

    // Throw DMXTimerException when already started / already stopped. Stopping (here,
    // stopTickTimer and reset) returns once a tick under way has returned, except on the
    // tick's own thread and inside a listener's onDataChange, where no tick starts after
    // it but one under way may still finish. At process exit the ticks stop for good
    // before the static destructors run.
    static void startThread();
    static void stopThread();
    static bool isStart();

    // Ticking alone, without the started flag.
    static void startTickTimer();
    static void stopTickTimer();
    static std::shared_ptr<Platform::DispatchTimer> getTickTimer();
    static void setTickTimer(std::shared_ptr<Platform::DispatchTimer> timer);

    // Applies the valid triplets in order; out-of-range ones are dropped.
    // Refused, with a log line, from inside a listener's onDataChange.
    static void updateDatas(const std::vector<DMXTripletRef>& datas);

    // True on a thread running a listener's onDataChange.
    static bool isNotifying();

    static size_t countUnivers();
    // A slot of a universe buffer, nothing when there is no such slot.
    static std::optional<uint8_t> getValue(int64_t universe, int64_t slot);
    // The last measured period in milliseconds.
    static double getMoyenne();

    struct Statistics {
        uint64_t ticks = 0;
        uint64_t skippedBeats = 0;  // due while the previous tick still ran
        uint64_t lateTicks = 0;     // started later than the late threshold
        std::chrono::nanoseconds maxLateness{0};
    };
    static Statistics statistics();

    // Settings. The clock timers are made on (tests inject one); how late a
    // tick may start before it counts as late (10 ms); where the clock's log
    // lines go (standard error; an empty sink drops them).
    static void setClock(std::shared_ptr<Platform::TimerClock> clock);
    static void setLateThreshold(std::chrono::nanoseconds threshold);
    static void setLogSink(std::function<void(const std::string&)> sink);

    // Back to a fresh clock: stopped, no buffers, no listeners, default
    // settings, statistics cleared.
    static void reset();
};

}  // namespace Tarnwick
