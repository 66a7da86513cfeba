#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Ground/RgbaColor.h"

namespace Plendra {

struct QuotientAndRemainder {
    int64_t quotient = 0;  // the least common multiple
    int64_t remainder = 0;
    bool operator==(const QuotientAndRemainder&) const = default;
};

struct TimeComponents {
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t hundredths = 0;
    bool operator==(const TimeComponents&) const = default;
};

struct CirclePoint {
    double x = 0;
    double y = 0;
};

// The last point pointOnCircle wrote; read by its caller right after the call.
extern CirclePoint circlePoint;

class MathsHelper {
public:
    // |a·b| / gcd(|a|, |b|) and the remainder of that division (always 0). None when the
    // product overflows or both are 0, instead of stopping the program.
    static std::optional<QuotientAndRemainder> quotientAndRemainder(int64_t a, int64_t b);
    // t in hundredths of a second; hours are not wrapped, negative t gives negative parts.
    static TimeComponents timeComponents(int64_t t);
    // Clockwise from the top on a y-down plane; above 360 or not a number leaves
    // circlePoint as it was.
    static void pointOnCircle(double degrees, double radius, double centerX, double centerY);
};

// Colour parts times 255, truncated; a part that is not finite gives 0.
int64_t redValue(const RgbaColor& color);
int64_t greenValue(const RgbaColor& color);
int64_t blueValue(const RgbaColor& color);
// "#RRGGBB", each part rounded half away from zero; parts outside 0..1 are clamped.
std::string hexString(const RgbaColor& color);

}  // namespace Plendra
