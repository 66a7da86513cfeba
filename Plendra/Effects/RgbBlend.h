#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorInterpolation.h"
#include "Effects/ColourSlots.h"

namespace Plendra {

// blendChannelsRGB() of one colour over one base at a cell's fraction, the two colours' red,
// green and blue loaded once and each cell's three channels made two at a time, the same
// operations on each: what a layer blending two fixed steps gives every cell.
class RgbBlend {
public:
    // The colours outlive the blend: a pass's steps.
    RgbBlend(const ColorMix& target, const ColorMix& base)
        : m_target(&target),
          m_base(&base),
          m_targets{target.red, target.green, target.blue, 0},
          m_bases{base.red, base.green, base.blue, 0} {}

    template <class Mix>
    void at(double f, Mix& mix) const {
#if defined(__SSE2__)
        const __m128d vf = _mm_set1_pd(f), rest = _mm_set1_pd(1 - f);
        const __m128d top = _mm_set1_pd(255), zero = _mm_setzero_pd();
        const auto made = [&](__m128d target, __m128d base) {
            const __m128d x = _mm_add_pd(_mm_mul_pd(base, rest), _mm_mul_pd(target, vf));
            return _mm_and_pd(_mm_cmpord_pd(x, x), _mm_min_pd(top, _mm_max_pd(zero, x)));
        };
        const __m128d redGreen = made(_mm_loadu_pd(m_targets), _mm_loadu_pd(m_bases));
        const __m128d blue = made(_mm_loadu_pd(m_targets + 2), _mm_loadu_pd(m_bases + 2));
        _mm_storel_pd(&mix.red, redGreen);
        _mm_storeh_pd(&mix.green, redGreen);
        _mm_storel_pd(&mix.blue, blue);
        mix.white = mix.coldWhite = mix.warmWhite = mix.amber = mix.colorTemperature = 0;
        mix.dimmer = 255;
#else
        blendChannelsRGB(*m_target, *m_base, f, mix);
#endif
    }

    // at() into a layer's colour slot.
    void at(double f, ColourSlots::Slot slot) const {
        ColourSlots::Colour colour;
        at(f, colour);
        slot.put(colour);
    }

    // Red, green, blue and a zero of each colour, as the row forms read them (SlotRows).
    const double* targets() const { return m_targets; }
    const double* bases() const { return m_bases; }

private:
    const ColorMix* m_target;
    const ColorMix* m_base;
    // Red, green, blue and a fourth for the last pair.
    double m_targets[4];
    double m_bases[4];
};

}  // namespace Plendra
