#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ColorEffect.h"

namespace Plendra {

// A colour held in registers, its other five's kind known, and stored whole into each slot it
// is given: copied as a record, it was put together on the stack a cell, each wide load waiting
// on narrow stores.
class ColourStamp {
public:
    explicit ColourStamp(const ColorEffect::ViewColour& colour)
        : m_colour(colour),
          m_kind(ColourSlots::kindOf(colour.coldWhite, colour.warmWhite, colour.amber,
                                     colour.colorTemperature, colour.dimmer)) {
#if defined(__SSE2__)
        for (int k = 0; k < 2; ++k) m_pairs[k] = _mm_loadu_pd(&colour.red + 2 * k);
#endif
    }
    void to(const ColorEffect::Slot& slot) const {
#if defined(__SSE2__)
        for (int k = 0; k < 2; ++k) _mm_store_pd(&slot.low->red + 2 * k, m_pairs[k]);
#else
        *slot.low = {m_colour.red, m_colour.green, m_colour.blue, m_colour.white};
#endif
        *slot.kind = m_kind;
        if (m_kind == ColourSlots::kKept)
            *slot.rest = {m_colour.coldWhite, m_colour.warmWhite, m_colour.amber,
                          m_colour.colorTemperature, m_colour.dimmer};
    }

private:
    ColorEffect::ViewColour m_colour;
    ColourSlots::Kind m_kind;
#if defined(__SSE2__)
    __m128d m_pairs[2];
#endif
};

}  // namespace Plendra
