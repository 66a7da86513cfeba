#pragma once

#include <cstdint>

// Microsecond stopwatch on the monotonic clock, so that clock steps break no time-out.
class Qor_HighResolutionTimer {
public:
    Qor_HighResolutionTimer() : _start(getTime()) {}
    Qor_HighResolutionTimer(const Qor_HighResolutionTimer&) = default;
    Qor_HighResolutionTimer& operator=(const Qor_HighResolutionTimer&) = default;

    static uint64_t getTime();
    void reset() { _start = getTime(); }
    uint64_t getElapsedMicroSeconds() const { return getTime() - _start; }
    uint64_t getElapsedMilliSeconds() const { return getElapsedMicroSeconds() / 1000; }
    uint64_t getElapsedSeconds() const { return getElapsedMicroSeconds() / 1000000; }

private:
    uint64_t _start;
};
