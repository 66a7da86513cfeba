#include "OrbDevices/OrbUsb/Packets/Qor_HsUsbReplyRecord.h"

#include <algorithm>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Object.h"

namespace {
// How often a wait with a keep-waiting check looks again.
constexpr uint64_t CheckEveryMs = 50;
}  // namespace

void Qor_HsUsbReplyRecord::signal() {
    _received = true;
    _condition.wakeAll();
}

bool Qor_HsUsbReplyRecord::waitReceived(uint32_t timeoutMs,
                                        const std::function<bool()>& keepWaiting) {
    Qor_HighResolutionTimer timer;
    while (!_received) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        if (keepWaiting && !keepWaiting()) return false;
        uint64_t slice = timeoutMs - elapsed;
        if (keepWaiting) slice = std::min(slice, CheckEveryMs);
        _condition.wait(&_mutex, slice);
    }
    return true;
}
