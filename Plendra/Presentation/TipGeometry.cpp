/*
 * Works out a tip's sizes and positions by plain arithmetic, keeping no state between calls. The
 * bubble size from layoutContent suits computeExpandedFrames, whose result keepOnScreen then
 * shifts in place. In that result the outer frame shares the marker's coordinates, while the
 * bubble's frame and the arrow's centre are relative to the outer frame.
 */
#include "Presentation/TipGeometry.h"

#include <algorithm>

namespace Plendra {

TipGeometry::ContentLayout TipGeometry::layoutContent(const Content& c) {
    ContentLayout l;
    const double p = c.padding;
    const double x0 = p + c.icon.width + 18;
    l.titleFrame = {x0, p, c.title.width, c.title.height};
    l.textFrame = {x0, l.titleFrame.maxY() + c.spaceBetweenTexts, c.text.width, c.text.height};
    double w = std::min(x0 + std::max(c.title.width, c.text.width) + p, c.maxWidth);
    // The height fits the taller of icon and texts, up to the maximum; scrollHeight below stays
    // uncapped so that the overflow can be detected.
    const double h = std::min(std::max(2 * p + c.icon.height, l.textFrame.maxY() + p), c.maxHeight);
    // A screen width of 0 skips this limit. On a screen 300 wide, a bubble of 312 becomes 290.
    if (c.screenWidth > 0 && w > c.screenWidth) w = c.screenWidth - 10;
    l.bubble = {w, h};
    l.scrollHeight = l.textFrame.maxY() + p;
    return l;
}

TipPoint TipGeometry::collapsedArrowCenter(TipArrowDirection d, double w, double h) {
    switch (d) {
        case TipArrowDirection::Up:
            return {w / 2, h / 4};
        case TipArrowDirection::Right:
            return {3 * w / 4, h / 2};
        case TipArrowDirection::Down:
            return {w / 2, 3 * h / 4};
        case TipArrowDirection::Left:
            return {w / 4, h / 2};
    }
    return {w / 2, h / 4};
}

TipGeometry::Expanded TipGeometry::computeExpandedFrames(TipArrowDirection d, const TipRect& r,
                                                         TipSize bubble, double p) {
    const double w = r.width, h = r.height, W = bubble.width, H = bubble.height;
    // The arrow is w wide and h/2 high, turned on its side for Left and Right.
    const bool sideways = d == TipArrowDirection::Left || d == TipArrowDirection::Right;
    const double arrowW = sideways ? h / 2 : w;
    const double arrowH = sideways ? w : h / 2;
    switch (d) {
        case TipArrowDirection::Up:
            // Marker 40 x 40 at (100, 100), bubble 312 x 141, padding 27: the frame is (73, 100,
            // 312, 161) and the arrow's centre (47, 10). On screen that is (120, 110), the same
            // point as the collapsed arrow's centre.
            return {{r.x - p, r.y, W, H + h / 2}, {0, h / 2, W, H}, {arrowW / 2 + p, h / 4}};
        case TipArrowDirection::Right:
            return {{r.maxX() - W - w / 2, r.y - p, W + w / 2, H},
                    {0, 0, W, H},
                    {W + w / 4, arrowH / 2 + p}};
        case TipArrowDirection::Down:
            return {{r.x - p, r.maxY() - H - h / 2, W, H + h / 2},
                    {0, 0, W, H},
                    {arrowW / 2 + p, H + h / 4}};
        case TipArrowDirection::Left:
            return {{r.x, r.y - p, W + w / 2, H}, {w / 2, 0, W, H}, {w / 4, arrowH / 2 + p}};
    }
    return {};
}

void TipGeometry::keepOnScreen(Expanded& e, const TipRect& screen) {
    TipRect& f = e.frameExpanded;
    if (f.x < screen.x) {
        // The arrow's centre moves against the frame's shift, so it keeps its place on screen. A
        // frame at -15 on a screen starting at 0 moves to 0, and an arrow at 47 becomes 32.
        e.centerArrowExtended.x += f.x - screen.x;
        f.x = screen.x;
    } else if (f.maxX() > screen.maxX()) {
        const double d = f.maxX() - screen.maxX();
        e.centerArrowExtended.x += d;
        f.x -= d;
    }
    if (f.y < screen.y) {
        e.centerArrowExtended.y += f.y - screen.y;
        f.y = screen.y;
    } else if (f.maxY() > screen.maxY()) {
        const double d = f.maxY() - screen.maxY();
        e.centerArrowExtended.y += d;
        f.y -= d;
    }
}

}  // namespace Plendra
