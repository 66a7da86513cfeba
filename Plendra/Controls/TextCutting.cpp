/*
 * Cuts a text at a separator into an owned string.
 */
#include "Controls/TextCutting.h"

namespace Plendra {

std::string substringBeforeFirst(std::string_view text, std::string_view separator) {
    // find matches an empty separator at 0, which would cut everything.
    if (separator.empty()) return std::string(text);
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at));
}

}  // namespace Plendra
