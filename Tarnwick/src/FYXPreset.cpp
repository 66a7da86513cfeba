/*
 * Builds a preset from the text attributes of a library element, with malformed numbers falling
 * back to a default instead of throwing. Some attributes become 0 or false when absent, while
 * others are touched only when present, so that their member defaults survive. The DMX bounds and
 * the colour go through setters, which clamp the first and keep the HSV copy of the second in
 * step.
 */
#include "Tarnwick/FYXPreset.h"

#include <algorithm>
#include <cstdint>

namespace Tarnwick {
namespace {

// A DMX bound held within 32 bits, so that the controllers' scaling of a preset's range (a
// byte times the range) cannot overflow whatever a library file says.
int64_t dmxBound(int64_t value) { return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX); }

}  // namespace

FYXPreset::FYXPreset(const AttributeMap& a) {
    // Without attributes the member defaults stay, a null type included; getType() covers that
    // case.
    if (a.empty()) return;
    type = FYXPresetType::getFYXPresetTypeFromInt(FYXValue::integerOr0(a, "FYXPRESETTYPE"));
    if (auto* text = FYXValue::find(a, "FYXPRESETNAME")) name = *text;
    setDMXStartEnd(FYXValue::integerOr0(a, "FYXPRESETDMXSTART"),
                   FYXValue::integerOr0(a, "FYXPRESETDMXEND"));
    dmxDefaultValue = FYXValue::integerOr0(a, "FYXPRESETDMXDEFAULT");
    setShowDimmer = FYXValue::flag(a, "FYXPRESETSHOWDIMMER");
    defaultPreset = FYXValue::flag(a, "FYXPRESETDEFAULTPRESET");

    if (auto* text = FYXValue::find(a, "FYXPRESETSELFROTARY")) selfRotary = FYXValue::flag(*text);
    if (auto* text = FYXValue::find(a, "FYXPRESETEFFECTTYPE")) effectType = FYXValue::flag(*text);
    if (auto* text = FYXValue::find(a, "FYXPRESETPARAMMIN")) {
        // An unreadable number keeps the value already held, where integerOr0() would put 0.
        paramMin = FYXValue::integer(*text).value_or(paramMin);
    }
    if (auto* text = FYXValue::find(a, "FYXPRESETPARAMMAX")) {
        paramMax = FYXValue::integer(*text).value_or(paramMax);
    }
    if (auto* text = FYXValue::find(a, "FYXPRESETCOLOR")) {
        // Set by the presence of the attribute alone: a text that is no integer still marks a
        // colour preset, with the colour left at its default.
        colorPreset = true;
        // 16744448 is 0xFF8000, which gives red 0, green 128/255 and blue 1. Bits above the lowest
        // 24 are ignored.
        if (auto n = FYXValue::integer(*text)) {
            // Red is the lowest byte of a preset colour.
            setDefaultPresetColor(Color{static_cast<double>(*n & 255) / 255.0,
                                        static_cast<double>((*n >> 8) & 255) / 255.0,
                                        static_cast<double>((*n >> 16) & 255) / 255.0, 1.0});
        }
    }
    if (auto* text = FYXValue::find(a, "FYXPRESETPRISMTYPE")) {
        // Two fallbacks in a row: an unreadable text counts as raw value 0, and a raw value that
        // matches no prism type gives NO_PRISM.
        setPrismType(prismTypeFromRawValue(FYXValue::integer(*text).value_or(0))
                         .value_or(FYXPrismType::NO_PRISM));
    }
    if (auto* text = FYXValue::find(a, "FYXPRESETRANDOM")) setRandom(FYXValue::flag(*text));
    if (auto* text = FYXValue::find(a, "FYXPRESETICON")) setIconName(*text);
}

FYXPresetType::Ref FYXPreset::getType() const {
    return type ? type : FYXPresetType::FYX_PR_UNDEF();
}

void FYXPreset::setDMXStartEnd(int64_t start, int64_t end) {
    // A new pair replaces the old one, so whoever still holds the earlier pair keeps its values.
    // Start may be above end; the order is not changed here.
    dmxStartEnd = std::make_shared<Pair<int64_t, int64_t>>(dmxBound(start), dmxBound(end));
}

void FYXPreset::setDefaultPresetColor(const Color& color) {
    // Both forms are set together; writing one field alone would leave the RGB and HSV colours
    // different.
    defaultPresetColor = color;
    defaultPresetColorHSV = color.hsva();
}

}  // namespace Tarnwick
