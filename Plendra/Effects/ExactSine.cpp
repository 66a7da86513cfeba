/*
 * Fills an array with sines, several lanes at a time where the processor allows, and falls back on
 * std::sin wherever the wide result is in doubt. Each argument is reduced by multiples of π/2 and
 * then of 1/8, and the sine put together from a table and short series as a rounded value and its
 * remainder. The remainder decides: close to the half-way point between two doubles, the argument
 * goes on a pending list that the library works off after the block. The AVX-512 and AVX2 passes
 * take the same steps, so a change to one belongs in the other too.
 */
#include "Effects/ExactSine.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>

#include "Effects/SlotRows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plendra {

namespace {

#if defined(__x86_64__)

// The table's steps: k / 8 for |k| ≤ 6 covers [-π/4, π/4] with |d| ≤ 1/16 left over, and its
// 13 entries a row fit two AVX-512 registers.
constexpr int kSteps = 6;
// Entries 13 to 15 of a row stay zero; the row is filled up so that two loads of eight doubles
// cover it.
constexpr int kRow = 16;

// sin c and cos c at c = k / 8 as double-doubles, at k + kSteps.
struct Table {
    // The AVX-512 pass reads the rows with aligned loads, which fault on an address that is not a
    // multiple of 64.
    alignas(64) double sinHi[kRow];
    alignas(64) double sinLo[kRow];
    alignas(64) double cosHi[kRow];
    alignas(64) double cosLo[kRow];
};

// A number held as the unevaluated sum hi + lo, where lo carries what rounding took from hi.
struct Pair {
    double hi, lo;
};

// The lo part is the exact rounding error of a + b, whichever of the two is larger, so nothing is
// lost.
Pair twoSum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Adds the high parts without loss, then folds the low parts in and splits the total again, so
// that lo stays small beside hi.
Pair plus(Pair a, Pair b) {
    const Pair s = twoSum(a.hi, b.hi);
    const double lo = s.lo + a.lo + b.lo, hi = s.hi + lo;
    return {hi, lo - (hi - s.hi)};
}

// The fused step gives the exact error of a.hi · b, which a separate multiplication and
// subtraction would round away.
Pair times(Pair a, double b) {
    const double p = a.hi * b, e = std::fma(a.hi, b, -p) + a.lo * b, hi = p + e;
    return {hi, e - (hi - p)};
}

// Divides, takes the exact remainder of that quotient by a fused step, and divides the remainder
// as a correction.
Pair over(Pair a, double m) {
    const double q = a.hi / m, r = (std::fma(-q, m, a.hi) + a.lo) / m, hi = q + r;
    return {hi, r - (hi - q)};
}

// sin c or cos c by their series in double-double: |c| ≤ 3/4, so 40 terms end far below the
// last bit.
Pair series(double c, bool cosine) {
    Pair term = cosine ? Pair{1, 0} : Pair{c, 0}, sum = term;
    for (int n = cosine ? 0 : 1, i = 0; i < 40; ++i, n += 2) {
        // Each term comes from the one before: for the sine n starts at 1, so the first divisor is
        // 2 · 3, for the cosine at 0, giving 1 · 2. With c = k / 8 the factor c² = k² / 64 is
        // exact.
        term = over(times(term, -c * c), double((n + 1) * (n + 2)));
        sum = plus(sum, term);
    }
    return sum;
}

// Places 0 to 12 take k = −6 to 6, so c = 3/8 (k = 3) is at place 9.
Table makeTable() {
    Table t{};
    for (int k = -kSteps; k <= kSteps; ++k) {
        const Pair s = series(k / 8.0, false), c = series(k / 8.0, true);
        const int at = k + kSteps;
        t.sinHi[at] = s.hi, t.sinLo[at] = s.lo, t.cosHi[at] = c.hi, t.cosLo[at] = c.lo;
    }
    return t;
}

// Built on the first call and shared afterwards; the language makes that first construction safe
// between threads.
const Table& table() {
    static const Table t = makeTable();
    return t;
}

// Arguments the library is asked for after a block's wide pass, with their places: a call in
// the pass would spill its registers and break its branches' pattern.
constexpr size_t kBlock = 512;
// Only the first `count` entries mean anything, as the passes also write lanes beyond them. The
// arguments themselves are kept beside their places, so they are still there when `out` is the
// same array as `x`.
struct Pending {
    double x[kBlock + 8];
    uint64_t at[kBlock + 8];
    size_t count = 0;
};

// π/2 in three parts, 2/π, and the share of a unit in the last place the exact value must lie
// within to be taken: the library's values were seen up to 0.016 units past the half-way
// point, these steps' own error stays below 0.004.
constexpr double kP1 = 0x1.921fb54442d18p0, kP2 = 0x1.1a62633145c07p-54;
constexpr double kP3 = -0x1.f1976b7ed8fbcp-110, kTwoOverPi = 0x1.45f306dc9c883p-1;
// The room between 0.45 and the half-way point, 0.05 units, covers the 0.016 and 0.004 above
// together. Up to 7 the multiple of π/2 is at most 4, since 7 · 2/π is about 4.46.
constexpr double kWithin = 0.45, kLowest = 0x1p-30, kHighest = 7;
// A small whole number w added to 1.5 · 2^52 lies in the sum's low bits.
constexpr double kWhole = 0x1.8p52;
// Series factors of cos d from d⁴ to d¹⁰; the terms 1 and −d²/2 are handled apart, with their
// rounding errors.
constexpr double kC2 = 1.0 / 24, kC3 = -1.0 / 720, kC4 = 1.0 / 40320, kC5 = -1.0 / 3628800;
// Series factors of sin d from d³ to d¹¹; the term d itself is handled apart.
constexpr double kS1 = -1.0 / 6, kS2 = 1.0 / 120, kS3 = -1.0 / 5040, kS4 = 1.0 / 362880;
constexpr double kS5 = -1.0 / 39916800;
// The first masks a double's exponent bits; subtracting the second lowers that exponent by 52,
// turning 2^e into 2^(e−52), the unit in the last place.
constexpr int64_t kExponent = 0x7ff0000000000000, kUlpShift = int64_t(52) << 52;
constexpr int64_t kSign = INT64_MIN;

// The products and sums as written: a contraction would change the error-free steps.
#if defined(__clang__)
#define WIDE2 __attribute__((target("avx2,fma")))
// The wider instructions are allowed only in the functions marked so, and the caller must have
// asked the processor first: elsewhere they would be illegal instructions.
#define WIDE512 __attribute__((target("avx512f")))
#else
#define WIDE2 __attribute__((target("avx2,fma"), optimize("fp-contract=off")))
#define WIDE512 __attribute__((target("avx512f"), optimize("fp-contract=off")))
#endif

// Flips the sign bit where `sign` has it set. It goes through integers because the floating-point
// form of this xor needs more than avx512f.
WIDE512 inline __m512d flipped(__m512d value, __m512i sign) {
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(value), sign));
}

