#pragma once

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The box around the warped objects and the dividers of its thirds.
class WarpDisplayProperties {
public:
    explicit WarpDisplayProperties(double minDividerDistance)
        : minDividerDistance(minDividerDistance) {}

    void updateXDividers();
    void updateYDividers();

    double minDividerDistance;
    Bounds bounds;
    bool verticallyDivided = false;
    double x1 = 0;
    double x2 = 0;
    bool horizontallyDivided = false;
    double y1 = 0;
    double y2 = 0;
};

}  // namespace Plendra
