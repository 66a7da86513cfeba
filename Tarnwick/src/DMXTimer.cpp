#include "Tarnwick/DMXTimer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Tarnwick/Tarnwick.h"

namespace Tarnwick {
namespace {

using Listeners = std::vector<DMXTimer::ListenerRef>;
using Clock = Platform::TimerClock;

void standardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

struct ClockState {
    // "lockBuffer": every buffer write and the notifications that go with it. Re-entrant, so a
    // listener told of a change may ask the clock or change its universes and its flag.
    std::recursive_mutex lockBuffer;
    std::vector<std::array<uint8_t, DMXTimer::SLOTS>> buffers;

    // The listener list is replaced whole, so a snapshot is one pointer copy.
    std::mutex listenersMutex;
    std::shared_ptr<const Listeners> listeners = std::make_shared<Listeners>();
    // Moved on by every replacement, so that a writer re-takes its snapshot
    // only when the list changed.
    std::atomic<uint64_t> listenersVersion{0};

    // Start and stop, timer replacement.
    std::mutex control;
    bool stop = true;
    bool ended = false;  // the process is ending: no tick starts again
    std::shared_ptr<Platform::DispatchTimer> tickTimer;
    // Every timer ticks on this one queue, so that a stop can wait for the tick in flight.
    std::shared_ptr<Platform::DispatchQueue> tickQueue =
        Platform::DispatchQueue::makeSerial("com.hemburyworks.tickTimer");

    // The settings; never held while calling out.
    std::mutex settings;
    std::shared_ptr<Clock> clock = Clock::steady();
    std::chrono::nanoseconds lateThreshold = std::chrono::milliseconds(10);
    std::function<void(const std::string&)> logSink = standardError;

    // Shared by the ticks of the current and of a replaced timer.
    std::mutex tick;
    double newTime = 0, oldTime = 0, moyenne = 0;
    // Moved on by every stopThread and reset; each timer carries the count it was made under, so
    // that a tick a stop overtook (from inside a change, which does not wait) keeps the times.
    uint64_t stops = 0;
    DMXTimer::Statistics stats;
    uint64_t skippedOfReplaced = 0;  // beats skipped by timers since replaced
    std::optional<Clock::TimePoint> lastLog;
    uint64_t lateSinceLog = 0;

    std::shared_ptr<const Listeners> snapshot() {
        std::lock_guard<std::mutex> lock(listenersMutex);
        return listeners;
    }
    void log(const std::string& line) {
        std::function<void(const std::string&)> sink;
        {
            std::lock_guard<std::mutex> lock(settings);
            sink = logSink;
        }
        if (sink) sink(line);
    }
};

void endAtExit();

ClockState& state() {
    static auto* clockState = [] {
        auto* made = new ClockState();  // never freed: other threads may ask it at exit
        // Runs before the destructors of every static made before the clock: the
        // ticks, which reach them, stop first.
        std::atexit(endAtExit);
        return made;
    }();
    return *clockState;
}

thread_local bool t_insideDataChange = false;

// After a cancel: a tick already started finishes before this returns. At once on the tick's
// own thread, which cannot wait for itself, and inside a change: the writer holds the buffer
// lock that a tick writing (a strobe) waits for, and whatever locks its own caller holds.
void waitForTickInFlight(ClockState& s) {
    if (t_insideDataChange) return;
    std::shared_ptr<Platform::DispatchQueue> queue;
    {
        std::lock_guard<std::mutex> lock(s.control);
        queue = s.tickQueue;
    }
    if (!queue->isCurrent()) queue->sync([] {});
}

void endAtExit() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.control);
        s.ended = true;
        if (s.tickTimer) s.tickTimer->cancel();
    }
    waitForTickInFlight(s);
}

