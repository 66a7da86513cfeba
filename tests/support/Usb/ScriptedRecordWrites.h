#pragma once

#include <cstdint>
#include <vector>

#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// The bytes a device wrote into its record area (request 0x02 out) since the log was last
// cleared, in order.
inline std::vector<uint8_t> recordWritesOf(const ScriptedUsbTransfert& transfer) {
    std::vector<uint8_t> out;
    for (const auto& control : requestsOf(transfer, 0x02))
        if (control.requestType == 0x40)
            out.insert(out.end(), control.data.begin(), control.data.end());
    return out;
}
