/*
 * Polls a caller count, sleeping 1 ms between looks, until it is zero or the time limit has
 * passed.
 */
#include "Runtime/Qor_CallerInside.h"

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

bool Qor_CallerInside::waitForNone(const std::atomic<int>& callers, uint64_t limitMs) {
    Qor_HighResolutionTimer timer;
    while (callers.load() != 0 && timer.getElapsedMilliSeconds() < limitMs) Qor_Thread::msleep(1);
    return callers.load() == 0;
}
