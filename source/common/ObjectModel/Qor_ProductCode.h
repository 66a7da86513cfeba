#pragma once

#include <cstdint>
#include <ostream>

// A device's product code: the library's numbers 0 to 56; -2 marks a stored code outside them.
// Written as its number in decimal.
struct Qor_ProductCode {
    int32_t value = 0;

    constexpr Qor_ProductCode() = default;
    constexpr Qor_ProductCode(int32_t code) : value(code) {}
    constexpr operator int32_t() const { return value; }

    constexpr Qor_ProductCode& operator++() {
        ++value;
        return *this;
    }
    constexpr Qor_ProductCode operator++(int) {
        Qor_ProductCode before = *this;
        ++value;
        return before;
    }
};

template <typename CharT, typename Traits>
std::basic_ostream<CharT, Traits>& operator<<(std::basic_ostream<CharT, Traits>& stream,
                                              const Qor_ProductCode& code) {
    return stream << code.value;
}
