#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plendra {

// The number texts of the project document, independent of the locale.

// Decimal digits, a leading "-" for negative values.
std::string integerText(int64_t value);
// The shortest text that reads back to the same 32-bit value, always with a
// decimal point or an exponent ("100.0", "42.5", "1e+16"): positional from
// 1e-4 up to 1e16, scientific outside.
std::string floatText(float value);
// A double truncated toward zero, held to the 64-bit range (0 when not a number).
int64_t truncatedInteger(double value);

// Decimal text with an optional leading sign that fits the width; nothing else.
std::optional<int64_t> decimalInteger(std::string_view text, int bits);
// The whole text as a number in the C locale: no leading blank, nothing left over.
std::optional<float> floatNumber(std::string_view text);
std::optional<double> doubleNumber(std::string_view text);

}  // namespace Plendra