double milliseconds(Clock::TimePoint time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

void onTick(Clock::TimePoint deadline, const std::shared_ptr<Clock>& clock,
            std::chrono::nanoseconds lateThreshold, uint64_t stops) {
    auto& s = state();
    Clock::TimePoint now = clock->now();
    double period;
    std::string lateLine;
    {
        std::lock_guard<std::mutex> lock(s.tick);
        if (stops == s.stops) {
            s.newTime = milliseconds(now);
            if (s.oldTime != 0) s.moyenne = s.newTime - s.oldTime;
            s.oldTime = s.newTime;
        }
        period = s.moyenne;
        ++s.stats.ticks;
        auto lateness = std::chrono::duration_cast<std::chrono::nanoseconds>(now - deadline);
        s.stats.maxLateness = std::max(s.stats.maxLateness, lateness);
        if (lateness > lateThreshold) {
            ++s.stats.lateTicks;
            ++s.lateSinceLog;
            // One line a second at most, whatever the load.
            if (!s.lastLog || now - *s.lastLog >= std::chrono::seconds(1)) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "%sDMX tick %.3f ms late (%llu late since last line)",
                              Tarnwick::DEBUG_TAG.c_str(),
                              std::chrono::duration<double, std::milli>(lateness).count(),
                              static_cast<unsigned long long>(s.lateSinceLog));
                lateLine = text;
                s.lastLog = now;
                s.lateSinceLog = 0;
            }
        }
    }
    if (!lateLine.empty()) s.log(lateLine);
    auto listeners = s.snapshot();
    for (const auto& listener : *listeners) listener->onTimerTick(period);
}

void cancelTimerLocked(ClockState& s) {
    if (!s.tickTimer) return;
    s.tickTimer->cancel();
}

}  // namespace

void DMXTimer::addDelegate(const ListenerRef& listener) {
    if (!listener) return;
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.listenersMutex);
    if (std::find(s.listeners->begin(), s.listeners->end(), listener) != s.listeners->end()) return;
    auto next = std::make_shared<Listeners>(*s.listeners);
    next->push_back(listener);
    s.listeners = std::move(next);
    ++s.listenersVersion;
}

void DMXTimer::removeDelegate(const ListenerRef& listener) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.listenersMutex);
    auto next = std::make_shared<Listeners>(*s.listeners);
    next->erase(std::remove(next->begin(), next->end(), listener), next->end());
    s.listeners = std::move(next);
    ++s.listenersVersion;
}

void DMXTimer::addUnivers() {
    auto& s = state();
    std::lock_guard lock(s.lockBuffer);
    s.buffers.emplace_back().fill(0);
}

void DMXTimer::removeUnivers() {
    auto& s = state();
    std::lock_guard lock(s.lockBuffer);
    if (s.buffers.size() >= 2) s.buffers.pop_back();
}

void DMXTimer::startThread() {
    auto& s = state();
    {
        std::lock_guard lock(s.lockBuffer);
        if (s.buffers.empty()) s.buffers.emplace_back().fill(0);
    }
    {
        std::lock_guard<std::mutex> lock(s.control);
        if (!s.stop)
            throw DMXTimerException(
                DMXTimerException::sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STARTED);
        s.stop = false;
    }
    try {
        startTickTimer();
    } catch (...) {
        // No tick was scheduled (the system refused the timer's thread): the clock stays
        // stopped, so that a later start tries again.
        std::lock_guard<std::mutex> lock(s.control);
        s.stop = true;
        throw;
    }
}

void DMXTimer::stopThread() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.control);
        if (s.stop)
            throw DMXTimerException(
                DMXTimerException::sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STOPED);
        cancelTimerLocked(s);
        s.stop = true;
        std::lock_guard<std::mutex> tickLock(s.tick);
        s.oldTime = 0;
        ++s.stops;
    }
    waitForTickInFlight(s);
}

bool DMXTimer::isStart() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.control);
    return !s.stop;
}

void DMXTimer::startTickTimer() {
    auto& s = state();
    std::shared_ptr<Clock> clock;
    std::chrono::nanoseconds threshold;
    {
        std::lock_guard<std::mutex> lock(s.settings);
        clock = s.clock;
        threshold = s.lateThreshold;
    }
    std::shared_ptr<Platform::DispatchTimer> replaced;  // let go once unlocked
    std::lock_guard<std::mutex> lock(s.control);
    if (s.ended) return;
    if (s.tickTimer) s.tickTimer->cancel();
    uint64_t stops = 0;
    {
        std::lock_guard<std::mutex> tickLock(s.tick);
        stops = s.stops;
        if (s.tickTimer) s.skippedOfReplaced += s.tickTimer->skippedBeats();
    }
    replaced = std::move(s.tickTimer);
    s.tickTimer = std::make_shared<Platform::DispatchTimer>(
        s.tickQueue,
        [clock, threshold, stops](Platform::DispatchTimer::TimePoint deadline) {
            onTick(deadline, clock, threshold, stops);
        },
        clock);
    s.tickTimer->scheduleRepeating(clock->now(), PERIOD, LEEWAY);
}

void DMXTimer::stopTickTimer() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.control);
        cancelTimerLocked(s);
    }
    waitForTickInFlight(s);
}

