#pragma once

#include <cstdint>

namespace Plendra {

// Where the write progress ring and its arc lie in a bar of a given size, and
// how wide the row of area dots above it is. Angles in degrees, 0 at three
// o'clock, clockwise positive (screen coordinates).
struct CircularProgressGeometry {
    double centerX = 0, centerY = 0, radius = 0, stroke = 0;
    double startDegrees = -90, spanDegrees = 0;

    static CircularProgressGeometry of(double width, double height, double lineWidth, double value,
                                       double maxValue);
    // n square dots of height h with 4 points between them.
    static double dotsWidth(int64_t n, double h);
    // The popover closes itself from 99 percent on.
    static bool closesAt(int64_t percent) { return percent >= 99; }
};

}  // namespace Plendra
