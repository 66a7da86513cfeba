#include "Tarnwick/Color.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

std::array<double, 4> Color::hsva() const {
    double maxC = std::max({red, green, blue});
    double minC = std::min({red, green, blue});
    double delta = maxC - minC;
    double value = maxC;
    double saturation = maxC > 0 ? delta / maxC : 0;
    double hue = 0;
    if (delta > 0) {
        if (maxC == red) {
            hue = (green - blue) / delta;
        } else if (maxC == green) {
            hue = 2.0 + (blue - red) / delta;
        } else {
            hue = 4.0 + (red - green) / delta;
        }
        hue /= 6.0;
        if (hue < 0) hue += 1.0;
    }
    return {hue, saturation, value, alpha};
}

}  // namespace Tarnwick
