#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ChannelLetters.h"
#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

// The steps a colour effect's output takes a cell, shared by its full way and its steady runs:
// in line, as a call each would cost more than most of them do.

// How many cells ahead the output asks for what it reads of a cell.
inline constexpr size_t kOutputAhead = 8;

// Two fixtures' letters alike, in two compares rather than a call.
inline bool sameLetters(const ChannelLetters& a, const ChannelLetters& b) {
    static_assert(sizeof(ChannelLetters) == 10, "eight bytes and two");
    uint64_t a8, b8;
    uint16_t a2, b2;
    std::memcpy(&a8, &a, 8);
    std::memcpy(&b8, &b, 8);
    std::memcpy(&a2, reinterpret_cast<const char*>(&a) + 8, 2);
    std::memcpy(&b2, reinterpret_cast<const char*>(&b) + 8, 2);
    return ((a8 ^ b8) | uint64_t(a2 ^ b2)) == 0;
}

// Two colours alike bit for bit (as memcmp() tells), in line.
inline bool sameBits(const RgbaColor& a, const RgbaColor& b) {
    static_assert(sizeof(RgbaColor) == 32, "four doubles");
#if defined(__SSE2__)
    const auto* x = reinterpret_cast<const __m128i*>(&a);
    const auto* y = reinterpret_cast<const __m128i*>(&b);
    const __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(x), _mm_loadu_si128(y));
    const __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(x + 1), _mm_loadu_si128(y + 1));
    return _mm_movemask_epi8(_mm_and_si128(low, high)) == 0xffff;
#else
    uint64_t x[4], y[4];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
#endif
}

// A view already showing the colour is left alone: its lines stay clean for the canvas, which
// reads them on another core.
inline void showOnView(TessaroTouchMoveView& view, const RgbaColor& shown) {
    if (!sameBits(view.effectColor, shown) || !sameBits(view.fixtureFillColor, shown)) {
        view.effectColor = shown;
        view.applyEffectColor();
    }
}

}  // namespace Plendra
