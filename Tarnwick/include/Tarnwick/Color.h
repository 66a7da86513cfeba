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

}  // namespace Tarnwick
