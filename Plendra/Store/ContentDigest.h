#pragma once

#include <string>
#include <string_view>

namespace Plendra {

// SHA-256 of some bytes, as 64 lowercase hex digits: stored beside the cloud links to know a
// copy again by its content, so the value must never change between versions or machines.
class ContentDigest {
public:
    static std::string of(std::string_view bytes);
};

}  // namespace Plendra
