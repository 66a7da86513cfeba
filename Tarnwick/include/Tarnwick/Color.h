#pragma once

#include <array>

namespace Tarnwick {

// A colour with components from 0 to 1.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;

    // Hue, saturation, brightness and alpha, each 0 to 1 (hue 0 for greys).
    std::array<double, 4> hsva() const;

    bool operator==(const Color&) const = default;
};

// The hexcone model, every component in 0..1, hue in turns (0 red, 1/3
// green, 2/3 blue); hue and saturation 0 for greys.
std::array<double, 3> rgbToHsv(double red, double green, double blue);
std::array<double, 3> hsvToRgb(double hue, double saturation, double value);

}  // namespace Tarnwick
