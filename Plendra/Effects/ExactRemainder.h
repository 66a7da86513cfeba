#pragma once

#include <cmath>

namespace Plendra {

// std::fmod(x, d) for x > 0 and a divisor that is a float's value, without the library's
// loop: the quotient's whole part (below 2^28) times such a divisor is exact in a double, so x
// less that product is the remainder itself, the quotient put right when its division rounded
// across a whole number. Elsewhere the library's.
inline double exactRemainder(double x, double d) {
    constexpr double kMostQuotient = 268435456.0;  // 2^28
    if (x > 0 && d > 0 && d < 3.0e38 && double(float(d)) == d && x < d * kMostQuotient) {
        const double q = std::trunc(x / d);
        const double r = x - q * d;
        if (r < 0) return x - (q - 1) * d;
        if (r >= d) return x - (q + 1) * d;
        return r;
    }
    return std::fmod(x, d);
}

}  // namespace Plendra
