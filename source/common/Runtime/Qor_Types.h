#pragma once

#include <bit>
#include <cstdint>

// Byte order of a device or file field. Other values may arrive from callers; helpers answer 0.
enum Endianness : int32_t { Qor_LittleEndian = 0, Qor_BigEndian = 1 };

// Week of the month and month, one byte each (written as a character by Qor_StringOf).
enum Qor_WoM : uint8_t {
    Qor_WoM_First = 1,
    Qor_WoM_Second = 2,
    Qor_WoM_Third = 3,
    Qor_WoM_Fourth = 4,
    Qor_WoM_Last = 5,
};
enum Qor_Month : uint8_t {
    Qor_Month_January = 1,
    Qor_Month_February,
    Qor_Month_March,
    Qor_Month_April,
    Qor_Month_May,
    Qor_Month_June,
    Qor_Month_July,
    Qor_Month_August,
    Qor_Month_September,
    Qor_Month_October,
    Qor_Month_November,
    Qor_Month_December,
};

struct Qor_DayMonth {
    uint32_t day = 0;
    uint32_t month = 0;
};

// Day of week (0 Sunday to 6 Saturday), week of month and month.
struct Qor_DoWoM {
    uint8_t dayOfWeek = 0;
    Qor_WoM weekOfMonth = static_cast<Qor_WoM>(0);
    Qor_Month month = static_cast<Qor_Month>(0);
};

struct Qor_RgbColor8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    constexpr Qor_RgbColor8() = default;
    constexpr Qor_RgbColor8(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
    // Packed form: red in bits 0-7, green 8-15, blue 16-23; bits 24-31 are ignored.
    constexpr explicit Qor_RgbColor8(uint32_t packed)
        : red(static_cast<uint8_t>(packed)),
          green(static_cast<uint8_t>(packed >> 8)),
          blue(static_cast<uint8_t>(packed >> 16)) {}
    constexpr uint32_t toUint32() const {
        return uint32_t(blue) << 16 | uint32_t(green) << 8 | uint32_t(red);
    }
};

constexpr bool operator==(const Qor_DayMonth& a, const Qor_DayMonth& b) {
    return a.day == b.day && a.month == b.month;
}
constexpr bool operator!=(const Qor_DayMonth& a, const Qor_DayMonth& b) { return !(a == b); }
constexpr bool operator==(const Qor_DoWoM& a, const Qor_DoWoM& b) {
    return a.dayOfWeek == b.dayOfWeek && a.weekOfMonth == b.weekOfMonth && a.month == b.month;
}
constexpr bool operator!=(const Qor_DoWoM& a, const Qor_DoWoM& b) { return !(a == b); }
constexpr bool operator==(const Qor_RgbColor8& a, const Qor_RgbColor8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
constexpr bool operator!=(const Qor_RgbColor8& a, const Qor_RgbColor8& b) { return !(a == b); }

// The byte of a 16-bit value that comes first (second) in the given order.
constexpr uint8_t Qor_FirstByte(uint16_t value, Endianness order) {
    return order == Qor_LittleEndian ? static_cast<uint8_t>(value)
           : order == Qor_BigEndian  ? static_cast<uint8_t>(value >> 8)
                                     : 0;
}
constexpr uint8_t Qor_SecondByte(uint16_t value, Endianness order) {
    return order == Qor_LittleEndian ? static_cast<uint8_t>(value >> 8)
           : order == Qor_BigEndian  ? static_cast<uint8_t>(value)
                                     : 0;
}

// Integers from bytes in stream order.
constexpr uint16_t endianToUint16(uint8_t first, uint8_t second, Endianness order) {
    return order == Qor_LittleEndian ? static_cast<uint16_t>(second << 8 | first)
           : order == Qor_BigEndian  ? static_cast<uint16_t>(first << 8 | second)
                                     : 0;
}
constexpr uint32_t endianToUint32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                  Endianness order) {
    return order == Qor_LittleEndian
               ? uint32_t(b3) << 24 | uint32_t(b2) << 16 | uint32_t(b1) << 8 | b0
           : order == Qor_BigEndian
               ? uint32_t(b0) << 24 | uint32_t(b1) << 16 | uint32_t(b2) << 8 | b3
               : 0;
}

constexpr uint32_t bitFieldToCount(uint32_t bits) {
    return static_cast<uint32_t>(std::popcount(bits));
}
