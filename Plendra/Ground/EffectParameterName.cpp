/*
 * Converts effect parameters to and from their texts through one table, so both directions agree.
 */
#include "Ground/EffectParameterName.h"

namespace Plendra {

namespace {

// Entries must follow the enum's order, since a name's number is its index: RandomPhasing is 20
// and finds "Random". A text left out would still compile, shifting those after it and leaving the
// last one empty.
constexpr std::array<std::string_view, kEffectParameterCount> kTexts = {
    "Size",        "Fade",     "Direction", "Change Direction", "Duration",  "Speed",
    "Scale",       "Feather",  "Fade in",   "Fade out",         "Time",      "Flames",
    "Color width", "Gradient", "Bounce",    "Go outside",       "Amplitude", "Offset",
    "Phasing",     "Curve",    "Random",    "Clockwise",        "Angle",     "One way",
    "Width",       "Height",   "Number",    "Trail size",       "Pitch",     "Frequency",
    "Collide",     "Start-up", "Pattern"};

}  // namespace

std::string_view effectParameterText(EffectParameterName name) {
    return kTexts[static_cast<size_t>(name)];
}

std::optional<EffectParameterName> effectParameterFromText(std::string_view text) {
    for (size_t i = 0; i < kTexts.size(); ++i)
        if (kTexts[i] == text) return static_cast<EffectParameterName>(i);
    return std::nullopt;
}

}  // namespace Plendra
