#pragma once

#include <cstdint>
#include <limits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Ground/RgbaColor.h"

namespace Plendra {

#if defined(__x86_64__)
// FixtureCellLayer::opaquePixelOf on the four parts at once, to the bit: a frame of new colours
// otherwise spends more on them than on writing the cells. Only for code built for AVX2.
__attribute__((always_inline, target("avx2"))) inline uint32_t opaquePixelAvx2(const RgbaColor& c) {
    static_assert(sizeof(RgbaColor) == 4 * sizeof(double));
    const __m256d v = _mm256_loadu_pd(&c.red);
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    // clampedPart: below 0 is 0, above 1 is 1 (-0 kept), not finite 0.
    const __m256d finite =
        _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), v),
                      _mm256_set1_pd(std::numeric_limits<double>::infinity()), _CMP_LT_OQ);
    __m256d part = _mm256_blendv_pd(v, zero, _mm256_cmp_pd(v, zero, _CMP_LT_OQ));
    part = _mm256_and_pd(_mm256_blendv_pd(part, one, _mm256_cmp_pd(one, part, _CMP_LT_OQ)), finite);
    // partByte: qRound of the float times 65535 (half away from zero, then cut), then 8 bits.
    const __m128 f = _mm_mul_ps(_mm256_cvtpd_ps(part), _mm_set1_ps(65535.0f));
    const __m128 half = _mm_or_ps(_mm_and_ps(f, _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
    const __m128i wide = _mm_add_epi32(_mm_cvttps_epi32(_mm_add_ps(f, half)), _mm_set1_epi32(0x80));
    const __m128i bytes = _mm_srli_epi32(_mm_sub_epi32(wide, _mm_srli_epi32(wide, 8)), 8);
    // Blue, green, red, alpha from the parts' low bytes.
    const auto pixel = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(
        bytes, _mm_setr_epi8(8, 4, 0, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))));
    return pixel >> 24 == 255 ? pixel : 0;
}
#endif

}  // namespace Plendra
