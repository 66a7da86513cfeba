#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Tarnwick {

using AttributeMap = std::map<std::string, std::string>;

// How fixture-library attribute texts read. A text that does not read gives
// nothing (callers take 0 or false), never an error.
class FYXValue {
public:
    // Optional sign, then decimal digits only, within 64 bits.
    static std::optional<int64_t> integer(const std::string& text);
    // Exactly "1".
    static bool flag(const std::string& text);
    // After blanks and an optional sign with zeros: Y, y, T, t or 1 to 9.
    static bool booleanText(const std::string& text);
    // A decimal number with a point, in any process locale, with nothing before or after
    // it; infinities, NaN and numbers beyond a double read as nothing.
    static std::optional<double> real(const std::string& text);
    // The same without an exponent: an optional sign, digits and a fraction only.
    static std::optional<double> decimal(const std::string& text);
    // The shortest text that real reads back as the same value, with a point ("0" for
    // infinities and NaN).
    static std::string realText(double value);

    // The same, on an attribute of a map, with a missing attribute as nothing.
    static const std::string* find(const AttributeMap& attributes, const std::string& name);
    static int64_t integerOr0(const AttributeMap& attributes, const std::string& name);
    static bool flag(const AttributeMap& attributes, const std::string& name);
};

}  // namespace Tarnwick
