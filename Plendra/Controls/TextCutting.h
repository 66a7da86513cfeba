#pragma once

#include <string>
#include <string_view>

namespace Plendra {

// The text before the first `separator`; the whole text when it has none (or
// the separator is empty), the empty text when it starts with it.
std::string substringBeforeFirst(std::string_view text, std::string_view separator);

}  // namespace Plendra
