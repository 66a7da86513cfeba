/*
 * Divides the box into three bands on each axis, with a divider about a third in from either side.
 * An axis whose bands would be narrower than minDividerDistance is left undivided.
 */
#include "Canvas/WarpDisplayProperties.h"

namespace Plendra {

namespace {
constexpr double kThird = 0.3333;
}

// From 0 to 300 the dividers fall at 99.99 and 200.01. When undivided, x1 and x2 keep their old
// values, so horizontallyDivided must be checked before they are read.
void WarpDisplayProperties::updateXDividers() {
    const double a = (bounds.right - bounds.left) * kThird;
    horizontallyDivided = minDividerDistance <= a;
    if (!horizontallyDivided) return;
    x1 = bounds.left + a;
    x2 = bounds.right - a;
}

void WarpDisplayProperties::updateYDividers() {
    const double a = (bounds.bottom - bounds.top) * kThird;
    verticallyDivided = minDividerDistance <= a;
    if (!verticallyDivided) return;
    y1 = bounds.top + a;
    y2 = bounds.bottom - a;
}

}  // namespace Plendra