// Nearest whole number, ties to even; the full mask keeps all eight lanes.
WIDE512 inline __m512d roundedAvx512(__m512d value) {
    return _mm512_maskz_roundscale_pd(0xff, value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

// Reads row[at] for each of four places; the scale of 8 is the size of a double in bytes.
WIDE2 inline __m256d gathered(const double* row, __m128i at) {
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), row, at, all, 8);
}

// sin x = A cos d + B sin d with x = n·π/2 + k/8 + d: A and B are sin and cos of k/8,
// swapped where n is odd and signed by n's quadrant. A + B·d and A·(−d²/2) are kept exact,
// the rest in one double; hi + lo is the sine.
WIDE512 size_t sinesAvx512(const Table& t, const double* x, size_t count, double* out,
                           Pending& pending) {
    // Returns how many values were handled, a multiple of eight; the caller does the rest. Lanes
    // left in doubt are written too, and replaced later from the pending list.
    const __m512d lowest = _mm512_set1_pd(kLowest), highest = _mm512_set1_pd(kHighest);
    const __m512d one = _mm512_set1_pd(1), whole = _mm512_set1_pd(kWhole);
    // With kSteps added in as well, the low bits of the sum are k + 6, the place in the table.
    const __m512d middle = _mm512_set1_pd(kWhole + kSteps);
    const __m512d p1 = _mm512_set1_pd(kP1), negP2 = _mm512_set1_pd(-kP2);
    const __m512d negP3 = _mm512_set1_pd(-kP3), twoOverPi = _mm512_set1_pd(kTwoOverPi);
    const __m512d steps = _mm512_set1_pd(8), step = _mm512_set1_pd(1.0 / 8);
    const __m512d half = _mm512_set1_pd(-0.5), within = _mm512_set1_pd(kWithin);
    const __m512d sinHi0 = _mm512_load_pd(t.sinHi), sinHi1 = _mm512_load_pd(t.sinHi + 8);
    const __m512d sinLo0 = _mm512_load_pd(t.sinLo), sinLo1 = _mm512_load_pd(t.sinLo + 8);
    const __m512d cosHi0 = _mm512_load_pd(t.cosHi), cosHi1 = _mm512_load_pd(t.cosHi + 8);
    const __m512d cosLo0 = _mm512_load_pd(t.cosLo), cosLo1 = _mm512_load_pd(t.cosLo + 8);
    const __m512i exponent = _mm512_set1_epi64(kExponent), ulpShift = _mm512_set1_epi64(kUlpShift);
    const __m512i unit = _mm512_set1_epi64(1), two = _mm512_set1_epi64(2);
    const __m512i sign = _mm512_set1_epi64(kSign), zero = _mm512_setzero_si512();
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    // The list's count kept apart: its stores may alias a count in the list's own record.
    size_t k = 0, held = pending.count;
    for (; k + 8 <= count; k += 8) {
        const __m512d v = _mm512_loadu_pd(x + k);
        // Both comparisons are false for a NaN, so it goes to the library like zero, negative and
        // large arguments.
        const __mmask8 inside =
            _mm512_cmp_pd_mask(v, lowest, _CMP_GE_OQ) & _mm512_cmp_pd_mask(v, highest, _CMP_LE_OQ);
        // A lane outside works on 1, its steps in range; the library gives its value.
        const __m512d a = _mm512_mask_blend_pd(inside, one, v);
        // For x = 2, 2 · 2/π is about 1.27, so n = 1 and about 0.4292 is left; times 8 that rounds
        // to 3, leaving d of about 0.0542 beside 3/8.
        const __m512d n = roundedAvx512(_mm512_mul_pd(a, twoOverPi));
        // a − n·π/2: the first product's difference is exact for n ≤ 4.
        const __m512d a1 = _mm512_fnmadd_pd(n, p1, a);
        // The product with the second part of π/2 and its exact error, then the exact error of
        // adding it. Near a multiple of π/2 the leading digits cancel, and these small parts make
        // up much of what is left.
        const __m512d nb = _mm512_mul_pd(n, negP2), nbe = _mm512_fmsub_pd(n, negP2, nb);
        const __m512d s = _mm512_add_pd(a1, nb), sb = _mm512_sub_pd(s, a1);
        const __m512d e =
            _mm512_add_pd(_mm512_sub_pd(a1, _mm512_sub_pd(s, sb)), _mm512_sub_pd(nb, sb));
        const __m512d rlo = _mm512_fmadd_pd(n, negP3, _mm512_add_pd(e, nbe));
        const __m512d rh = _mm512_add_pd(s, rlo);
        // What rounding took from rh; it comes back below as the low part of d.
        const __m512d dl = _mm512_sub_pd(rlo, _mm512_sub_pd(rh, s));
        const __m512d kk = roundedAvx512(_mm512_mul_pd(rh, steps));
        // Exact, since rh lies so close to kk / 8 that the difference needs no rounding.
        const __m512d dh = _mm512_fnmadd_pd(kk, step, rh);
        const __m512i at = _mm512_castpd_si512(_mm512_add_pd(kk, middle));
        const __m512i quadrant = _mm512_castpd_si512(_mm512_add_pd(n, whole));
        // The lookup uses only the low four bits of each place: three choose the lane and the
        // fourth one of the two registers.
        const __m512d sh = _mm512_permutex2var_pd(sinHi0, at, sinHi1);
        const __m512d sl = _mm512_permutex2var_pd(sinLo0, at, sinLo1);
        const __m512d ch = _mm512_permutex2var_pd(cosHi0, at, cosHi1);
        const __m512d cl = _mm512_permutex2var_pd(cosLo0, at, cosLo1);
        const __mmask8 odd = _mm512_test_epi64_mask(quadrant, unit);
        const __mmask8 down = _mm512_test_epi64_mask(quadrant, two);
        // A is negative for n = 2 and 3, B for n = 1 and 2; n = 4 has both bits clear and acts as
        // 0. For x = 2 that gives A = cos 3/8 and B = −sin 3/8.
        const __m512i signA = _mm512_mask_mov_epi64(zero, down, sign);
        const __m512i signB = _mm512_mask_mov_epi64(zero, __mmask8(down ^ odd), sign);
        const __m512d ah = flipped(_mm512_mask_blend_pd(odd, sh, ch), signA);
        const __m512d al = flipped(_mm512_mask_blend_pd(odd, sl, cl), signA);
        const __m512d bh = flipped(_mm512_mask_blend_pd(odd, ch, sh), signB);
        const __m512d bl = flipped(_mm512_mask_blend_pd(odd, cl, sl), signB);
        // B·d with its exact error, then the sum with A and that sum's error. The form that needs
        // no order of size is used because A is 0 where k is 0 and n even, and then B·d is the
        // larger.
        const __m512d p = _mm512_mul_pd(bh, dh), pe = _mm512_fmsub_pd(bh, dh, p);
        const __m512d s2 = _mm512_add_pd(ah, p), sb2 = _mm512_sub_pd(s2, ah);
        const __m512d t2 =
            _mm512_add_pd(_mm512_sub_pd(ah, _mm512_sub_pd(s2, sb2)), _mm512_sub_pd(p, sb2));
        const __m512d d2 = _mm512_mul_pd(dh, dh), d2e = _mm512_fmsub_pd(dh, dh, d2);
        const __m512d h = _mm512_mul_pd(d2, half);
        const __m512d u = _mm512_mul_pd(ah, h), ue = _mm512_fmsub_pd(ah, h, u);
        const __m512d s3 = _mm512_add_pd(s2, u), sb3 = _mm512_sub_pd(s3, s2);
        const __m512d t3 =
            _mm512_add_pd(_mm512_sub_pd(s2, _mm512_sub_pd(s3, sb3)), _mm512_sub_pd(u, sb3));
        // What cos d has beyond 1 − d²/2, by its series in d².
        __m512d q4 = _mm512_fmadd_pd(d2, _mm512_set1_pd(kC5), _mm512_set1_pd(kC4));
        q4 = _mm512_fmadd_pd(d2, q4, _mm512_set1_pd(kC3));
        q4 = _mm512_fmadd_pd(d2, q4, _mm512_set1_pd(kC2));
        q4 = _mm512_mul_pd(_mm512_mul_pd(d2, d2), q4);
        // What sin d has beyond d, by its series in d².
        __m512d sm = _mm512_fmadd_pd(d2, _mm512_set1_pd(kS5), _mm512_set1_pd(kS4));
        sm = _mm512_fmadd_pd(d2, sm, _mm512_set1_pd(kS3));
        sm = _mm512_fmadd_pd(d2, sm, _mm512_set1_pd(kS2));
        sm = _mm512_fmadd_pd(d2, sm, _mm512_set1_pd(kS1));
        sm = _mm512_mul_pd(_mm512_mul_pd(dh, d2), sm);
        // Gathers every small part: the rounding errors kept so far, the table's low parts, the
        // low part of d, which adds B·dl and takes away A·dh·dl, and the two series' tails.
        // Leaving one out would make `lo` misjudge how near the half-way point is.
        __m512d l = _mm512_add_pd(_mm512_add_pd(t2, t3), _mm512_add_pd(pe, ue));
        l = _mm512_fmadd_pd(al, h, _mm512_add_pd(l, al));
        l = _mm512_fmadd_pd(bl, dh, l);
        l = _mm512_fmadd_pd(bh, dl, l);
        l = _mm512_fmadd_pd(ah, _mm512_fnmadd_pd(dh, dl, _mm512_fmadd_pd(d2e, half, q4)), l);
        l = _mm512_fmadd_pd(bh, sm, l);
        // The sine as rounded, and in `lo` what that rounding left over, which the test below
        // measures.
        const __m512d hi = _mm512_add_pd(s3, l);
        const __m512d lo = _mm512_sub_pd(l, _mm512_sub_pd(hi, s3));
        // The unit in the last place below |hi|: half of it where |hi| is a power of two.
        const __m512i below = _mm512_sub_epi64(_mm512_castpd_si512(_mm512_abs_pd(hi)), unit);
        // For hi = 0.75 this is 2^-53; for hi = 0.5 the step down by one bit lands in the lower
        // exponent and gives 2^-54, the spacing on the nearer side.
        const __m512d ulp =
            _mm512_castsi512_pd(_mm512_sub_epi64(_mm512_and_si512(below, exponent), ulpShift));
        const __mmask8 sure =
            inside & _mm512_cmp_pd_mask(_mm512_abs_pd(lo), _mm512_mul_pd(ulp, within), _CMP_LE_OQ);
        _mm512_storeu_pd(out + k, hi);
        const __mmask8 unsure = __mmask8(~sure);
        const __m512i places = _mm512_add_epi64(_mm512_set1_epi64(int64_t(k)), lanes);
        // Packs the doubtful lanes to the front and stores a whole register; as `held` moves on
        // only by their number, the next store overwrites the rest.
        _mm512_storeu_pd(pending.x + held, _mm512_maskz_compress_pd(unsure, v));
        _mm512_storeu_si512(pending.at + held, _mm512_maskz_compress_epi64(unsure, places));
        held += size_t(__builtin_popcount(unsure));
    }
    pending.count = held;
    return k;
}

