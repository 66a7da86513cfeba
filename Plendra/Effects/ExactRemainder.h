#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Plendra {

// std::fmod(x, d) for x > 0 and a divisor that is a float's value, without the library's
// loop: the quotient's whole part (below 2^28) times such a divisor is exact in a double, so x
// less that product is the remainder itself, the quotient put right when its division rounded
// across a whole number. Elsewhere the library's.
inline double exactRemainder(double x, double d) {
    constexpr double kMostQuotient = 268435456.0;  // 2^28
    if (x > 0 && d > 0 && d < 3.0e38 && double(float(d)) == d && x < d * kMostQuotient) {
        const double q = std::trunc(x / d);
        const double r = x - q * d;
        if (r < 0) return x - (q - 1) * d;
        if (r >= d) return x - (q + 1) * d;
        return r;
    }
    return std::fmod(x, d);
}

#if defined(__SSE2__)
// Per lane, yes where the mask is set, otherwise no.
inline __m128d selectLanes(__m128d mask, __m128d yes, __m128d no) {
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// exactRemainder() of two values at once where both take its short way (each above 0 and
// below d × 2^28, d a float's value: the caller asks), the same operations on each; the
// quotients' whole parts into `whole`.
inline __m128d exactRemainders(__m128d x, __m128d d, __m128i& whole) {
    const __m128d one = _mm_set1_pd(1), zero = _mm_setzero_pd();
    whole = _mm_cvttpd_epi32(_mm_div_pd(x, d));
    const __m128d q = _mm_cvtepi32_pd(whole);
    const __m128d r = _mm_sub_pd(x, _mm_mul_pd(q, d));
    const __m128d below = _mm_sub_pd(x, _mm_mul_pd(_mm_sub_pd(q, one), d));
    const __m128d above = _mm_sub_pd(x, _mm_mul_pd(_mm_add_pd(q, one), d));
    return selectLanes(_mm_cmplt_pd(r, zero), below, selectLanes(_mm_cmpge_pd(r, d), above, r));
}
#endif

}  // namespace Plendra
