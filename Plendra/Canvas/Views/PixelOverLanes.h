#pragma once

#include <cstdint>

// Source over on vectors of premultiplied pixels of any width, rounded as the raster engine
// rounds, so every lane is the single pixel's FixtureCellLayer::byteMul step. Macros, written
// out in each function that blends: no wide vector may cross a call between code built for the
// wide instructions and code that is not (clang refuses such a call).

namespace Plendra {

// A vector of `Bytes` bytes: pixels, or the 16-bit halves of them.
template <int Bytes>
struct PixelVector {
    typedef uint32_t Pixels __attribute__((vector_size(Bytes)));
    typedef uint16_t Parts __attribute__((vector_size(Bytes)));
};

}  // namespace Plendra

// The two halves of each pixel of d, alpha and green in `ag`, red and blue in `rb`, each times
// its `a` and rounded: the result in each half's high byte.
#define PLENDRA_SCALED_HALVES(Parts, d, a, ag, rb)                  \
    Parts ag = (Parts(d) >> 8) * (a), rb = (Parts(d) & 0xff) * (a); \
    ag += (ag >> 8) + 0x80;                                         \
    rb += (rb >> 8) + 0x80

// Each byte of d times (255 - s's pixel's alpha), plus s, into `out`.
#define PLENDRA_BLEND_LANES(Pixels, Parts, s, d, out)          \
    do {                                                       \
        const Pixels left = 255 - ((s) >> 24);                 \
        const auto a = Parts(left | left << 16);               \
        PLENDRA_SCALED_HALVES(Parts, d, a, ag, rb);            \
        (out) = (s) + (Pixels(ag & 0xff00) | Pixels(rb >> 8)); \
    } while (false)

// As PLENDRA_SCALED_HALVES with the rounding's shift and add done by a high-half multiply
// (`mulhi`, on `Wide` registers): `alphas` holds each pixel's alpha in both bytes of its two
// halves, so its complement is (255 - alpha) * 257, and a part's byte times 256 by that, high
// half, is t + (t >> 8) for t = part * (255 - alpha), exactly.
#define PLENDRA_HIGH_HALVES(Parts, Wide, mulhi, d, alphas, ag, rb)           \
    const Wide left##ag = Wide(~(alphas));                                   \
    const Parts ag = Parts(mulhi(Wide(Parts(d) & 0xff00), left##ag)) + 0x80, \
                rb = Parts(mulhi(Wide(Parts(d) << 8), left##ag)) + 0x80
