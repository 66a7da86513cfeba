#pragma once

namespace Plendra {

// Milliseconds since 2001-01-01 00:00:00 UTC: the wall clock read once, then
// the monotonic clock's elapsed time, so that a clock step never jumps a show.
class EffectClock {
public:
    // Seconds from 1970-01-01 to 2001-01-01 UTC.
    static constexpr double kReferenceEpochSeconds = 978307200.0;

    static double nowMs();
    // The reference-date milliseconds of a Unix time in seconds.
    static double fromUnixSeconds(double seconds) {
        return (seconds - kReferenceEpochSeconds) * 1000.0;
    }
};

}  // namespace Plendra
