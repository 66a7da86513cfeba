#include "Effects/SlotRows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plendra {

namespace {

SlotRows::Lanes processorLanes() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f")) return SlotRows::Lanes::Avx512;
    if (__builtin_cpu_supports("avx2")) return SlotRows::Lanes::Avx2;
#endif
    return SlotRows::Lanes::Plain;
}

const SlotRows::Lanes kProcessorLanes = processorLanes();
std::atomic<SlotRows::Lanes> limited{SlotRows::Lanes::Avx512};

// The ramp's fraction of a saw-tooth level, as the rainbow hands it over.
inline double fraction(float level) {
    const double f = std::fabs(double(level));
    return f > 1 ? 1 : f;
}

using Row = ColorEffect::SlotRow;
using Kind = ColourSlots::Kind;

// Whether a slot starts a cache line: from there two slots' red to white are one whole line.
inline bool startsLine(const ColourSlots::Low* slot) {
    return (reinterpret_cast<uintptr_t>(slot) & 63) == 0;
}

// The slots' other five of one colour: their kind, and the five where they are kept.
inline void putRests(const ColorEffect::ViewColour& c, size_t count, const Row& row) {
    const Kind kind =
        ColourSlots::kindOf(c.coldWhite, c.warmWhite, c.amber, c.colorTemperature, c.dimmer);
    std::memset(row.kind, kind, count);
    if (kind == ColourSlots::kKept)
        std::fill(
            row.rest, row.rest + count,
            ColourSlots::Rest{c.coldWhite, c.warmWhite, c.amber, c.colorTemperature, c.dimmer});
}

