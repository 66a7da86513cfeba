#include "HardwareLink/CircularProgressGeometry.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

CircularProgressGeometry CircularProgressGeometry::of(double width, double height, double lineWidth,
                                                      double value, double maxValue) {
    CircularProgressGeometry g;
    g.centerX = width / 2;
    g.centerY = height / 2;
    g.radius = std::max(0.0, (std::min(width, height) - lineWidth) * 0.5);
    g.stroke = lineWidth * 0.8;
    // A zero or broken maximum, or a report beyond it, never draws past one turn.
    const double fraction =
        maxValue > 0 && std::isfinite(value) ? std::clamp(value / maxValue, 0.0, 1.0) : 0.0;
    g.spanDegrees = 360 * fraction;
    return g;
}

double CircularProgressGeometry::dotsWidth(int64_t n, double h) {
    return n <= 0 ? 0 : 4 * double(n - 1) + h * double(n);
}

}  // namespace Plendra
