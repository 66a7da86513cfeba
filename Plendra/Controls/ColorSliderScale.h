#pragma once

#include "Ground/RgbaColor.h"

namespace Plendra {

// The hue slider's values 30..390: the hue in degrees up to 360, then red
// fading to white over the last 30.
namespace ColorSliderScale {
inline constexpr double minimum = 30;
inline constexpr double maximum = 390;
RgbaColor colorForValue(double value);
}  // namespace ColorSliderScale

}  // namespace Plendra
