/*
 * Reads both clocks once, on the first request for the time, and derives every result from that
 * pair.
 */
#include "Ground/EffectClock.h"

#include <time.h>

namespace Plendra {

namespace {

double seconds(const timespec& ts) { return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9; }

struct Origin {
    Origin() {
        timespec wall{}, mono{};
        clock_gettime(CLOCK_REALTIME, &wall);
        clock_gettime(CLOCK_MONOTONIC, &mono);
        wallMs = EffectClock::fromUnixSeconds(seconds(wall));
        monoSeconds = seconds(mono);
    }
    double wallMs;
    double monoSeconds;
};

}  // namespace

double EffectClock::nowMs() {
    // A function-local static is built once even when threads race here, so all callers share one
    // origin.
    static const Origin origin;
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    return origin.wallMs + (seconds(mono) - origin.monoSeconds) * 1000.0;
}

}  // namespace Plendra