WIDE2 size_t sinesAvx2(const Table& t, const double* x, size_t count, double* out,
                       Pending& pending) {
    const __m256d lowest = _mm256_set1_pd(kLowest), highest = _mm256_set1_pd(kHighest);
    const __m256d one = _mm256_set1_pd(1), whole = _mm256_set1_pd(kWhole);
    // No large number is added here, as the place is converted to a real integer below instead of
    // being read from a double's low bits.
    const __m256d middle = _mm256_set1_pd(kSteps);
    const __m256d p1 = _mm256_set1_pd(kP1), negP2 = _mm256_set1_pd(-kP2);
    const __m256d negP3 = _mm256_set1_pd(-kP3), twoOverPi = _mm256_set1_pd(kTwoOverPi);
    const __m256d steps = _mm256_set1_pd(8), step = _mm256_set1_pd(1.0 / 8);
    const __m256d half = _mm256_set1_pd(-0.5), within = _mm256_set1_pd(kWithin);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
    const __m256i exponent = _mm256_set1_epi64x(kExponent);
    const __m256i ulpShift = _mm256_set1_epi64x(kUlpShift), unit = _mm256_set1_epi64x(1);
    const __m256i two = _mm256_set1_epi64x(2), sign = _mm256_set1_epi64x(kSign);
    constexpr int nearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
    size_t k = 0, held = pending.count;
    for (; k + 4 <= count; k += 4) {
        const __m256d v = _mm256_loadu_pd(x + k);
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(v, lowest, _CMP_GE_OQ),
                                             _mm256_cmp_pd(v, highest, _CMP_LE_OQ));
        // A lane outside works on 1, as in the other pass; the blend picks by the top bit of each
        // lane, which the comparison sets.
        const __m256d a = _mm256_blendv_pd(one, v, inside);
        const __m256d n = _mm256_round_pd(_mm256_mul_pd(a, twoOverPi), nearest);
        const __m256d a1 = _mm256_fnmadd_pd(n, p1, a);
        const __m256d nb = _mm256_mul_pd(n, negP2), nbe = _mm256_fmsub_pd(n, negP2, nb);
        const __m256d s = _mm256_add_pd(a1, nb), sb = _mm256_sub_pd(s, a1);
        const __m256d e =
            _mm256_add_pd(_mm256_sub_pd(a1, _mm256_sub_pd(s, sb)), _mm256_sub_pd(nb, sb));
        const __m256d rlo = _mm256_fmadd_pd(n, negP3, _mm256_add_pd(e, nbe));
        const __m256d rh = _mm256_add_pd(s, rlo);
        const __m256d dl = _mm256_sub_pd(rlo, _mm256_sub_pd(rh, s));
        const __m256d kk = _mm256_round_pd(_mm256_mul_pd(rh, steps), nearest);
        const __m256d dh = _mm256_fnmadd_pd(kk, step, rh);
        const __m128i at = _mm256_cvtpd_epi32(_mm256_add_pd(kk, middle));
        const __m256i quadrant = _mm256_castpd_si256(_mm256_add_pd(n, whole));
        const __m256d sh = gathered(t.sinHi, at);
        const __m256d sl = gathered(t.sinLo, at);
        const __m256d ch = gathered(t.cosHi, at);
        const __m256d cl = gathered(t.cosLo, at);
        // Full-lane masks stand in for AVX-512's mask registers: all ones where the bit is set,
        // fit both for the blends and for cutting out a sign bit.
        const __m256i oddBits = _mm256_cmpeq_epi64(_mm256_and_si256(quadrant, unit), unit);
        const __m256i downBits = _mm256_cmpeq_epi64(_mm256_and_si256(quadrant, two), two);
        const __m256d odd = _mm256_castsi256_pd(oddBits);
        const __m256d signA = _mm256_castsi256_pd(_mm256_and_si256(downBits, sign));
        const __m256d signB =
            _mm256_castsi256_pd(_mm256_and_si256(_mm256_xor_si256(downBits, oddBits), sign));
        const __m256d ah = _mm256_xor_pd(_mm256_blendv_pd(sh, ch, odd), signA);
        const __m256d al = _mm256_xor_pd(_mm256_blendv_pd(sl, cl, odd), signA);
        const __m256d bh = _mm256_xor_pd(_mm256_blendv_pd(ch, sh, odd), signB);
        const __m256d bl = _mm256_xor_pd(_mm256_blendv_pd(cl, sl, odd), signB);
        const __m256d p = _mm256_mul_pd(bh, dh), pe = _mm256_fmsub_pd(bh, dh, p);
        const __m256d s2 = _mm256_add_pd(ah, p), sb2 = _mm256_sub_pd(s2, ah);
        const __m256d t2 =
            _mm256_add_pd(_mm256_sub_pd(ah, _mm256_sub_pd(s2, sb2)), _mm256_sub_pd(p, sb2));
        const __m256d d2 = _mm256_mul_pd(dh, dh), d2e = _mm256_fmsub_pd(dh, dh, d2);
        const __m256d h = _mm256_mul_pd(d2, half);
        const __m256d u = _mm256_mul_pd(ah, h), ue = _mm256_fmsub_pd(ah, h, u);
        const __m256d s3 = _mm256_add_pd(s2, u), sb3 = _mm256_sub_pd(s3, s2);
        const __m256d t3 =
            _mm256_add_pd(_mm256_sub_pd(s2, _mm256_sub_pd(s3, sb3)), _mm256_sub_pd(u, sb3));
        __m256d q4 = _mm256_fmadd_pd(d2, _mm256_set1_pd(kC5), _mm256_set1_pd(kC4));
        q4 = _mm256_fmadd_pd(d2, q4, _mm256_set1_pd(kC3));
        q4 = _mm256_fmadd_pd(d2, q4, _mm256_set1_pd(kC2));
        q4 = _mm256_mul_pd(_mm256_mul_pd(d2, d2), q4);
        __m256d sm = _mm256_fmadd_pd(d2, _mm256_set1_pd(kS5), _mm256_set1_pd(kS4));
        sm = _mm256_fmadd_pd(d2, sm, _mm256_set1_pd(kS3));
        sm = _mm256_fmadd_pd(d2, sm, _mm256_set1_pd(kS2));
        sm = _mm256_fmadd_pd(d2, sm, _mm256_set1_pd(kS1));
        sm = _mm256_mul_pd(_mm256_mul_pd(dh, d2), sm);
        __m256d l = _mm256_add_pd(_mm256_add_pd(t2, t3), _mm256_add_pd(pe, ue));
        l = _mm256_fmadd_pd(al, h, _mm256_add_pd(l, al));
        l = _mm256_fmadd_pd(bl, dh, l);
        l = _mm256_fmadd_pd(bh, dl, l);
        l = _mm256_fmadd_pd(ah, _mm256_fnmadd_pd(dh, dl, _mm256_fmadd_pd(d2e, half, q4)), l);
        l = _mm256_fmadd_pd(bh, sm, l);
        const __m256d hi = _mm256_add_pd(s3, l);
        const __m256d lo = _mm256_sub_pd(l, _mm256_sub_pd(hi, s3));
        const __m256i below =
            _mm256_sub_epi64(_mm256_castpd_si256(_mm256_and_pd(hi, magnitude)), unit);
        const __m256d ulp =
            _mm256_castsi256_pd(_mm256_sub_epi64(_mm256_and_si256(below, exponent), ulpShift));
        const __m256d sure = _mm256_and_pd(
            inside,
            _mm256_cmp_pd(_mm256_and_pd(lo, magnitude), _mm256_mul_pd(ulp, within), _CMP_LE_OQ));
        _mm256_storeu_pd(out + k, hi);
        // Each lane written, the count moved on by those left unsure: no branch to mispredict.
        const unsigned unsure = ~unsigned(_mm256_movemask_pd(sure));
        double given[4];
        _mm256_storeu_pd(given, v);
        for (unsigned j = 0; j < 4; ++j) {
            pending.x[held] = given[j];
            pending.at[held] = k + j;
            held += (unsure >> j) & 1;
        }
    }
    pending.count = held;
    return k;
}

