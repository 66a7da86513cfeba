#pragma once

#include <cmath>
#include <vector>

#include "Canvas/WarpDisplayProperties.h"
#include "Canvas/WarpableObject.h"

namespace Plendra {

// Bends a group of fixture views: each follows the finger by a weight that
// falls off with its distance from where the touch began.
class WarpManager {
public:
    explicit WarpManager(WarpDisplayProperties properties) : warpDisplayProperties(properties) {}

    void loadWarpables(const std::vector<TessaroTouchMoveView::Ref>& views);
    void updateDisplayProperties(bool reset);
    void computeProportionalMoves();
    void warpTo(double x, double y);
    void scaleWarp(double factor);
    // The box around the warped edges of the objects; all 0 without objects.
    static void warpedBounds(const std::vector<WarpableObject>& objects, Bounds& bounds);

    const double BELL_CURVE_BASE = 3.0;
    const double LOG_BELL_CURVE_BASE = std::log(BELL_CURVE_BASE);
    const double ANCHOR_PROPORTION = 0.01;
    const double LOG_ANCHOR_PROPORTION = std::log(ANCHOR_PROPORTION);
    WarpDisplayProperties warpDisplayProperties;
    std::vector<WarpableObject> warpableObjectList;
    double touchOriginalX = 0;
    double touchOriginalY = 0;
};

}  // namespace Plendra
