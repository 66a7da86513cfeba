#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Plendra {

// Whether the selected fixtures are patched to DMX; the raw texts are the button titles.
enum class PatchType : uint8_t { DMX512, DONT_PATCH };

std::string_view patchTypeText(PatchType type);
// Only the two exact texts; letter case counts.
std::optional<PatchType> patchTypeFromText(std::string_view text);

}  // namespace Plendra