inline bool sameColour(const RgbaColor& a, const RgbaColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

#if defined(__x86_64__)

// No contraction into fused multiply-adds, which AVX-512 would allow: the plain forms round
// each product and sum.
#if defined(__clang__)
#define WIDE2 __attribute__((target("avx2")))
#define WIDE512 __attribute__((target("avx512f")))
#else
#define WIDE2 __attribute__((target("avx2"), optimize("fp-contract=off")))
#define WIDE512 __attribute__((target("avx512f"), optimize("fp-contract=off")))
#endif

// The ramp's lanes: max(0, step × f + from) as the pairs make them, the temperature's product
// × 255 / 100 where the ramp scales it, the dimmer in the low lane of its own; red to white
// into the slot, the other five only where they are not all +0 (or +0 with the dimmer 255).
WIDE2 void rampAvx2(const ChannelRamp& ramp, const float* levels, size_t count, Row row) {
    const double* from = ramp.from();
    const double* step = ramp.steps();
    const __m256d from0 = _mm256_loadu_pd(from), from4 = _mm256_loadu_pd(from + 4);
    const __m256d step0 = _mm256_loadu_pd(step), step4 = _mm256_loadu_pd(step + 4);
    const __m128d from8 = _mm_load_sd(from + 8), step8 = _mm_load_sd(step + 8);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d scale = _mm256_set_pd(255, 1, 1, 1), part = _mm256_set_pd(100, 1, 1, 1);
    const bool warm = ramp.warm();
    for (size_t k = 0; k < count; ++k) {
        const double f = fraction(levels[k]);
        const __m256d vf = _mm256_set1_pd(f);
        __m256d high = _mm256_mul_pd(step4, vf);
        if (warm) high = _mm256_blend_pd(high, _mm256_div_pd(_mm256_mul_pd(high, scale), part), 8);
        _mm256_store_pd(&row.low[k].red,
                        _mm256_max_pd(zero, _mm256_add_pd(_mm256_mul_pd(step0, vf), from0)));
        const __m256d rest = _mm256_max_pd(zero, _mm256_add_pd(high, from4));
        const __m128d dimmer =
            _mm_max_sd(_mm_setzero_pd(), _mm_add_sd(_mm_mul_sd(step8, _mm_set_sd(f)), from8));
        const auto d = uint64_t(_mm_cvtsi128_si64(_mm_castpd_si128(dimmer)));
        const bool fourZero =
            _mm256_testz_si256(_mm256_castpd_si256(rest), _mm256_castpd_si256(rest));
        if (fourZero && (d == 0 || d == ColourSlots::kFullDimmerBits)) {
            row.kind[k] = d == 0 ? ColourSlots::kZero : ColourSlots::kFullDimmer;
            continue;
        }
        row.kind[k] = ColourSlots::kKept;
        _mm256_storeu_pd(&row.rest[k].coldWhite, rest);
        _mm_store_sd(&row.rest[k].dimmer, dimmer);
    }
}

WIDE512 void rampAvx512(const ChannelRamp& ramp, const float* levels, size_t count, Row row) {
    const double* from = ramp.from();
    const double* step = ramp.steps();
    const __m512d from0 = _mm512_loadu_pd(from), step0 = _mm512_loadu_pd(step);
    const __m128d from8 = _mm_load_sd(from + 8), step8 = _mm_load_sd(step + 8);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d scale = _mm512_set1_pd(255), part = _mm512_set1_pd(100);
    const bool warm = ramp.warm();
    for (size_t k = 0; k < count; ++k) {
        const double f = fraction(levels[k]);
        __m512d v = _mm512_mul_pd(step0, _mm512_set1_pd(f));
        if (warm) v = _mm512_mask_div_pd(v, 0x80, _mm512_mul_pd(v, scale), part);
        // All lanes taken from the max (a source given: the plain max's undefined one warns).
        const __m512d made = _mm512_mask_max_pd(zero, 0xff, zero, _mm512_add_pd(v, from0));
        _mm256_store_pd(&row.low[k].red, _mm512_maskz_extractf64x4_pd(0xff, made, 0));
        const __m128d dimmer =
            _mm_max_sd(_mm_setzero_pd(), _mm_add_sd(_mm_mul_sd(step8, _mm_set_sd(f)), from8));
        const auto d = uint64_t(_mm_cvtsi128_si64(_mm_castpd_si128(dimmer)));
        const __m512i bits = _mm512_castpd_si512(made);
        if ((_mm512_test_epi64_mask(bits, bits) & 0xf0) == 0 &&
            (d == 0 || d == ColourSlots::kFullDimmerBits)) {
            row.kind[k] = d == 0 ? ColourSlots::kZero : ColourSlots::kFullDimmer;
            continue;
        }
        row.kind[k] = ColourSlots::kKept;
        _mm256_storeu_pd(&row.rest[k].coldWhite, _mm512_maskz_extractf64x4_pd(0xff, made, 1));
        _mm_store_sd(&row.rest[k].dimmer, dimmer);
    }
}

// The blend's red, green and blue in one register: base × (1 − f) + target × f, kept in
// 0..255 and not-a-number made 0; white +0 and the other five of their kind, +0 with the
// dimmer 255.
WIDE2 void blendAvx2(const RgbBlend& blend, const double* factors, size_t count, Row row) {
    const __m256d target = _mm256_loadu_pd(blend.targets());
    const __m256d base = _mm256_loadu_pd(blend.bases());
    const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255);
    const __m256d one = _mm256_set1_pd(1);
    // The fourth lane is white's, +0 whatever the pad's arithmetic gave.
    const __m256d rgb = _mm256_castsi256_pd(_mm256_set_epi64x(0, -1, -1, -1));
    for (size_t k = 0; k < count; ++k) {
        const __m256d vf = _mm256_set1_pd(factors[k]);
        const __m256d rest = _mm256_sub_pd(one, vf);
        const __m256d x = _mm256_add_pd(_mm256_mul_pd(base, rest), _mm256_mul_pd(target, vf));
        const __m256d kept = _mm256_min_pd(top, _mm256_max_pd(zero, x));
        const __m256d ordered = _mm256_and_pd(_mm256_cmp_pd(x, x, _CMP_ORD_Q), rgb);
        _mm256_store_pd(&row.low[k].red, _mm256_and_pd(ordered, kept));
    }
    std::memset(row.kind, ColourSlots::kFullDimmer, count);
}

