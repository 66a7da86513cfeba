#include "Effects/SawTooth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Effects/ExactRemainder.h"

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
    for (size_t k = 1; k < count; ++k) {
        const double x = double(phases[k] * d) + since;
        const double r = exactRemainder(x, period);
        const double level = r >= fade || (sharp && x == 0) ? 1 : r / fade;
        // Below int's bound in size the whole part truncates as trunc() makes it.
        const double quotient = x / period;
        if (std::fabs(quotient) < kMostLoops) loop = static_cast<int>(quotient);
        levels[k] = static_cast<float>(level);
        loops[k] = loop;
    }
    mPhaseLoop = loop;
}

}  // namespace Plendra
