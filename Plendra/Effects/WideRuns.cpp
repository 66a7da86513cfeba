#include "Effects/WideRuns.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plendra {

namespace {

#if defined(__x86_64__)
const bool kProcessorHasAvx2 = __builtin_cpu_supports("avx2");
#else
const bool kProcessorHasAvx2 = false;
#endif

std::atomic<bool> wanted{true};

}  // namespace

bool WideRuns::inUse() { return kProcessorHasAvx2 && wanted.load(std::memory_order_relaxed); }

bool WideRuns::use(bool on) { return wanted.exchange(on, std::memory_order_relaxed); }

#if defined(__x86_64__)

namespace {

#define WIDE __attribute__((target("avx2")))

// Finite and within 1e9, where the plain form's channel is the value itself.
WIDE inline __m256d within(__m256d v) {
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    return _mm256_cmp_pd(_mm256_and_pd(v, magnitude), _mm256_set1_pd(1e9), _CMP_LE_OS);
}

// The whole part of values from 0 up to below 2^31 (others are left out by `ok`).
WIDE inline __m256d whole(__m256d v, __m256d ok) {
    return _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(_mm256_and_pd(v, ok)));
}

// One channel's screen share of four values, as the pairs cut it; `ok` and `negative` gather
// the lanes that take the long way.
WIDE inline __m256d share(__m256d part, __m256d& ok, int& negative) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d top = _mm256_set1_pd(255);
    const __m256d apart = _mm256_set1_pd(1e-6);
    ok = _mm256_and_pd(ok, within(part));
    const __m256d value = _mm256_min_pd(_mm256_add_pd(part, zero), top);
    const __m256d cut = whole(value, _mm256_cmp_pd(value, zero, _CMP_GE_OS));
    const __m256d kept = _mm256_cmp_pd(value, cut, _CMP_EQ_OQ);
    const __m256d away =
        _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(value, cut), apart, _CMP_GT_OS),
                      _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(cut, _mm256_set1_pd(1)), value),
                                    apart, _CMP_GT_OS));
    const __m256d taken = _mm256_or_pd(away, kept);
    __m256d divided = zero;
    if (_mm256_movemask_pd(taken) != 15) {
        const __m256d scaled = _mm256_mul_pd(_mm256_div_pd(value, top), top);
        const __m256d fits = _mm256_cmp_pd(scaled, _mm256_set1_pd(2147483648.0), _CMP_LT_OS);
        divided = whole(scaled, fits);
        ok = _mm256_and_pd(ok, _mm256_or_pd(taken, fits));
        negative |= _mm256_movemask_pd(_mm256_andnot_pd(taken, scaled));
    }
    return _mm256_div_pd(_mm256_blendv_pd(divided, cut, taken), top);
}

// Two cells at a time share each layer's weight and step; four spill their sums.
constexpr size_t kGroup = 2;

using ViewColour = ColorEffect::ViewColour;

// A layer's colours of cells side by side, where they are read: each one's red to white and
// its other five.
struct PointerRow {
    const ColourSlots::Read* at;
    const double* low(size_t i) const { return at[i].low; }
    const double* rest(size_t i) const { return at[i].rest; }
};
struct Pointers {
    const ColourSlots::Read* from;
    size_t stride;
};
inline PointerRow rowOf(const Pointers& from, size_t p, size_t first) {
    return {from.from + p * from.stride + first};
}

// The same from the layer's slots by their reds' places.
struct PlaceRow {
    const ColourSlots::Base& base;
    const uint32_t* at;
    const double* low(size_t i) const { return base.lowAt(at[i]); }
    const double* rest(size_t i) const { return base.restOf(at[i] / 4); }
};
inline PlaceRow rowOf(const WideRuns::Places& from, size_t p, size_t first) {
    return {from.bases[p], from.at + p * from.stride + first};
}

// The sums of `N` neighbouring cells from `first`, over the layers at once: each layer's weight
// and step are shared by them.
template <size_t N, class From>
WIDE inline void sumGroup(const From& from, const double* weights, size_t parts, size_t first,
                          ColorEffect::ViewColour* sums) {
    // Red to white, cold white to the temperature, and the dimmer alone.
    __m256d low[N], high[N];
    double dimmer[N];
    for (size_t i = 0; i < N; ++i) {
        low[i] = high[i] = _mm256_setzero_pd();
        dimmer[i] = 0;
    }
    for (size_t p = 0; p < parts; ++p) {
        const auto row = rowOf(from, p, first);
        const __m256d w = _mm256_broadcast_sd(weights + p);
        for (size_t i = 0; i < N; ++i) {
            const double* r = row.rest(i);
            low[i] = _mm256_add_pd(low[i], _mm256_mul_pd(_mm256_loadu_pd(row.low(i)), w));
            high[i] = _mm256_add_pd(high[i], _mm256_mul_pd(_mm256_loadu_pd(r), w));
            dimmer[i] += r[4] * weights[p];
        }
    }
    for (size_t i = 0; i < N; ++i) {
        double* sum = &sums[first + i].red;
        _mm256_storeu_pd(sum, low[i]);
        _mm256_storeu_pd(sum + 4, high[i]);
        sum[8] = dimmer[i];
    }
}

