#pragma once

#include <cmath>

#include "Ground/RgbaColor.h"

namespace Plendra {

// Hue, saturation and brightness, each 0..1; greys have hue 0 (as python's colorsys).
struct HsbColor {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 1;

    static HsbColor of(const RgbaColor& color);
    RgbaColor rgb() const;
};

// A component as the shell's whole-number colour helpers read it: ×255, toward zero.
inline double wholeComponent(double component) { return std::trunc(component * 255.0); }

}  // namespace Plendra
