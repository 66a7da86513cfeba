/*
 * Maps size classes to divisors and back through one table.
 */
#include "Ground/TessaroTouchMoveShape.h"

#include <array>

namespace Plendra {

namespace {
// Indexed by the enum, so both must keep the same order: 14 is M.
constexpr std::array<double, 6> kDivisors = {32, 21, 14, 9, 6, 1};
}

double tessaroSizeDivisor(TessaroTouchMoveSize size) {
    return kDivisors[static_cast<size_t>(size)];
}

std::optional<TessaroTouchMoveSize> tessaroSizeFromDivisor(double divisor) {
    // Compared exactly: 14 gives M, 14.5 gives none.
    for (size_t i = 0; i < kDivisors.size(); ++i)
        if (kDivisors[i] == divisor) return static_cast<TessaroTouchMoveSize>(i);
    return std::nullopt;
}

}  // namespace Plendra
