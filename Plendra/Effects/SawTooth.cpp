#include "Effects/SawTooth.h"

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
    for (size_t k = 0; k < count; ++k) {
        levels[k] = step(t, phases[k]);
        loops[k] = mPhaseLoop;
    }
}

}  // namespace Plendra
