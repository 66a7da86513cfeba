#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

// Entry of the AT-answer fuzz target, shared with the test program that runs it over
// damaged answers. The driver holds a reply to 4096 bytes, so longer inputs are cut.
inline void wifiAtFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

inline void wifiAtAnswerFuzzOne(const uint8_t* data, size_t size) {
    const std::string reply(
        reinterpret_cast<const char*>(data),
        size > Qor_WifiEsp82xx::MaxReplyTotal ? Qor_WifiEsp82xx::MaxReplyTotal : size);
    size_t cursor = 0;
    uint32_t count = 0;
    if (Qor_WifiEsp82xx::parseVornAplReply(reply, count, cursor))
        wifiAtFuzzCheck(cursor <= reply.size());
    size_t okCursor = cursor;
    if (Qor_WifiEsp82xx::parseOkResponse(okCursor, reply))
        wifiAtFuzzCheck(okCursor <= reply.size());
    cursor = 0;
    Qor_WifiInterface::WifiAP record;
    if (Qor_WifiEsp82xx::parseVornApgReply(reply, record, cursor)) {
        wifiAtFuzzCheck(record.valid && record.mac.size() == 6 && cursor <= reply.size());
        wifiAtFuzzCheck(record.ssid.size() < reply.size() && record.rssi <= 0);
    } else {
        wifiAtFuzzCheck(!record.valid);
    }
    const std::string escaped = Qor_WifiEsp82xx::escapeForLog(reply);
    for (char c : escaped) wifiAtFuzzCheck(c >= 0x20 && c < 0x7F);
}