std::shared_ptr<Platform::DispatchTimer> DMXTimer::getTickTimer() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.control);
    return s.tickTimer;
}

void DMXTimer::setTickTimer(std::shared_ptr<Platform::DispatchTimer> timer) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.control);
    s.tickTimer = std::move(timer);
}

void DMXTimer::updateDatas(const std::vector<DMXTripletRef>& datas) {
    auto& s = state();
    if (t_insideDataChange) {
        // A write from there would land between the change told and its own store.
        s.log(Tarnwick::DEBUG_TAG + "updateDatas refused: called from inside onDataChange");
        return;
    }
    // The list as it stands at each change: taken again when it was replaced.
    uint64_t version = s.listenersVersion.load();
    auto listeners = s.snapshot();
    for (const auto& triplet : datas) {
        if (!triplet) continue;
        int64_t universe = triplet->getValue1();
        int64_t slot = triplet->getValue2();
        int64_t value = triplet->getValue3();
        if (universe < 0 || universe > 511 || slot < 0 || slot > 511 || value < 0 || value > 255)
            continue;
        std::lock_guard lock(s.lockBuffer);
        if (uint64_t now = s.listenersVersion.load(); now != version) {
            version = now;
            listeners = s.snapshot();
        }
        t_insideDataChange = true;
        for (const auto& listener : *listeners) {
            try {
                listener->onDataChange(universe, slot, static_cast<uint8_t>(value));
            } catch (...) {
                t_insideDataChange = false;
                throw;
            }
        }
        t_insideDataChange = false;
        if (static_cast<size_t>(universe) < s.buffers.size())
            s.buffers[static_cast<size_t>(universe)][static_cast<size_t>(slot)] =
                static_cast<uint8_t>(value);
    }
}

bool DMXTimer::isNotifying() { return t_insideDataChange; }

size_t DMXTimer::countUnivers() {
    auto& s = state();
    std::lock_guard lock(s.lockBuffer);
    return s.buffers.size();
}

std::optional<uint8_t> DMXTimer::getValue(int64_t universe, int64_t slot) {
    auto& s = state();
    std::lock_guard lock(s.lockBuffer);
    if (universe < 0 || static_cast<size_t>(universe) >= s.buffers.size() || slot < 0 ||
        slot >= SLOTS)
        return std::nullopt;
    return s.buffers[static_cast<size_t>(universe)][static_cast<size_t>(slot)];
}

double DMXTimer::getMoyenne() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.tick);
    return s.moyenne;
}

DMXTimer::Statistics DMXTimer::statistics() {
    auto& s = state();
    std::shared_ptr<Platform::DispatchTimer> timer = getTickTimer();
    std::lock_guard<std::mutex> lock(s.tick);
    Statistics result = s.stats;
    result.skippedBeats = s.skippedOfReplaced + (timer ? timer->skippedBeats() : 0);
    return result;
}

void DMXTimer::setClock(std::shared_ptr<Platform::TimerClock> clock) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.settings);
    s.clock = clock ? std::move(clock) : Clock::steady();
}

void DMXTimer::setLateThreshold(std::chrono::nanoseconds threshold) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.settings);
    s.lateThreshold = threshold;
}

void DMXTimer::setLogSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.settings);
    s.logSink = std::move(sink);
}

void DMXTimer::reset() {
    auto& s = state();
    std::shared_ptr<Platform::DispatchTimer> old;
    {
        std::lock_guard<std::mutex> lock(s.control);
        old = std::move(s.tickTimer);
        s.tickTimer.reset();
        s.stop = true;
    }
    {
        std::lock_guard<std::mutex> lock(s.settings);
        s.clock = Clock::steady();
        s.lateThreshold = std::chrono::milliseconds(10);
        s.logSink = standardError;
    }
    if (old) old->cancel();
    waitForTickInFlight(s);
    {
        std::lock_guard<std::mutex> lock(s.listenersMutex);
        s.listeners = std::make_shared<Listeners>();
        ++s.listenersVersion;
    }
    {
        std::lock_guard lock(s.lockBuffer);
        s.buffers.clear();
    }
    std::lock_guard<std::mutex> lock(s.tick);
    s.newTime = s.oldTime = s.moyenne = 0;
    ++s.stops;
    s.stats = {};
    s.skippedOfReplaced = 0;
    s.lastLog.reset();
    s.lateSinceLog = 0;
}

}  // namespace Tarnwick
