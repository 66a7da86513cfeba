/*
 * Integer, time, circle and colour arithmetic. The circle function returns nothing: its point
 * stays in a global until a later call replaces it. Colour parts are cut toward zero as integers
 * but clamped and rounded as hex, so 0.5 gives 127 in one and 80 hex (128) in the other.
 */
#include "Ground/MathsHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Plendra {

CirclePoint circlePoint;

// Divides |a * b| by the greatest common divisor, so the quotient is the least common multiple and
// the remainder 0: 4 and 6 give 24 / 2 = 12. Empty when the product overflows or both are 0.
std::optional<QuotientAndRemainder> MathsHelper::quotientAndRemainder(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product) || product == std::numeric_limits<int64_t>::min())
        return std::nullopt;
    const int64_t p = product < 0 ? -product : product;
    // |a| and |b| fit: a product that fits means neither is the minimum unless the other is 0.
    const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    uint64_t large = std::max(ua, ub), small = std::min(ua, ub);
    while (small > 0) {
        const uint64_t rest = large % small;
        large = small;
        small = rest;
    }
    if (large == 0) return std::nullopt;
    const auto d = static_cast<uint64_t>(large);
    return QuotientAndRemainder{static_cast<int64_t>(static_cast<uint64_t>(p) / d),
                                static_cast<int64_t>(static_cast<uint64_t>(p) % d)};
}

// t counts hundredths of a second: 366150 gives 1 hour, 1 minute, 1 second and 50 hundredths. A
// negative t gives parts negative or 0.
TimeComponents MathsHelper::timeComponents(int64_t t) {
    TimeComponents c;
    c.hours = t / 360000;
    const int64_t r1 = t - c.hours * 360000;
    c.minutes = r1 / 6000;
    const int64_t r2 = r1 - c.minutes * 6000;
    c.seconds = r2 / 100;
    c.hundredths = r2 - c.seconds * 100;
    return c;
}

// Degrees run clockwise from the top, with y growing downward: 0 gives (cx, cy - r), 90 gives (cx
// + r, cy).
void MathsHelper::pointOnCircle(double a, double r, double cx, double cy) {
    constexpr double toRadians = 0.017453292519943295;
    // Negated so that NaN leaves the point unchanged too.
    if (!(a <= 360)) return;
    if (a <= 90) {
        const double t = (90 - a) * toRadians;
        circlePoint = {cx + r * std::cos(t), cy - r * std::sin(t)};
    } else if (a <= 180) {
        const double t = (a - 90) * toRadians;
        circlePoint = {cx + r * std::cos(t), cy + r * std::sin(t)};
    } else if (a <= 270) {
        const double t = (270 - a) * toRadians;
        circlePoint = {cx - r * std::cos(t), cy + r * std::sin(t)};
    } else {
        const double t = (a - 270) * toRadians;
        circlePoint = {cx - r * std::cos(t), cy - r * std::sin(t)};
    }
}

namespace {
int64_t component(double part) {
    if (!std::isfinite(part)) return 0;
    const double scaled = part * 255.0;
    // Converting a double beyond int64_t's range is undefined.
    if (scaled >= 9.2e18 || scaled <= -9.2e18) return 0;
    return static_cast<int64_t>(scaled);
}
long hexPart(double part) {
    if (!std::isfinite(part)) return 0;
    // The clamp holds each part to two hex digits, which the caller's 8-byte buffer relies on.
    const float scaled = static_cast<float>(std::clamp(part, 0.0, 1.0) * 255.0);
    return std::lround(scaled);
}
}  // namespace

int64_t redValue(const RgbaColor& color) { return component(color.red); }
int64_t greenValue(const RgbaColor& color) { return component(color.green); }
int64_t blueValue(const RgbaColor& color) { return component(color.blue); }

std::string hexString(const RgbaColor& color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02lX%02lX%02lX", hexPart(color.red), hexPart(color.green),
                  hexPart(color.blue));
    return text;
}

}  // namespace Plendra
