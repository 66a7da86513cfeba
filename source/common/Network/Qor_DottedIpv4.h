#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

// A dotted IPv4 text ("192.0.2.1") into four octets, first octet first, without any name
// look-up; anything else leaves the octets as they are and answers false.
inline bool Qor_parseDottedIpv4(const char* text, uint8_t out[4]) {
    uint8_t octets[4] = {};
    const char* p = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < 4; ++i) {
        unsigned value = 256;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || value > 255 || (i < 3 && (next == end || *next != '.')) ||
            (i == 3 && next != end))
            return false;
        octets[i] = static_cast<uint8_t>(value);
        p = next + 1;
    }
    std::memcpy(out, octets, 4);
    return true;
}
