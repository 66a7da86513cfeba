#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Plendra {

// The effect parameters the editors, the manager and the effects address.
enum class EffectParameterName {
    Size,
    Fade,
    Direction,
    ChangeDirection,
    Duration,
    Speed,
    Scale,
    Feather,
    FadeIn,
    FadeOut,
    Time,
    Flames,
    ColorWidth,
    Gradient,
    Bounce,
    GoOutside,
    Amplitude,
    Offset,
    Phasing,
    Curve,
    RandomPhasing,
    Clockwise,
    Angle,
    OneWay,
    Width,
    Height,
    Number,
    TrailSize,
    Pitch,
    Frequency,
    Collide,
    StartUp,
    Pattern,
};

constexpr int kEffectParameterCount = 33;

// The display text, which is also the name's stored key.
std::string_view effectParameterText(EffectParameterName name);
// Exactly the 33 texts, case-sensitive; nothing for any other text.
std::optional<EffectParameterName> effectParameterFromText(std::string_view text);

}  // namespace Plendra
