#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

// What a document read from outside may hold. The text is measured before it is
// parsed, so one over its bounds is refused without a copy or a tree of it.
struct XmlReadLimits {
    size_t documentBytes = 64u << 20;
    // One quoted value inside markup, as written: entities count at their written
    // length, a little above what the value reads as.
    size_t attributeBytes = 1u << 20;
};

// Why the text is over its limits ("more than N bytes", "more than N bytes in one
// attribute"), or nothing when it is within them. Reads the text once and holds
// nothing of it.
std::optional<std::string> xmlTextOverLimits(std::string_view text, const XmlReadLimits& limits);

}  // namespace Tarnwick
