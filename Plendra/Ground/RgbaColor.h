#pragma once

namespace Plendra {

// A display colour, each part 0..1.
struct RgbaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const RgbaColor&) const = default;
    static RgbaColor black() { return {0, 0, 0, 1}; }
    static RgbaColor white() { return {1, 1, 1, 1}; }
};

}  // namespace Plendra
