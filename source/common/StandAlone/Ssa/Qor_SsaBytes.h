#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
}  // namespace Qor_SsaBytes
