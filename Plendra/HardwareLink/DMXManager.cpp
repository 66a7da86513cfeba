/*
 * Starts the DMX timer thread unless it is already running, and logs a standard exception instead
 * of passing it on.
 */
#include "HardwareLink/DMXManager.h"

#include <exception>

#include "HardwareLink/LinkLog.h"
#include "Tarnwick/DMXTimer.h"

namespace Plendra {

void DMXManager::startDMXTimer(const std::function<void(const std::string&)>& logSink) {
    if (Tarnwick::DMXTimer::isStart()) return;
    try {
        Tarnwick::DMXTimer::startThread();
    } catch (const std::exception& error) {
        linkLog(logSink, error.what());
    }
}

}  // namespace Plendra
