/*
 * Converts colours between red, green, blue and hue, saturation, brightness, carrying alpha
 * through unchanged.
 */
#include "Ground/HsbColor.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

HsbColor HsbColor::of(const RgbaColor& c) {
    const double maxc = std::max({c.red, c.green, c.blue});
    const double minc = std::min({c.red, c.green, c.blue});
    // Equal components have no hue, and the divisions by the span below would be by zero.
    if (!(maxc > minc)) return {0, 0, maxc, c.alpha};
    const double span = maxc - minc;
    const double rc = (maxc - c.red) / span;
    const double gc = (maxc - c.green) / span;
    const double bc = (maxc - c.blue) / span;
    // Hue in sixths of the circle, starting at 0, 2 or 4 for red, green or blue as the largest:
    // pure blue gives 4 + 1 - 1 = 4.
    double h = c.red == maxc ? bc - gc : c.green == maxc ? 2.0 + rc - bc : 4.0 + gc - rc;
    h = h / 6.0;
    // Wraps a negative hue into the circle: (1, 0, 0.5) gives -0.5 / 6, about -0.083, and becomes
    // 0.917.
    h -= std::floor(h);
    return {h, span / maxc, maxc, c.alpha};
}

RgbaColor HsbColor::rgb() const {
    const double v = brightness;
    if (saturation == 0 || !std::isfinite(hue)) return {v, v, v, alpha};
    const double scaled = hue * 6.0;
    const double whole = std::floor(scaled);
    const double f = scaled - whole;
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    // The second fmod brings negative sectors into range: -1 becomes 5.
    switch (int(std::fmod(std::fmod(whole, 6.0) + 6.0, 6.0))) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

}  // namespace Plendra