// Where each of eight slots' four lines of red to white take their lanes from (the slots' red,
// green and blue in registers of eight cells): lane t of line j is channel t % 4 of slot
// 2j + t / 4, white +0.
struct SlotLines {
    long long redGreen[4][8] = {}, blue[4][8] = {};
    unsigned char fromRedGreen[4] = {}, fromBlue[4] = {};
    constexpr SlotLines() {
        for (int j = 0; j < 4; ++j)
            for (int t = 0; t < 8; ++t) {
                const int slot = 2 * j + t / 4, channel = t % 4;
                const auto bit = static_cast<unsigned char>(1u << t);
                redGreen[j][t] = channel == 1 ? 8 + slot : slot;
                blue[j][t] = slot;
                if (channel < 2) fromRedGreen[j] |= bit;
                if (channel == 2) fromBlue[j] |= bit;
            }
    }
};
constexpr SlotLines kSlotLines;

// A channel of eight cells as blendAvx2() makes each: base × rest + target × f, kept in 0..255
// in the same operand order, not-a-number made +0.
WIDE512 inline __m512d blendLanes(__m512d base, __m512d target, __m512d rest, __m512d f) {
    const __m512d zero = _mm512_setzero_pd(), top = _mm512_set1_pd(255);
    const __m512d x = _mm512_add_pd(_mm512_mul_pd(base, rest), _mm512_mul_pd(target, f));
    const __m512d kept =
        _mm512_mask_min_pd(zero, 0xff, top, _mm512_mask_max_pd(zero, 0xff, zero, x));
    return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(x, x, _CMP_ORD_Q), kept);
}

// blendAvx2() eight cells at a time from a slot on a line's start: each channel's lanes a
// cell, the same operations on each, then laid out as the slots' four lines, each stored whole.
WIDE512 void blendAvx512(const RgbBlend& blend, const double* factors, size_t count, Row row) {
    size_t k = 0;
    while (k < count && !startsLine(row.low + k)) ++k;
    blendAvx2(blend, factors, k, row);
    const double* target = blend.targets();
    const double* base = blend.bases();
    const __m512d one = _mm512_set1_pd(1);
    const __m512d baseRed = _mm512_set1_pd(base[0]), targetRed = _mm512_set1_pd(target[0]);
    const __m512d baseGreen = _mm512_set1_pd(base[1]), targetGreen = _mm512_set1_pd(target[1]);
    const __m512d baseBlue = _mm512_set1_pd(base[2]), targetBlue = _mm512_set1_pd(target[2]);
    const size_t from = k;
    for (; k + 8 <= count; k += 8) {
        const __m512d vf = _mm512_loadu_pd(factors + k);
        const __m512d rest = _mm512_sub_pd(one, vf);
        const __m512d red = blendLanes(baseRed, targetRed, rest, vf);
        const __m512d green = blendLanes(baseGreen, targetGreen, rest, vf);
        const __m512d blue = blendLanes(baseBlue, targetBlue, rest, vf);
        double* out = &row.low[k].red;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m512i redGreen = _mm512_loadu_si512(kSlotLines.redGreen[j]);
            const __m512i fromBlue = _mm512_loadu_si512(kSlotLines.blue[j]);
            __m512d line =
                _mm512_maskz_permutex2var_pd(kSlotLines.fromRedGreen[j], red, redGreen, green);
            line = _mm512_mask_permutexvar_pd(line, kSlotLines.fromBlue[j], fromBlue, blue);
            _mm512_store_pd(out + 8 * j, line);
        }
    }
    std::memset(row.kind + from, ColourSlots::kFullDimmer, k - from);
    blendAvx2(blend, factors + k, count - k, row + k);
}

// Each slot given the colour's bits: its red to white in one store (two slots a store with
// AVX-512), the other five only where the colour keeps them.
WIDE2 void stampAvx2(const ColorEffect::ViewColour& colour, size_t count, Row row) {
    const __m256d low = _mm256_loadu_pd(&colour.red);
    for (size_t k = 0; k < count; ++k) _mm256_store_pd(&row.low[k].red, low);
    putRests(colour, count, row);
}

