#pragma once

#include <cstdint>
#include <vector>

#include "support/Usb/ScriptedUsbTransfert.h"

// The scripted connection's log, filtered: control transfers of one request code and bulk
// transfers of one endpoint, in order.
inline std::vector<ScriptedUsbTransfert::Control> requestsOf(const ScriptedUsbTransfert& transfer,
                                                             uint8_t request) {
    std::vector<ScriptedUsbTransfert::Control> found;
    for (const auto& control : transfer.controls())
        if (control.request == request) found.push_back(control);
    return found;
}

inline std::vector<ScriptedUsbTransfert::Bulk> bulksOf(const ScriptedUsbTransfert& transfer,
                                                       uint8_t endpoint) {
    std::vector<ScriptedUsbTransfert::Bulk> found;
    for (const auto& bulk : transfer.bulks())
        if (bulk.endpoint == endpoint) found.push_back(bulk);
    return found;
}
