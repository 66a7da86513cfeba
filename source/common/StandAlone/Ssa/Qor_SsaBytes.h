#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"

// Little-endian appenders shared by the SSA file writers.
namespace Qor_SsaBytes {
inline void put16(std::vector<unsigned char>& bytes, uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}
inline void put32(std::vector<unsigned char>& bytes, uint32_t value) {
    put16(bytes, uint16_t(value));
    put16(bytes, uint16_t(value >> 16));
}
inline void put64(std::vector<unsigned char>& bytes, uint64_t value) {
    put32(bytes, uint32_t(value));
    put32(bytes, uint32_t(value >> 32));
}
inline void set16(std::vector<unsigned char>& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}
// The 16-bit length of a name and its end byte; false (error 23) for a name too long for it,
// whose length would wrap while all its bytes followed.
inline bool putNameLength(std::vector<unsigned char>& bytes, const std::string& name) {
    if (name.size() >= 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "name longer than 65534 bytes");
        return false;
    }
    put16(bytes, uint16_t(name.size() + 1));
    return true;
}
}  // namespace Qor_SsaBytes