WIDE512 void stampAvx512(const ColorEffect::ViewColour& colour, size_t count, Row row) {
    const __m256d low = _mm256_loadu_pd(&colour.red);
    const __m512d twice = _mm512_maskz_broadcast_f64x4(0xff, low);
    size_t k = 0;
    for (; k < count && !startsLine(row.low + k); ++k) _mm256_store_pd(&row.low[k].red, low);
    for (; k + 2 <= count; k += 2) _mm512_store_pd(&row.low[k].red, twice);
    for (; k < count; ++k) _mm256_store_pd(&row.low[k].red, low);
    putRests(colour, count, row);
}

// endOfColour() two cells at a time, a cell a register.
WIDE2 size_t endAvx2(const RgbaColor* cells, size_t count, const RgbaColor& colour) {
    const __m256d c = _mm256_loadu_pd(&colour.red);
    size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        const auto low = unsigned(
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(&cells[k].red), c, _CMP_EQ_OQ)));
        const auto high = unsigned(
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(&cells[k + 1].red), c, _CMP_EQ_OQ)));
        const unsigned apart = ~(low | high << 4) & 0x77u;
        if (apart != 0) return k + size_t(__builtin_ctz(apart)) / 4;
    }
    for (; k < count; ++k)
        if (!sameColour(cells[k], colour)) return k;
    return count;
}

WIDE512 size_t endAvx512(const RgbaColor* cells, size_t count, const RgbaColor& colour) {
    // Two cells a register, the colour's four channels twice; alpha's lanes not asked.
    const __m512d twice = _mm512_maskz_broadcast_f64x4(0xff, _mm256_loadu_pd(&colour.red));
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const unsigned low = _mm512_cmp_pd_mask(_mm512_loadu_pd(&cells[k].red), twice, _CMP_EQ_OQ);
        const unsigned high =
            _mm512_cmp_pd_mask(_mm512_loadu_pd(&cells[k + 2].red), twice, _CMP_EQ_OQ);
        const unsigned apart = ~(low | high << 8) & 0x7777u;
        if (apart != 0) return k + size_t(__builtin_ctz(apart)) / 4;
    }
    for (; k < count; ++k)
        if (!sameColour(cells[k], colour)) return k;
    return count;
}

// exactRemainders() eight at a time, the quotients' whole parts into `whole` (the conversions
// given sources: the plain ones' undefined sources warn).
WIDE512 inline __m512d remainders(__m512d x, __m512d d, __m256i& whole) {
    const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1);
    whole = _mm512_mask_cvttpd_epi32(_mm256_setzero_si256(), 0xff, _mm512_div_pd(x, d));
    const __m512d q = _mm512_mask_cvtepi32_pd(zero, 0xff, whole);
    const __m512d r = _mm512_sub_pd(x, _mm512_mul_pd(q, d));
    const __m512d below = _mm512_sub_pd(x, _mm512_mul_pd(_mm512_sub_pd(q, one), d));
    const __m512d above = _mm512_sub_pd(x, _mm512_mul_pd(_mm512_add_pd(q, one), d));
    const __m512d kept = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, d, _CMP_GE_OS), r, above);
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, zero, _CMP_LT_OS), kept, below);
}

WIDE512 size_t placesAvx512(size_t i, size_t count, const double* random, double even, double shift,
                            double start, double period, double* places) {
    const __m512d vShift = _mm512_set1_pd(shift), vStart = _mm512_set1_pd(start);
    const __m512d whole = _mm512_set1_pd(period), vEven = _mm512_set1_pd(even);
    const __m512d most = _mm512_set1_pd(period * 268435456.0);
    const __m512d lanes = _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0);
    for (; i + 8 <= count; i += 8) {
        const __m512d c = random ? _mm512_loadu_pd(random + i) : vEven;
        const __m512d at = _mm512_add_pd(_mm512_set1_pd(double(i)), lanes);
        const __m512d g = _mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(at, vShift), c), vStart);
        const __mmask8 over = _mm512_cmp_pd_mask(g, whole, _CMP_GT_OS);
        if (over == 0) {
            _mm512_storeu_pd(places + i, g);
            continue;
        }
        if ((_mm512_cmp_pd_mask(g, most, _CMP_LT_OS) & over) != over) break;
        __m256i cut;
        _mm512_storeu_pd(places + i, _mm512_mask_blend_pd(over, g, remainders(g, whole, cut)));
    }
    return i;
}

