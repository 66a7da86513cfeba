/*
 * Applies the drawn selection box to one fixture view at a time. updateSelection decides whether
 * the box reaches the view, applyBoxMode changes the selection as the current tool mode asks, and
 * the view's selectChanged flag remembers that this box did it. That flag lets a view be changed
 * once and put back when the box leaves it.
 */
#include "Canvas/DrawBoxViewModel.h"

#include <array>

namespace Plendra {

namespace {

// Strict comparisons: rectangles that merely share an edge do not intersect.
bool intersects(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

bool segmentsCross(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasPoint d) {
    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    const double nu = (d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x);
    const double nt = (b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x);
    // Parallel segments have no single crossing point, and den would be a zero divisor below.
    if (den == 0) return nu == 0 && nt == 0;
    const double u = nu / den, t = nt / den;
    return u >= 0 && u <= 1 && t >= 0 && t <= 1;
}

}  // namespace

// A box drawn leftwards from x 100 with width -30 becomes x 70 with width 30.
CanvasRect DrawBoxViewModel::standardizedBox() const {
    CanvasRect r = boxFrame;
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

void DrawBoxViewModel::updateSelection(TessaroTouchMoveView& v) {
    const bool turned = v.isDrawnTurned();
    if (v.isEnabled && intersects(turned ? v.rotatedBoundingBox() : v.frame(), standardizedBox())) {
        // For a turned view the bounding box is just a quick first test. If its real edges are not
        // crossed, the view is neither changed nor put back.
        if (!turned || boxCrossesRotatedFixture(v)) applyBoxMode(v);
        return;
    }
    // Only a change made by the box is reversed, so a selection from before stays.
    if (!v.selectChanged) return;
    v.selectChanged = false;
    v.setTessaroSelectedMode(v.tessaroSelectedMode == TessaroSelectedMode::Unselected
                                 ? TessaroSelectedMode::Selected
                                 : TessaroSelectedMode::Unselected);
}

void DrawBoxViewModel::applyBoxMode(TessaroTouchMoveView& v) {
    if (v.selectChanged) return;
    const auto mode = m_model.currentFixtureModeType;
    if (mode == FixtureModeType::SELECT_BOX &&
        v.tessaroSelectedMode == TessaroSelectedMode::Unselected) {
        v.setTessaroSelectedMode(TessaroSelectedMode::Selected);
        v.selectChanged = true;
    } else if (mode == FixtureModeType::DESELECT_BOX &&
               v.tessaroSelectedMode == TessaroSelectedMode::Selected) {
        v.setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        v.selectChanged = true;
    }
}

bool DrawBoxViewModel::boxCrossesRotatedFixture(const TessaroTouchMoveView& v) const {
    const CanvasRect b = standardizedBox();
    const std::array<CanvasPoint, 4> box = {
        {{b.x, b.y}, {b.maxX(), b.y}, {b.maxX(), b.maxY()}, {b.x, b.maxY()}}};
    const auto f = v.corners();
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            if (segmentsCross(box[j], box[(j + 1) % 4], f[i], f[(i + 1) % 4])) return true;
    return false;
}

}  // namespace Plendra
