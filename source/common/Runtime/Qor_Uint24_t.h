#pragma once

#include <cstdint>

// A 24-bit unsigned value in three bytes, least significant first (the layout of the low three
// bytes of a 32-bit value on this platform). Assigning a wider value drops its top byte.
class Qor_Uint24_t {
public:
    constexpr Qor_Uint24_t(uint32_t value = 0)
        : _bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value >> 16)} {}
    constexpr Qor_Uint24_t& operator=(uint32_t value) { return *this = Qor_Uint24_t(value); }
    constexpr operator uint32_t() const {
        return uint32_t(_bytes[2]) << 16 | uint32_t(_bytes[1]) << 8 | _bytes[0];
    }

    // Checks the size, the byte layout and the dropping of the top byte.
    static bool performStaticTest();

private:
    uint8_t _bytes[3];
};

static_assert(sizeof(Qor_Uint24_t) == 3, "three bytes in packed layouts");
