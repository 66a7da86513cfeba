/*
 * Counts the callers inside, turns new ones away once closing starts, and lets the closer wait a
 * limited time for the count to reach zero.
 */
#include "Platform/ExitGate.h"

#include <cstdlib>

namespace Platform {

ExitGate& ExitGate::process() {
    // Never deleted, so the handler that runs at exit still finds it.
    static auto* gate = new ExitGate();
    return *gate;
}

void ExitGate::closeProcessGateAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit([] { process().closeAndWait(kExitWait); }); });
}

bool ExitGate::enter() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closing.load()) return false;
    ++m_inside;
    return true;
}

void ExitGate::leave() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_inside;
    }
    m_left.notify_all();
}

bool ExitGate::closeAndWait(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closing = true;
    return m_left.wait_for(lock, limit, [this] { return m_inside == 0; });
}

}  // namespace Platform
