#include "Writers/ProjectXmlNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Plendra {
namespace {

template <typename T>
std::optional<T> realNumber(std::string_view text) {
    // A sign is the only thing from_chars does not take that the C reader does.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // Out of range: the C reader gives the infinity or the rounded tiny value.
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc()) return std::nullopt;
    // The store cannot keep a NaN (it would be NULL in a column of numbers): none is read.
    if (std::isnan(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string integerText(int64_t value) { return std::to_string(value); }

std::string floatText(float value) {
    char buffer[64];
    // The shortest digits that read back, as d.ddde±XX.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    double magnitude = std::fabs(static_cast<double>(value));
    if (!std::isfinite(value) || (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16)))
        return text;
    // Laid out positionally from those digits, never from the exact binary value.
    size_t e = text.find('e');
    bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = std::stoi(text.substr(e + 1));
    std::string out = negative ? "-" : "";
    if (exponent >= 0) {
        size_t whole = size_t(exponent) + 1;
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        std::string fraction = digits.substr(whole);
        out += digits.substr(0, whole) + "." + (fraction.empty() ? "0" : fraction);
    } else {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return out;
}

int64_t truncatedInteger(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

std::optional<int64_t> decimalInteger(std::string_view text, int bits) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const uint64_t highest = (uint64_t{1} << (bits - 1)) - 1;
    if (magnitude > highest + (negative ? 1 : 0)) return std::nullopt;
    if (!negative) return static_cast<int64_t>(magnitude);
    return magnitude == highest + 1 ? -static_cast<int64_t>(highest) - 1
                                    : -static_cast<int64_t>(magnitude);
}

std::optional<float> floatNumber(std::string_view text) { return realNumber<float>(text); }
std::optional<double> doubleNumber(std::string_view text) { return realNumber<double>(text); }

}  // namespace Plendra
