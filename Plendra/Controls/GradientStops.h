#pragma once

#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

// A horizontal gradient's colours with their components and evenly spread
// locations; one colour is doubled into a solid fill.
struct GradientStops {
    std::vector<RgbaColor> gradientColors;
    std::vector<double> gradColorComponents;
    std::vector<double> gradLocations;

    void setColors(std::vector<RgbaColor> colors);
    bool drawable() const { return gradientColors.size() >= 2; }
};

}  // namespace Plendra