// One cell's sumRgbCells() sum.
WIDE inline __m256d rgbSum(const WideRuns::Places& from, const double* weights, size_t parts,
                           size_t k) {
    __m256d low = _mm256_setzero_pd();
    for (size_t p = 0; p < parts; ++p)
        low = _mm256_add_pd(low, _mm256_mul_pd(_mm256_loadu_pd(rowOf(from, p, k).low(0)),
                                               _mm256_broadcast_sd(weights + p)));
    return low;
}

template <class From>
WIDE inline void sumAll(const From& from, const double* weights, size_t parts, size_t count,
                        ColorEffect::ViewColour* sums) {
    size_t k = 0;
    for (; k + kGroup <= count; k += kGroup) sumGroup<kGroup>(from, weights, parts, k, sums);
    for (; k < count; ++k) sumGroup<1>(from, weights, parts, k, sums);
}

}  // namespace

WIDE void WideRuns::sumCells(const ColourSlots::Read* from, size_t stride, const double* weights,
                             size_t parts, size_t count, ColorEffect::ViewColour* sums) {
    sumAll(Pointers{from, stride}, weights, parts, count, sums);
}

WIDE void WideRuns::sumCells(const Places& from, const double* weights, size_t parts, size_t count,
                             ColorEffect::ViewColour* sums) {
    sumAll(from, weights, parts, count, sums);
}

WIDE void WideRuns::sumRgbCells(const Places& from, const double* weights, size_t parts,
                                size_t count, ColorEffect::ViewColour* sums) {
    // sumGroup()'s first register, the same steps in the same order, four cells sharing each
    // layer's weight and step.
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        __m256d low[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(),
                          _mm256_setzero_pd()};
        for (size_t p = 0; p < parts; ++p) {
            const auto row = rowOf(from, p, k);
            const __m256d w = _mm256_broadcast_sd(weights + p);
            for (size_t i = 0; i < 4; ++i)
                low[i] = _mm256_add_pd(low[i], _mm256_mul_pd(_mm256_loadu_pd(row.low(i)), w));
        }
        for (size_t i = 0; i < 4; ++i) _mm256_storeu_pd(&sums[k + i].red, low[i]);
    }
    for (; k < count; ++k) _mm256_storeu_pd(&sums[k].red, rgbSum(from, weights, parts, k));
}

namespace {

// Four cells' first four channels turned into their red, green and blue.
WIDE inline void transposed(const __m256d rows[4], __m256d& red, __m256d& green, __m256d& blue) {
    const __m256d lowA = _mm256_unpacklo_pd(rows[0], rows[1]);
    const __m256d highA = _mm256_unpackhi_pd(rows[0], rows[1]);
    const __m256d lowB = _mm256_unpacklo_pd(rows[2], rows[3]);
    const __m256d highB = _mm256_unpackhi_pd(rows[2], rows[3]);
    red = _mm256_permute2f128_pd(lowA, lowB, 0x20);
    green = _mm256_permute2f128_pd(highA, highB, 0x20);
    blue = _mm256_permute2f128_pd(lowA, lowB, 0x31);
}

// Whether four rows repeat the one before them in red, green and blue.
WIDE inline bool repeatBefore(__m256d before, const __m256d rows[4]) {
    __m256i same = _mm256_cmpeq_epi64(_mm256_castpd_si256(before), _mm256_castpd_si256(rows[0]));
    for (int i = 1; i < 4; ++i)
        same = _mm256_and_si256(same, _mm256_cmpeq_epi64(_mm256_castpd_si256(rows[i - 1]),
                                                         _mm256_castpd_si256(rows[i])));
    return (_mm256_movemask_pd(_mm256_castsi256_pd(same)) & 7) == 7;
}

// The screen colours of four cells' red, green and blue, as the pairs make them.
WIDE inline void shownOfFour(__m256d redIn, __m256d greenIn, __m256d blueIn, RgbaColor* shown,
                             bool* made) {
    __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int negative = 0;
    const __m256d red = share(redIn, ok, negative);
    const __m256d green = share(greenIn, ok, negative);
    const __m256d blue = share(blueIn, ok, negative);
    // Back to a colour a cell, alpha 1.
    const __m256d one = _mm256_set1_pd(1);
    const __m256d redGreenA = _mm256_unpacklo_pd(red, green);
    const __m256d redGreenB = _mm256_unpackhi_pd(red, green);
    const __m256d blueOneA = _mm256_unpacklo_pd(blue, one);
    const __m256d blueOneB = _mm256_unpackhi_pd(blue, one);
    double* to = &shown->red;
    _mm256_storeu_pd(to, _mm256_permute2f128_pd(redGreenA, blueOneA, 0x20));
    _mm256_storeu_pd(to + 4, _mm256_permute2f128_pd(redGreenB, blueOneB, 0x20));
    _mm256_storeu_pd(to + 8, _mm256_permute2f128_pd(redGreenA, blueOneA, 0x31));
    _mm256_storeu_pd(to + 12, _mm256_permute2f128_pd(redGreenB, blueOneB, 0x31));
    const int lanes = _mm256_movemask_pd(ok) & ~negative;
    for (int i = 0; i < 4; ++i) made[i] = (lanes >> i) & 1;
}

// channelBytes() of four cells' red, green and blue: the same max and min in the same operand
// order, truncated, then laid out three a cell.
WIDE inline void bytesOfFour(__m256d red, __m256d green, __m256d blue, int16_t* out) {
    const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255);
    const __m128i r = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(red, zero), top));
    const __m128i g = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(green, zero), top));
    const __m128i b = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(blue, zero), top));
    // Each within 0 to 255: the packs keep them as they are.
    const __m128i rg = _mm_packs_epi32(r, g);
    const __m128i bb = _mm_packs_epi32(b, b);
    const __m128i low = _mm_or_si128(
        _mm_shuffle_epi8(rg, _mm_setr_epi8(0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13)),
        _mm_shuffle_epi8(
            bb, _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1)));
    const __m128i high = _mm_or_si128(
        _mm_shuffle_epi8(
            rg, _mm_setr_epi8(-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(
            bb, _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8), high);
}

}  // namespace

