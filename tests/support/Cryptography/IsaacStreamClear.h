#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Cryptography/Qor_Issac.h"

// What a device recovers from a frame sent under an ISAAC stream link: each whole 32-bit
// little-endian word XOR-ed with the stream's next word, the stream running on across frames.
template <unsigned N>
std::vector<uint8_t> isaacStreamClear(Issac<N>& stream, const std::vector<uint8_t>& sent) {
    std::vector<uint8_t> clear = sent;
    for (size_t offset = 0; offset + 4 <= clear.size(); offset += 4) {
        uint32_t word = 0;
        std::memcpy(&word, clear.data() + offset, 4);
        word ^= stream.rgn();
        std::memcpy(clear.data() + offset, &word, 4);
    }
    return clear;
}