WIDE512 size_t weightsAvx512(int32_t first, size_t count, bool back, double half, double shift,
                             double m, double v, double* weights) {
    const __m512d vHalf = _mm512_set1_pd(half), vShift = _mm512_set1_pd(shift);
    const __m512d vm = _mm512_set1_pd(m), vv = _mm512_set1_pd(v);
    const __m512d one = _mm512_set1_pd(1), zero = _mm512_setzero_pd();
    const __m512i sign = _mm512_set1_epi64(INT64_MIN);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i at = _mm256_add_epi32(_mm256_set1_epi32(first + int32_t(k)), lanes);
        // The masked forms take no undefined source, which GCC 12 at -O1 reads as uninitialised.
        __m512d s = _mm512_maskz_cvtepi32_pd(0xff, at);
        // Negated by its sign bit, as a zero's sign counts below.
        if (back) s = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(s), sign));
        __m512d u =
            _mm512_div_pd(_mm512_add_pd(_mm512_sub_pd(vHalf, _mm512_mul_pd(s, vShift)), vm), vHalf);
        const __m512d apart = _mm512_castsi512_pd(
            _mm512_maskz_andnot_epi64(0xff, sign, _mm512_castpd_si512(_mm512_sub_pd(one, u))));
        u = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(u, one, _CMP_GT_OQ), u,
                                 _mm512_sub_pd(one, apart));
        u = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(u, u, _CMP_UNORD_Q), u, one);
        const __m512d w = _mm512_mul_pd(_mm512_sub_pd(one, u), vv);
        _mm512_storeu_pd(weights + k,
                         _mm512_mask_blend_pd(_mm512_cmp_pd_mask(w, w, _CMP_UNORD_Q), w, zero));
    }
    return k;
}

WIDE512 void sharesAvx512(double* places, size_t count, double period) {
    const __m512d whole = _mm512_set1_pd(period);
    size_t k = 0;
    for (; k + 8 <= count; k += 8)
        _mm512_storeu_pd(places + k, _mm512_div_pd(_mm512_loadu_pd(places + k), whole));
    for (; k < count; ++k) places[k] = places[k] / period;
}

WIDE512 size_t sawAvx512(size_t k, size_t count, const float* phases, float d, double since,
                         double period, double fade, float* levels, int* loops, int& loop) {
    const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1);
    const __m512d vSince = _mm512_set1_pd(since), vPeriod = _mm512_set1_pd(period);
    const __m512d vFade = _mm512_set1_pd(fade), most = _mm512_set1_pd(period * 268435456.0);
    const __m256 vd = _mm256_set1_ps(d);
    for (; k + 8 <= count; k += 8) {
        const __m256 p = _mm256_mul_ps(_mm256_loadu_ps(phases + k), vd);
        const __m512d x = _mm512_add_pd(_mm512_mask_cvtps_pd(zero, 0xff, p), vSince);
        const __mmask8 near =
            _mm512_cmp_pd_mask(x, zero, _CMP_GT_OS) & _mm512_cmp_pd_mask(x, most, _CMP_LT_OS);
        if (near != 0xff) break;
        __m256i whole;
        const __m512d r = remainders(x, vPeriod, whole);
        const __m512d level = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, vFade, _CMP_GE_OS),
                                                   _mm512_div_pd(r, vFade), one);
        _mm256_storeu_ps(levels + k, _mm512_mask_cvtpd_ps(_mm256_setzero_ps(), 0xff, level));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(loops + k), whole);
        loop = loops[k + 7];
    }
    return k;
}

#endif

}  // namespace

size_t SlotRows::sawTooth(size_t first, size_t count, const float* phases, float d, double since,
                          double period, double fade, float* levels, int* loops, int& loop) {
#if defined(__x86_64__)
    if (widest() == Lanes::Avx512)
        return sawAvx512(first, count, phases, d, since, period, fade, levels, loops, loop);
#endif
    (void)count, (void)phases, (void)d, (void)since, (void)period, (void)fade, (void)levels;
    (void)loops, (void)loop;
    return first;
}

