/*
 * Centres the box over the anchor, raised by half the grey height, then shifts each axis that runs
 * off the view.
 */
#include "Controls/ColorSelectionPlacement.h"

namespace Plendra::ColorSelectionPlacement {

CanvasPoint boxCentre(const Input& in) {
    const double x = in.sourcePoint.x + (in.viewWidth - in.anchorWidth) * 0.5;
    const double y = in.viewHeight - (in.anchorHeight - in.sourcePoint.y);
    CanvasPoint c{x, y - in.greyHeight * 0.5};
    const double halfW = in.boxWidth * 0.5;
    const double halfH = in.boxHeight * 0.5;
    if (c.x - halfW < 0)
        c.x = halfW + 10;
    else if (c.x + halfW > in.viewWidth)
        c.x = in.viewWidth - halfW - 10;
    // For a box 100 high, a centre at 30 would put the top at -20, so the centre becomes 70.
    if (c.y - halfH < 0)
        c.y = halfH + 20;
    else if (c.y + halfH > in.viewHeight)
        c.y = in.viewHeight - halfH - 10;
    return c;
}

}  // namespace Plendra::ColorSelectionPlacement