WIDE size_t WideRuns::rgbQuads(const double* colours, size_t count, RgbaColor* shown, bool* made) {
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        // Each colour's first four channels, turned into red, green and blue of the four.
        const double* at = colours + k * 9;
        const __m256d rows[4] = {_mm256_loadu_pd(at), _mm256_loadu_pd(at + 9),
                                 _mm256_loadu_pd(at + 18), _mm256_loadu_pd(at + 27)};
        // Four that repeat the one before in red, green and blue take its result.
        if (k > 0 && repeatBefore(_mm256_loadu_pd(at - 9), rows)) {
            for (int i = 0; i < 4; ++i) {
                shown[k + i] = shown[k - 1];
                made[k + i] = made[k - 1];
            }
            continue;
        }
        __m256d red, green, blue;
        transposed(rows, red, green, blue);
        shownOfFour(red, green, blue, shown + k, made + k);
    }
    return k;
}

WIDE void WideRuns::rgbRun(const Places& from, const double* weights, size_t parts, size_t count,
                           RgbaColor* shown, bool* made, int16_t* bytes) {
    __m256d before = _mm256_setzero_pd();
    for (size_t k = 0; k < count; k += 4) {
        // sumRgbCells()'s steps, four cells sharing each layer's weight and step; past the
        // run's end the last cell again, its results left unstored.
        const size_t n = std::min<size_t>(4, count - k);
        __m256d rows[4];
        if (n == 4) {
            rows[0] = rows[1] = rows[2] = rows[3] = _mm256_setzero_pd();
            for (size_t p = 0; p < parts; ++p) {
                const auto row = rowOf(from, p, k);
                const __m256d w = _mm256_broadcast_sd(weights + p);
                for (size_t i = 0; i < 4; ++i)
                    rows[i] = _mm256_add_pd(rows[i], _mm256_mul_pd(_mm256_loadu_pd(row.low(i)), w));
            }
        } else {
            for (size_t i = 0; i < 4; ++i)
                rows[i] = i < n ? rgbSum(from, weights, parts, k + i) : rows[n - 1];
        }
        __m256d red, green, blue;
        transposed(rows, red, green, blue);
        if (n == 4) {
            bytesOfFour(red, green, blue, bytes + 3 * k);
            if (k > 0 && repeatBefore(before, rows)) {
                for (int i = 0; i < 4; ++i) {
                    shown[k + i] = shown[k - 1];
                    made[k + i] = made[k - 1];
                }
            } else {
                shownOfFour(red, green, blue, shown + k, made + k);
            }
            before = rows[3];
            continue;
        }
        int16_t lastBytes[12];
        RgbaColor lastShown[4];
        bool lastMade[4];
        bytesOfFour(red, green, blue, lastBytes);
        shownOfFour(red, green, blue, lastShown, lastMade);
        std::copy(lastBytes, lastBytes + 3 * n, bytes + 3 * k);
        std::copy(lastShown, lastShown + n, shown + k);
        std::copy(lastMade, lastMade + n, made + k);
    }
}

#undef WIDE

#else

void WideRuns::sumCells(const ColourSlots::Read*, size_t, const double*, size_t, size_t,
                        ColorEffect::ViewColour*) {}

void WideRuns::sumCells(const Places&, const double*, size_t, size_t, ColorEffect::ViewColour*) {}

void WideRuns::sumRgbCells(const Places&, const double*, size_t, size_t, ColorEffect::ViewColour*) {
}

size_t WideRuns::rgbQuads(const double*, size_t, RgbaColor*, bool*) { return 0; }

void WideRuns::rgbRun(const Places&, const double*, size_t, size_t, RgbaColor*, bool*, int16_t*) {}

#endif

}  // namespace Plendra
