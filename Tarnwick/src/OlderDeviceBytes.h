#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Little-endian fields and fixed-width texts of the older devices' datagrams.
// Callers check the length first; these never look past `offset + width`.
namespace Tarnwick::OlderDeviceBytes {

using Bytes = std::vector<std::uint8_t>;

// The UTF-8 text of the bytes; empty when they are not valid UTF-8.
std::string utf8OrEmpty(const std::string& bytes);

inline std::uint64_t readLe(const std::uint8_t* data, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | data[offset + i];
    return value;
}

inline void appendLe(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The bytes before the first zero, at most `width` of them.
inline std::string readText(const std::uint8_t* data, std::size_t offset, std::size_t width) {
    std::string text;
    for (std::size_t i = 0; i < width && data[offset + i] != 0; ++i)
        text.push_back(static_cast<char>(data[offset + i]));
    return text;
}

inline bool hasIdentifier(const std::uint8_t* data, std::size_t size, const char (&id)[9]) {
    if (size < 8) return false;
    for (std::size_t i = 0; i < 8; ++i)
        if (data[i] != static_cast<std::uint8_t>(id[i])) return false;
    return true;
}

}  // namespace Tarnwick::OlderDeviceBytes
