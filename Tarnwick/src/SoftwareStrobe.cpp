/*
 * Times a strobe in software: setSpeed turns a speed into a flash interval, and each tick answers
 * whether to light, darken or do nothing. One mutex guards the interval and both counters, so the
 * speed may change between ticks from another thread.
 */
#include "Tarnwick/SoftwareStrobe.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

void SoftwareStrobe::setSpeed(int64_t speed) {
    // In floating point: the integer difference overflows for speeds far outside the range.
    double interval = (static_cast<double>(maximumStrobeSpeed) - static_cast<double>(speed)) *
                          (maximumFlashInterval - minimumFlashInterval) /
                          static_cast<double>(maximumStrobeSpeed) +
                      minimumFlashInterval;
    std::lock_guard<std::mutex> lock(m_mutex);
    currentFlashInterval = interval;
}

double SoftwareStrobe::getCurrentFlashInterval() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return currentFlashInterval;
}

SoftwareStrobe::Step SoftwareStrobe::tick() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++timerTickCount;
    double ticks = currentFlashInterval / tickMilliseconds;
    // Held inside the 64-bit range whatever the speed was.
    int64_t n = std::isfinite(ticks) ? static_cast<int64_t>(std::clamp(ticks, -1e15, 1e15)) : 0;
    // With n = 5, ticks 1 to 4 do nothing, 5 and 6 return FlashOn, and 7 returns FlashOff and
    // restarts both counters.
    if (timerTickCount < n) return Step::None;
    if (strobeTimerTickCount < 2) {
        ++strobeTimerTickCount;
        return Step::FlashOn;
    }
    strobeTimerTickCount = 0;
    timerTickCount = 0;
    return Step::FlashOff;
}

int64_t SoftwareStrobe::getTimerTickCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return timerTickCount;
}

int64_t SoftwareStrobe::getStrobeTimerTickCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return strobeTimerTickCount;
}

}  // namespace Tarnwick
