#include "Tarnwick/XmlReadLimits.h"

namespace Tarnwick {
namespace {

bool startsAt(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Past the end of `closing` from `from`, or the text's end when it is missing.
size_t pastClosing(std::string_view text, size_t from, std::string_view closing) {
    size_t at = text.find(closing, from);
    return at == std::string_view::npos ? text.size() : at + closing.size();
}

}  // namespace

std::optional<std::string> xmlTextOverLimits(std::string_view text, const XmlReadLimits& limits) {
    if (text.size() > limits.documentBytes)
        return "more than " + std::to_string(limits.documentBytes) + " bytes";
    const std::string attribute =
        "more than " + std::to_string(limits.attributeBytes) + " bytes in one attribute";
    // Only quotes inside markup open a value: text, comments and character data
    // may hold quotes of any length.
    bool inMarkup = false;
    size_t at = 0;
    while (at < text.size()) {
        if (!inMarkup) {
            at = text.find('<', at);
            if (at == std::string_view::npos) break;
            if (startsAt(text, at, "<!--")) {
                at = pastClosing(text, at + 4, "-->");
            } else if (startsAt(text, at, "<![CDATA[")) {
                at = pastClosing(text, at + 9, "]]>");
            } else {
                inMarkup = true;
                ++at;
            }
            continue;
        }
        at = text.find_first_of("<>\"'", at);
        if (at == std::string_view::npos) break;
        char c = text[at];
        if (c == '"' || c == '\'') {
            size_t end = text.find(c, at + 1);
            size_t length = (end == std::string_view::npos ? text.size() : end) - at - 1;
            if (length > limits.attributeBytes) return attribute;
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            // A '<' inside markup (a declaration's own) starts markup afresh.
            inMarkup = false;
            if (c == '>') ++at;
        }
    }
    return std::nullopt;
}

}  // namespace Tarnwick
