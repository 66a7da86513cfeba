#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorInterpolation.h"
#include "Effects/ColourSlots.h"

namespace Plendra {

// The nine channels from one colour step to the next at a fraction, as interpolateChannels()
// makes them, each below 0 then made 0: the pair's differences worked out once, then a cell's
// channels two at a time, the same operations on each.
class ChannelRamp {
public:
    // The steps outlive the ramp: a pass's colours.
    ChannelRamp(const ColorMix& a, const ColorMix& b) : m_a(&a), m_b(&b) {
        const double from[kLanes] = {a.red,       a.green,
                                     a.blue,      a.white,
                                     a.coldWhite, a.warmWhite,
                                     a.amber,     a.colorTemperature,
                                     a.dimmer,    0};
        const double to[kLanes] = {b.red,       b.green,
                                   b.blue,      b.white,
                                   b.coldWhite, b.warmWhite,
                                   b.amber,     b.colorTemperature,
                                   b.dimmer,    0};
        for (int k = 0; k < kLanes; ++k) {
            m_from[k] = from[k];
            m_step[k] = to[k] - from[k];
        }
        // A temperature difference scales from percent to 0..255; none skips the scaling.
        m_warm = m_step[kWarmth] != 0;
    }

    template <class Mix>
    void at(double f, Mix& mix) const {
        if (f < 0) f = 0;
        if (f > 1) f = 1;
#if defined(__SSE2__)
        const __m128d vf = _mm_set1_pd(f), zero = _mm_setzero_pd();
        const auto lane = [&](int k) { return _mm_mul_pd(_mm_loadu_pd(m_step + k), vf); };
        const auto put = [&](__m128d v, int k, double& low, double& high) {
            v = _mm_max_pd(zero, _mm_add_pd(v, _mm_loadu_pd(m_from + k)));
            _mm_storel_pd(&low, v);
            _mm_storeh_pd(&high, v);
        };
        put(lane(0), 0, mix.red, mix.green);
        put(lane(2), 2, mix.blue, mix.white);
        put(lane(4), 4, mix.coldWhite, mix.warmWhite);
        __m128d warm = lane(6);
        if (m_warm) warm = _mm_div_pd(_mm_mul_pd(warm, _mm_set_pd(255, 1)), _mm_set_pd(100, 1));
        put(warm, 6, mix.amber, mix.colorTemperature);
        double pad = 0;
        put(lane(8), 8, mix.dimmer, pad);
#else
        interpolateChannels(*m_a, *m_b, f, mix);
        clampNegativeChannels(mix);
#endif
    }

    // at() into a layer's colour slot.
    void at(double f, ColourSlots::Slot slot) const {
        ColourSlots::Colour colour;
        at(f, colour);
        slot.put(colour);
    }

    // The first step's channels, the differences to the next and whether the temperature's
    // is scaled, as the row forms read them (SlotRows).
    const double* from() const { return m_from; }
    const double* steps() const { return m_step; }
    bool warm() const { return m_warm; }

private:
    // The nine channels in ColorMix's order and a tenth for the last pair.
    static constexpr int kLanes = 10, kWarmth = 7;
    const ColorMix* m_a;
    const ColorMix* m_b;
    double m_from[kLanes];
    double m_step[kLanes];
    bool m_warm = false;
};

}  // namespace Plendra
