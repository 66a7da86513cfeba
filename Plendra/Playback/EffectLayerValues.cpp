/*
 * Reads and writes effect parameters by name. Both accessors go through attribute, which turns a
 * name into a pointer to the member holding it, so the mapping is kept in one place. Duration and
 * Time have no 16-bit member: attribute gives null for them, and parameterValue works out Duration
 * from the float before asking.
 */
#include "Playback/EffectLayerValues.h"

#include <cmath>

namespace Plendra {

int16_t* EffectLayerValues::attribute(EffectParameterName name) {
    using N = EffectParameterName;
    switch (name) {
        case N::Size:
            return &size;
        case N::Fade:
            return &fade;
        case N::Direction:
            return &direction;
        case N::ChangeDirection:
            return &changeDirection;
        case N::Speed:
            return &speedPercent;
        case N::Scale:
            return &scale;
        case N::Feather:
            return &feather;
        case N::FadeIn:
            // The effect's own 16-bit fades, not the 64-bit fadeIn and fadeOut, which hold the
            // layer's times.
            return &effectFadeIn;
        case N::FadeOut:
            return &effectFadeOut;
        case N::Flames:
            return &numberOfFlames;
        case N::ColorWidth:
            return &colorWidth;
        case N::Gradient:
            return &gradient;
        case N::Bounce:
            return &bounce;
        case N::GoOutside:
            return &goOutside;
        case N::Amplitude:
            return &amplitude;
        case N::Offset:
            return &offset;
        case N::Phasing:
            return &phasing;
        case N::Curve:
            return &curve;
        case N::RandomPhasing:
            return &randomPhasing;
        case N::Clockwise:
            return &clockwise;
        case N::Angle:
            return &angle;
        case N::OneWay:
            return &oneWayOnly;
        case N::Width:
            return &width;
        case N::Height:
            return &height;
        case N::Number:
            return &number;
        case N::TrailSize:
            return &trailSize;
        case N::Pitch:
            return &pitch;
        case N::Frequency:
            return &frequency;
        case N::Collide:
            return &collide;
        case N::StartUp:
            return &startUp;
        case N::Pattern:
            return &pattern;
        case N::Duration:
        case N::Time:
            return nullptr;
    }
    // Reached by a value that matches no case; it then reads as 0 and stores nothing.
    return nullptr;
}

int16_t EffectLayerValues::parameterValue(EffectParameterName name) const {
    if (name == EffectParameterName::Duration) {
        if (!std::isfinite(duration)) return 0;
        // Truncated to 16 bits, as a wider stored number would be.
        double whole = std::trunc(double(duration));
        // An int64_t ends near 9.22e18 and converting a larger double is undefined, so such
        // durations give 0. Below that the low 16 bits remain: 70000 gives 4464, and 40000 gives
        // -25536.
        if (std::fabs(whole) >= 9.2e18) return 0;
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(whole) & 0xFFFF));
    }
    // attribute is not const because the setter writes through its pointer; here the pointer is
    // only read.
    auto* field = const_cast<EffectLayerValues*>(this)->attribute(name);
    return field ? *field : 0;
}

void EffectLayerValues::setParameterValue(EffectParameterName name, int16_t value) {
    if (auto* field = attribute(name)) *field = value;
}

}  // namespace Plendra
