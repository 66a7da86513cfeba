/*
 * Turns a patch choice into its button title and back; the reverse compares with those same
 * titles, so both directions agree.
 */
#include "Patch/PatchType.h"

namespace Plendra {

std::string_view patchTypeText(PatchType type) {
    return type == PatchType::DMX512 ? "Patch to DMX512" : "Don't Patch";
}

std::optional<PatchType> patchTypeFromText(std::string_view text) {
    for (auto type : {PatchType::DMX512, PatchType::DONT_PATCH})
        if (patchTypeText(type) == text) return type;
    return std::nullopt;
}

}  // namespace Plendra
