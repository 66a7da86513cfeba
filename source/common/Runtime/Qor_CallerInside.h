#pragma once

#include <atomic>
#include <cstdint>

// Counts a caller in for its scope: for a wait that holds no lock its object's destruction
// takes, so that the destruction can wait for the callers to leave.
class Qor_CallerInside {
public:
    explicit Qor_CallerInside(std::atomic<int>& callers) : _callers(callers) { ++_callers; }
    ~Qor_CallerInside() { --_callers; }
    Qor_CallerInside(const Qor_CallerInside&) = delete;
    Qor_CallerInside& operator=(const Qor_CallerInside&) = delete;

    // Waits, at most `limitMs`, for every caller to leave; true when none is left.
    static bool waitForNone(const std::atomic<int>& callers, uint64_t limitMs);

private:
    std::atomic<int>& _callers;
};
