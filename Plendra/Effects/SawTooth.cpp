#include "Effects/SawTooth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Effects/ExactRemainder.h"
#include "Effects/SlotRows.h"

namespace Plendra {

inline float SawTooth::step(double t, float p) {
    const float d = mDuration;
    const float f = mFade;
    if (mStartEffectTime == 0 || t - mStartEffectTime >= d) mStartEffectTime = t;
    mOmega = 1.0 / d;
    const double x = double(p * d) + (t - mStartEffectTime);
    if (!(d * f > 0)) return 1;
    const double r = exactRemainder(x, double(d));
    double level;
    if (r >= double(d) * f || (f < 0.01f && x == 0))
        level = 1;
    else
        level = r / (double(d) * f);
    const double loops = std::trunc(x / d);
    // A loop count outside int stays where it was: no overflowing conversion.
    if (std::isfinite(loops) && std::fabs(loops) < double(std::numeric_limits<int>::max()))
        mPhaseLoop = static_cast<int>(loops);
    return static_cast<float>(level);
}

float SawTooth::value(double t, float p) { return step(t, p); }

void SawTooth::values(double t, const float* phases, size_t count, float* levels, int* loops) {
    if (count == 0) return;
    // The first step may start the period anew at t; from then on the start, the period and
    // the fade hold, so the rest is the same arithmetic without the state.
    levels[0] = step(t, phases[0]);
    loops[0] = mPhaseLoop;
    const float d = mDuration;
    const float f = mFade;
    int loop = mPhaseLoop;
    if (!(d * f > 0)) {
        std::fill(levels + 1, levels + count, 1.0f);
        std::fill(loops + 1, loops + count, loop);
        return;
    }
    const double since = t - mStartEffectTime;
    const double period = d;
    const double fade = double(d) * f;
    const bool sharp = f < 0.01f;
    constexpr double kMostLoops = double(std::numeric_limits<int>::max());
    const auto at = [&](size_t k) {
        const double x = double(phases[k] * d) + since;
        const double r = exactRemainder(x, period);
        const double level = r >= fade || (sharp && x == 0) ? 1 : r / fade;
        // Below int's bound in size the whole part truncates as trunc() makes it.
        const double quotient = x / period;
        if (std::fabs(quotient) < kMostLoops) loop = static_cast<int>(quotient);
        levels[k] = static_cast<float>(level);
        loops[k] = loop;
    };
    size_t k = 1;
#if defined(__SSE2__)
    // Four cells at a time where the remainder takes its short way (a phase past the start,
    // less than 2^28 periods on): the same operations on each, the quotient's whole part in
    // an int as the loop count; then two at a time.
    if (period > 0 && period < 3.0e38) {
        k = SlotRows::sawTooth(k, count, phases, d, since, period, fade, levels, loops, loop);
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1);
        const __m128d vSince = _mm_set1_pd(since), vPeriod = _mm_set1_pd(period);
        const __m128d vFade = _mm_set1_pd(fade), most = _mm_set1_pd(period * 268435456.0);
        const __m128 vd = _mm_set1_ps(d);
        const auto near = [&](__m128d x) {
            return _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(x, zero), _mm_cmplt_pd(x, most)));
        };
        // Two cells' levels and loops from their places; the loops returned.
        const auto two = [&](__m128d x, size_t at) {
            __m128i whole;
            const __m128d r = exactRemainders(x, vPeriod, whole);
            const __m128d level = selectLanes(_mm_cmpge_pd(r, vFade), one, _mm_div_pd(r, vFade));
            _mm_storel_pi(reinterpret_cast<__m64*>(levels + at), _mm_cvtpd_ps(level));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(loops + at), whole);
            return whole;
        };
        for (; k + 4 <= count; k += 4) {
            const __m128 p = _mm_mul_ps(_mm_loadu_ps(phases + k), vd);
            const __m128d low = _mm_add_pd(_mm_cvtps_pd(p), vSince);
            const __m128d high = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(p, p)), vSince);
            if ((near(low) & near(high)) != 3) {
                for (size_t j = k; j < k + 4; ++j) at(j);
                continue;
            }
            two(low, k);
            loop = _mm_cvtsi128_si32(_mm_shuffle_epi32(two(high, k + 2), 1));
        }
        for (; k + 2 <= count; k += 2) {
            const __m128 p =
                _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(phases + k)));
            const __m128d x = _mm_add_pd(_mm_cvtps_pd(_mm_mul_ps(p, vd)), vSince);
            if (near(x) != 3) {
                at(k);
                at(k + 1);
                continue;
            }
            loop = _mm_cvtsi128_si32(_mm_shuffle_epi32(two(x, k), 1));
        }
    }
#endif
    for (; k < count; ++k) at(k);
    mPhaseLoop = loop;
}

}  // namespace Plendra
