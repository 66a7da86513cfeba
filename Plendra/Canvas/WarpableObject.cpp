/*
 * Reads the view's bounds once at construction, then derives the warped box from that stored half
 * size on each move and hands the new centre back to the view.
 */
#include "Canvas/WarpableObject.h"

namespace Plendra {

WarpableObject::WarpableObject(TessaroTouchMoveView::Ref view) : warpable(std::move(view)) {
    const FixtureBounds b = warpable->fixtureBounds();
    originalX = b.centerX;
    originalY = b.centerY;
    halfWidth = b.halfWidth;
    halfHeight = b.halfHeight;
    moveTo(originalX, originalY);
}

void WarpableObject::moveTo(double x, double y) {
    warpedX = x;
    warpedY = y;
    warpedLeft = x - halfWidth;
    warpedTop = y - halfHeight;
    warpedRight = x + halfWidth;
    warpedBottom = y + halfHeight;
    warpable->setCenter({x, y});
}

}  // namespace Plendra
