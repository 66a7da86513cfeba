#include "Tarnwick/FYXValue.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace Tarnwick {

std::optional<int64_t> FYXValue::integer(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes "-" but not "+"
    if (begin == end || (*begin == '-' && text[0] == '+')) return std::nullopt;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool FYXValue::flag(const std::string& text) { return text == "1"; }

bool FYXValue::booleanText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::optional<double> FYXValue::real(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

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
