#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorEffect.h"

namespace Plendra {

// A colour held in registers and stored whole into each slot it is given: copied as a
// record, it was put together on the stack a cell, each wide load waiting on narrow stores.
class ColourStamp {
public:
    explicit ColourStamp(const ColorEffect::ViewColour& colour) : m_colour(colour) {
#if defined(__SSE2__)
        for (int k = 0; k < 4; ++k) m_pairs[k] = _mm_loadu_pd(&colour.red + 2 * k);
#endif
    }
    void to(ColorEffect::ViewColour& slot) const {
#if defined(__SSE2__)
        for (int k = 0; k < 4; ++k) _mm_storeu_pd(&slot.red + 2 * k, m_pairs[k]);
        slot.dimmer = m_colour.dimmer;
#else
        slot = m_colour;
#endif
    }

private:
    ColorEffect::ViewColour m_colour;
#if defined(__SSE2__)
    __m128d m_pairs[4];
#endif
};

}  // namespace Plendra