size_t SlotRows::curvePlaces(size_t first, size_t count, const double* random, double even,
                             double shift, double start, double period, double* places) {
#if defined(__x86_64__)
    // The short way asks for a period that is a float's value, as exactRemainder() does.
    if (widest() == Lanes::Avx512 && period > 0 && period < 3.0e38 &&
        double(float(period)) == period)
        return placesAvx512(first, count, random, even, shift, start, period, places);
#endif
    (void)count, (void)random, (void)even, (void)shift, (void)start, (void)period, (void)places;
    return first;
}

size_t SlotRows::chaserWeights(int64_t first, size_t count, bool back, double half, double shift,
                               double m, double v, double* weights) {
#if defined(__x86_64__)
    // Each cell's place an int, as the lanes convert them.
    if (widest() == Lanes::Avx512 && first >= INT32_MIN && count <= size_t(INT32_MAX) &&
        first <= int64_t(INT32_MAX) - int64_t(count))
        return weightsAvx512(int32_t(first), count, back, half, shift, m, v, weights);
#endif
    (void)first, (void)count, (void)back, (void)half, (void)shift, (void)m, (void)v;
    (void)weights;
    return 0;
}

void SlotRows::shares(double* places, size_t count, double period) {
#if defined(__x86_64__)
    if (widest() == Lanes::Avx512) return sharesAvx512(places, count, period);
#endif
    for (size_t k = 0; k < count; ++k) places[k] = places[k] / period;
}

#if defined(__x86_64__)
namespace {

// Runs the widest form the processor allows; false where that is the plain one.
template <class Wide512, class Wide2>
bool byWidth(Wide512&& wide512, Wide2&& wide2) {
    switch (SlotRows::widest()) {
        case SlotRows::Lanes::Avx512:
            wide512();
            return true;
        case SlotRows::Lanes::Avx2:
            wide2();
            return true;
        case SlotRows::Lanes::Plain:
            break;
    }
    return false;
}

}  // namespace
#endif

SlotRows::Lanes SlotRows::widest() {
    const Lanes limit = limited.load(std::memory_order_relaxed);
    return limit < kProcessorLanes ? limit : kProcessorLanes;
}

SlotRows::Lanes SlotRows::limit(Lanes widest) {
    return limited.exchange(widest, std::memory_order_relaxed);
}

void SlotRows::ramp(const ChannelRamp& ramp, const float* levels, size_t count,
                    ColorEffect::SlotRow row) {
#if defined(__x86_64__)
    if (byWidth([&] { rampAvx512(ramp, levels, count, row); },
                [&] { rampAvx2(ramp, levels, count, row); }))
        return;
#endif
    for (size_t k = 0; k < count; ++k) ramp.at(std::fabs(double(levels[k])), row[k]);
}

void SlotRows::blend(const RgbBlend& blend, const double* factors, size_t count,
                     ColorEffect::SlotRow row) {
#if defined(__x86_64__)
    if (byWidth([&] { blendAvx512(blend, factors, count, row); },
                [&] { blendAvx2(blend, factors, count, row); }))
        return;
#endif
    for (size_t k = 0; k < count; ++k) blend.at(factors[k], row[k]);
}

void SlotRows::stamp(const ColorEffect::ViewColour& colour, size_t count,
                     ColorEffect::SlotRow row) {
#if defined(__x86_64__)
    if (byWidth([&] { stampAvx512(colour, count, row); }, [&] { stampAvx2(colour, count, row); }))
        return;
#endif
    for (size_t k = 0; k < count; ++k) row[k].put(colour);
}

size_t SlotRows::endOfColour(const RgbaColor* cells, size_t count, const RgbaColor& colour) {
#if defined(__x86_64__)
    size_t end = count;
    if (byWidth([&] { end = endAvx512(cells, count, colour); },
                [&] { end = endAvx2(cells, count, colour); }))
        return end;
#endif
    size_t k = 0;
    while (k < count && sameColour(cells[k], colour)) ++k;
    return k;
}

}  // namespace Plendra
