#include "Controls/ColorSliderScale.h"

#include <algorithm>
#include <cmath>

#include "Ground/HsbColor.h"

namespace Plendra::ColorSliderScale {

RgbaColor colorForValue(double value) {
    // A value outside the slider's range (or not a number) reads as its nearest end.
    const float v =
        std::isfinite(value) ? float(std::clamp(value, minimum, maximum)) : float(minimum);
    if (v > 360.0f) return HsbColor{1, double((30.0f - (v - 360.0f)) / 30.0f), 1, 1}.rgb();
    return HsbColor{double(v / 360.0f), 1, 1, 1}.rgb();
}

}  // namespace Plendra::ColorSliderScale
