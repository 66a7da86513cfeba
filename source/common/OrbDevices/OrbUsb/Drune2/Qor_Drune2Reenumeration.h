#pragma once

#include <cstdint>
#include <functional>

class Qor_OrbUsbDevice;

// How the Drune2A and Drune2B take a new record: the panel restarts by itself once the
// record is written, and the same device object is bound to its returning connection.
class Qor_Drune2Reenumeration {
public:
    // Under the device mutex throughout: a waiter for the panel's return (registered before
    // the mutex is taken when `waiterFirst`), hot-plug events of the connection off, the
    // write, the departure (5 s at most), a close as restarting and the rebind (30 s at
    // most), then `settleMs` of quiet. A refused write or a panel that does not leave
    // withdraws the waiter and reports hot-plug events again. Without a bus nothing is
    // written (19): the panel could not be found again.
    static bool writeAndRebind(Qor_OrbUsbDevice& device, const std::function<bool()>& write,
                               uint32_t settleMs, bool waiterFirst);
};
