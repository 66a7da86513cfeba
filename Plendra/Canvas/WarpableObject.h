/*
 * Keeps the centre and half size a view started with beside the box it was last moved to.
 */
#pragma once

#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

// One fixture view taking part in a warp.
class WarpableObject {
public:
    explicit WarpableObject(TessaroTouchMoveView::Ref view);
    void moveTo(double x, double y);

    double originalX = 0;
    double originalY = 0;
    double halfWidth = 0;
    double halfHeight = 0;
    double proportionalMove = 1;
    double warpedX = 0;
    double warpedY = 0;
    // These edges are worked out in moveTo, so setting warpedX or warpedY directly leaves them
    // behind.
    double warpedLeft = 0;
    double warpedTop = 0;
    double warpedRight = 0;
    double warpedBottom = 0;
    TessaroTouchMoveView::Ref warpable;
};

}  // namespace Plendra
