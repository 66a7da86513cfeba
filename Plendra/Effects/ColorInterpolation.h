#pragma once

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Ground/ColorMix.h"

namespace Plendra {

// In line: a frame blends a colour or two per cell and effect.
namespace ColorBlend {

// As std::clamp to 0..255, not-a-number 0, in selects rather than branches: a cell's
// channels are clamped, and which way each goes changes from cell to cell. The processor's
// max and min give their second operand for not-a-number and for two zeros, as the
// comparisons do.
inline double channelClamp(double v) {
#if defined(__SSE2__)
    const __m128d x = _mm_set_sd(v);
    const __m128d held = _mm_min_sd(_mm_set_sd(255), _mm_max_sd(_mm_setzero_pd(), x));
    return _mm_cvtsd_f64(_mm_and_pd(_mm_cmpord_sd(x, x), held));
#else
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 255.0);
#endif
}

inline double blend(double target, double base, double f) { return base * (1 - f) + target * f; }

}  // namespace ColorBlend

// The nine channels from a to b at a fraction clamped to 0..1; colour
// temperature scales its difference from percent to 0..255. Into any record with the nine
// channels' fields.
template <class Mix>
inline void interpolateChannels(const ColorMix& a, const ColorMix& b, double f, Mix& mix) {
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    auto lerp = [f](double x, double y) { return (y - x) * f + x; };
    mix.red = lerp(a.red, b.red);
    mix.green = lerp(a.green, b.green);
    mix.blue = lerp(a.blue, b.blue);
    mix.dimmer = lerp(a.dimmer, b.dimmer);
    mix.amber = lerp(a.amber, b.amber);
    mix.coldWhite = lerp(a.coldWhite, b.coldWhite);
    mix.warmWhite = lerp(a.warmWhite, b.warmWhite);
    mix.white = lerp(a.white, b.white);
    // Steps of one temperature skip the division: a zero difference times f is the signed
    // zero (or not-a-number) the scaling would give.
    const double warmth = b.colorTemperature - a.colorTemperature;
    mix.colorTemperature =
        warmth == 0 ? warmth * f + a.colorTemperature : warmth * f * 255 / 100 + a.colorTemperature;
}

inline ColorMix interpolateColorMix(const ColorMix& a, const ColorMix& b, double f) {
    ColorMix mix;  // made with the red types
    interpolateChannels(a, b, f, mix);
    return mix;
}

// Every channel d × (1 − f) + c × f, clamped to 0..255.
ColorMix blendColorMix(const ColorMix& target, const ColorMix& base, double fraction);

// Red, green and blue blended and clamped; the other channels 0, dimmer 255. The base
// may be any record with red, green and blue, the result any with the nine channels.
template <class Base, class Mix>
inline void blendChannelsRGB(const ColorMix& c, const Base& d, double f, Mix& mix) {
    using ColorBlend::blend;
    using ColorBlend::channelClamp;
    mix.red = channelClamp(blend(c.red, d.red, f));
    mix.green = channelClamp(blend(c.green, d.green, f));
    mix.blue = channelClamp(blend(c.blue, d.blue, f));
    mix.white = mix.coldWhite = mix.warmWhite = mix.amber = mix.colorTemperature = 0;
    mix.dimmer = 255;
}

inline ColorMix blendColorMixRGB(const ColorMix& c, const ColorMix& d, double f) {
    ColorMix mix;  // made with the red types
    blendChannelsRGB(c, d, f, mix);
    return mix;
}

}  // namespace Plendra
