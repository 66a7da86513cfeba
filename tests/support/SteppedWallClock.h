#pragma once

// The wall clock of this test program, stepped at will as an NTP correction or
// the designer's own change would step it; the monotonic clock goes on as ever.
// Include this header in exactly one file of a test program: it replaces the C
// library's clock_gettime for the whole program.

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace SteppedWallClock {
inline std::atomic<int64_t>& offsetNs() {
    static std::atomic<int64_t> offset{0};
    return offset;
}
// Moves the wall clock by the given seconds (negative: back).
inline void step(int64_t seconds) { offsetNs() += seconds * 1000000000LL; }
inline void reset() { offsetNs() = 0; }

// Sets the clock back as the test leaves, whatever it asserted.
struct Scope {
    Scope() = default;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { reset(); }
};
}  // namespace SteppedWallClock

extern "C" int clock_gettime(clockid_t clock, timespec* now) {
    const long result = ::syscall(SYS_clock_gettime, clock, now);
    if (result != 0 || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE))
        return int(result);
    const int64_t offset = SteppedWallClock::offsetNs().load();
    int64_t ns = int64_t(now->tv_nsec) + offset % 1000000000LL;
    int64_t s = int64_t(now->tv_sec) + offset / 1000000000LL;
    if (ns < 0) {
        ns += 1000000000LL;
        --s;
    } else if (ns >= 1000000000LL) {
        ns -= 1000000000LL;
        ++s;
    }
    now->tv_sec = time_t(s);
    now->tv_nsec = long(ns);
    return 0;
}