// The AVX2 pass also uses fused steps, a processor feature with a flag of its own, so it is asked
// for separately.
const bool kProcessorHasFma = __builtin_cpu_supports("fma");

#endif

}  // namespace

// Works in blocks of 512, each with a fresh pending list: 1030 values make blocks of 512, 512 and
// 6. Of the last 6, the AVX2 pass takes four and the library two, while the AVX-512 pass takes
// none.
void ExactSine::of(const double* x, size_t count, double* out) {
#if defined(__x86_64__)
    // The steps round to nearest; in another mode the library is asked for every value.
    const SlotRows::Lanes lanes = SlotRows::widest();
    const bool wide =
        std::fegetround() == FE_TONEAREST &&
        (lanes == SlotRows::Lanes::Avx512 || (lanes == SlotRows::Lanes::Avx2 && kProcessorHasFma));
    for (size_t start = 0; wide && start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        Pending pending;
        size_t k = lanes == SlotRows::Lanes::Avx512
                       ? sinesAvx512(table(), x + start, n, out + start, pending)
                       : sinesAvx2(table(), x + start, n, out + start, pending);
        for (; k < n; ++k) out[start + k] = std::sin(x[start + k]);
        // Must come after the wide pass, whose doubtful results it overwrites; the places count
        // from the block's start.
        for (size_t p = 0; p < pending.count; ++p)
            out[start + pending.at[p]] = std::sin(pending.x[p]);
    }
    if (wide) return;
#endif
    // Reached on other processors, without the needed instructions, or in another rounding mode.
    for (size_t k = 0; k < count; ++k) out[k] = std::sin(x[k]);
}

}  // namespace Plendra
