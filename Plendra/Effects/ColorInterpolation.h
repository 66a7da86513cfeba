#pragma once

#include "Ground/ColorMix.h"

namespace Plendra {

// The nine channels from a to b at a fraction clamped to 0..1; colour
// temperature scales its difference from percent to 0..255.
ColorMix interpolateColorMix(const ColorMix& from, const ColorMix& to, double fraction);
// Every channel d × (1 − f) + c × f, clamped to 0..255.
ColorMix blendColorMix(const ColorMix& target, const ColorMix& base, double fraction);
// Red, green and blue blended and clamped; the other channels 0, dimmer 255.
ColorMix blendColorMixRGB(const ColorMix& target, const ColorMix& base, double fraction);

}  // namespace Plendra
