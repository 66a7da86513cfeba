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
    // A decimal number with nothing before or after it.
    static std::optional<double> real(const std::string& text);

    // The same, on an attribute of a map, with a missing attribute as nothing.
    static const std::string* find(const AttributeMap& attributes, const std::string& name);
    static int64_t integerOr0(const AttributeMap& attributes, const std::string& name);
    static bool flag(const AttributeMap& attributes, const std::string& name);
};

}  // namespace Tarnwick
