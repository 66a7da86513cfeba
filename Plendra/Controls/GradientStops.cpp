/*
 * Rebuilds the flat component list and the locations together, four components to each location.
 */
#include "Controls/GradientStops.h"

#include <cstddef>

namespace Plendra {

void GradientStops::setColors(std::vector<RgbaColor> colors) {
    gradientColors = std::move(colors);
    if (gradientColors.size() == 1) gradientColors.push_back(gradientColors.front());
    // Leaves before the division below, which needs at least two colours.
    if (gradientColors.empty()) return;
    gradColorComponents.clear();
    gradLocations.clear();
    const double step = 1.0 / double(gradientColors.size() - 1);
    for (std::size_t i = 0; i < gradientColors.size(); ++i) {
        const RgbaColor& c = gradientColors[i];
        gradColorComponents.insert(gradColorComponents.end(), {c.red, c.green, c.blue, c.alpha});
        // Five colours give a step of 0.25 and locations 0, 0.25, 0.5, 0.75 and 1.
        gradLocations.push_back(double(i) * step);
    }
}

}  // namespace Plendra
