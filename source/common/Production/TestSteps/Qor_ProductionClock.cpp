/*
 * Gives the production steps one replaceable source of time: get() returns the clock last passed
 * to set(), or a built-in one while none is installed.
 */
#include "Production/TestSteps/Qor_ProductionClock.h"

#include <atomic>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

namespace {
Qor_ProductionClock systemClock;
std::atomic<Qor_ProductionClock*> current{nullptr};
}  // namespace

std::time_t Qor_ProductionClock::unixTime() const { return std::time(nullptr); }

void Qor_ProductionClock::sleepMs(uint32_t milliseconds) { Qor_Thread::msleep(milliseconds); }

uint64_t Qor_ProductionClock::monotonicMs() const {
    // The division turns microseconds into milliseconds and drops the rest: 2,500,999 gives 2500.
    return Qor_HighResolutionTimer::getTime() / 1000;
}

Qor_ProductionClock& Qor_ProductionClock::get() {
    Qor_ProductionClock* clock = current.load();
    return clock ? *clock : systemClock;
}

void Qor_ProductionClock::set(Qor_ProductionClock* clock) { current.store(clock); }
