#pragma once

#include <atomic>

// Counts a caller in for its scope: for a wait that holds no lock its object's destruction
// takes, so that the destruction can wait for the callers to leave.
class Qor_CallerInside {
public:
    explicit Qor_CallerInside(std::atomic<int>& callers) : _callers(callers) { ++_callers; }
    ~Qor_CallerInside() { --_callers; }
    Qor_CallerInside(const Qor_CallerInside&) = delete;
    Qor_CallerInside& operator=(const Qor_CallerInside&) = delete;

private:
    std::atomic<int>& _callers;
};
