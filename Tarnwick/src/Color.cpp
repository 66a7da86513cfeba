#include "Tarnwick/Color.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

std::array<double, 3> rgbToHsv(double red, double green, double blue) {
    double maxC = std::max({red, green, blue});
    double minC = std::min({red, green, blue});
    if (maxC == minC) return {0, 0, maxC};
    double range = maxC - minC;
    double rc = (maxC - red) / range, gc = (maxC - green) / range, bc = (maxC - blue) / range;
    double hue;
    if (red == maxC) {
        hue = bc - gc;
    } else if (green == maxC) {
        hue = 2.0 + rc - bc;
    } else {
        hue = 4.0 + gc - rc;
    }
    hue /= 6.0;
    hue -= std::floor(hue);
    return {hue, range / maxC, maxC};
}

std::array<double, 3> hsvToRgb(double hue, double saturation, double value) {
    // A hue that is not a number names no sector: grey, as for no saturation.
    if (saturation == 0.0 || !std::isfinite(hue)) return {value, value, value};
    double scaled = hue * 6.0;
    double whole = std::floor(scaled);
    double f = scaled - whole;
    double p = value * (1.0 - saturation);
    double q = value * (1.0 - saturation * f);
    double t = value * (1.0 - saturation * (1.0 - f));
    int sector = static_cast<int>(std::fmod(whole, 6.0));
    if (sector < 0) sector += 6;
    switch (sector) {
        case 0:
            return {value, t, p};
        case 1:
            return {q, value, p};
        case 2:
            return {p, value, t};
        case 3:
            return {p, q, value};
        case 4:
            return {t, p, value};
        default:
            return {value, p, q};
    }
}

std::array<double, 4> Color::hsva() const {
    auto hsv = rgbToHsv(red, green, blue);
    return {hsv[0], hsv[1], hsv[2], alpha};
}

}  // namespace Tarnwick
