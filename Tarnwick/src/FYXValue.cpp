/*
 * Turns attribute text into integers, reals and flags, and reals back into text, with numbers read
 * the same way whatever the locale. Number parsing is strict: the whole text must be the number,
 * without blanks around it, and failure is an empty optional, not an exception. The functions that
 * take an attribute map look the name up first and treat a missing one as null, 0 or false.
 */
#include "Tarnwick/FYXValue.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Tarnwick {

std::optional<int64_t> FYXValue::integer(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes "-" but not "+"
    // After a skipped plus a minus is refused, so "+5" gives 5 but "+-5" fails. A lone "+" leaves
    // nothing to read and fails too.
    if (begin == end || (*begin == '-' && text[0] == '+')) return std::nullopt;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    // "12a" fails because reading stops at the a, and 9223372036854775808 fails because it is one
    // past the largest 64-bit value.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Stricter than booleanText(): "01", "true" and " 1" are false here.
bool FYXValue::flag(const std::string& text) { return text == "1"; }

// Decides by the first character left after blanks, one sign and leading zeros: " -007" and "yes"
// are true, "000", "no" and an empty text are false. What follows that character is not looked at.
bool FYXValue::booleanText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

namespace {

// from_chars reads the C-locale form whatever the process locale is (Qt sets it to the
// user's, which may write a decimal comma).
std::optional<double> readReal(const std::string& text, std::chars_format format) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes "-" but not "+"
    if (begin == end || (*begin == '-' && text[0] == '+')) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, format);
    // from_chars accepts "inf" and "nan" as numbers, so the finite test is needed to refuse them.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> FYXValue::real(const std::string& text) {
    return readReal(text, std::chars_format::general);
}

std::optional<double> FYXValue::decimal(const std::string& text) {
    // Unlike real(), this refuses an exponent: "1e3" is read as 1, stops at the e and fails the
    // whole-text test.
    return readReal(text, std::chars_format::fixed);
}

std::string FYXValue::realText(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double,
    // which fits in 32 characters.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// The pointer leads into the map itself, so it is valid only while that entry exists.
const std::string* FYXValue::find(const AttributeMap& attributes, const std::string& name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

int64_t FYXValue::integerOr0(const AttributeMap& attributes, const std::string& name) {
    const std::string* text = find(attributes, name);
    return text ? integer(*text).value_or(0) : 0;
}

bool FYXValue::flag(const AttributeMap& attributes, const std::string& name) {
    const std::string* text = find(attributes, name);
    return text && flag(*text);
}

}  // namespace Tarnwick
