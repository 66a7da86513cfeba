#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Qor_Types.h"

// Integers from bytes, most significant byte first.
constexpr uint16_t Qor_uint16(uint8_t hi, uint8_t lo) {
    return static_cast<uint16_t>(hi << 8 | lo);
}
constexpr uint32_t Qor_uint32(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
    return uint32_t(b3) << 24 | uint32_t(b2) << 16 | uint32_t(b1) << 8 | b0;
}
constexpr uint64_t Qor_uint64(uint8_t b7, uint8_t b6, uint8_t b5, uint8_t b4, uint8_t b3,
                              uint8_t b2, uint8_t b1, uint8_t b0) {
    return uint64_t(Qor_uint32(b7, b6, b5, b4)) << 32 | Qor_uint32(b3, b2, b1, b0);
}
constexpr uint64_t Qor_uint64(uint32_t high, uint32_t low) { return uint64_t(high) << 32 | low; }

constexpr uint8_t Qor_HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
constexpr uint8_t Qor_LowByte(uint16_t value) { return static_cast<uint8_t>(value); }

namespace Qor_ByteDetail {
// Enumerations are taken apart through their underlying integer.
template <typename T>
constexpr auto asUnsigned(T value) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(value);
    else
        return static_cast<std::make_unsigned_t<T>>(value);
}
}  // namespace Qor_ByteDetail

// Byte N counted from the least significant byte; 0 past the value's width.
template <size_t N, typename T>
constexpr uint8_t Qor_ByteOfInt(T value) {
    if constexpr (N >= sizeof(T))
        return 0;
    else
        return static_cast<uint8_t>(Qor_ByteDetail::asUnsigned(value) >> (8 * N));
}

// Byte N in the given order: from the least (little endian) or most (big endian) significant
// byte of T; 0 for any other order and past the value's width.
template <size_t N, typename T>
constexpr uint8_t Qor_ByteEndian(T value, Endianness order) {
    if constexpr (N >= sizeof(T)) {
        return 0;
    } else {
        const auto bits = Qor_ByteDetail::asUnsigned(value);
        if (order == Qor_LittleEndian) return static_cast<uint8_t>(bits >> (8 * N));
        if (order == Qor_BigEndian)
            return static_cast<uint8_t>(bits >> (8 * sizeof(T) - 8 - 8 * N));
        return 0;
    }
}

// Byte N of the object's storage in memory order.
template <size_t N, typename T>
inline uint8_t Qor_Byte(T& object) {
    static_assert(N < sizeof(T), "byte index beyond the object");
    return reinterpret_cast<const unsigned char*>(&object)[N];
}
