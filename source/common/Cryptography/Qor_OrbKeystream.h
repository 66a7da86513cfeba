#pragma once

#include <cstdint>
#include <cstring>

// XOR of a buffer's whole 32-bit words (little-endian) with successive keystream
// words; the last length mod 4 bytes are left as they are.
namespace Qor_OrbKeystream {

template <typename NextWord>
void xorWords(void* data, uint32_t length, NextWord next) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (uint32_t offset = 0; offset + 4 <= length; offset += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + offset, 4);
        word ^= next();
        std::memcpy(bytes + offset, &word, 4);
    }
}

}  // namespace Qor_OrbKeystream
