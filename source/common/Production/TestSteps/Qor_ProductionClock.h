#pragma once

#include <cstdint>
#include <ctime>

// The clocks production reads: the computer's Unix time (clock and token checks) and
// the pause and time limits of the operator prompts. Tests install their own.
class Qor_ProductionClock {
public:
    virtual ~Qor_ProductionClock() = default;
    virtual std::time_t unixTime() const;
    virtual void sleepMs(uint32_t milliseconds);
    // A monotonic count of milliseconds for the operator prompts' time limits.
    virtual uint64_t monotonicMs() const;

    static Qor_ProductionClock& get();
    // Null puts the computer's clock back; the caller keeps ownership.
    static void set(Qor_ProductionClock* clock);
};
