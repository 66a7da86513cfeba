/*
 * Keeps a canvas view's frame, turned corners and selection state in step. Changes of frame or
 * angle end in applyRotation, which refreshes the corners that the bounding box reads and the
 * radians that hitTest turns back by. Touches and enabling go through setTessaroSelectedMode,
 * which stamps the selection and may run the callback. Writing viewFrame or rotationAngle directly
 * skips this, so the corners stay old until applyRotation runs.
 */
#include "Ground/TessaroTouchMoveView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Ground/EffectClock.h"
#include "Ground/LargePageSlots.h"

namespace Plendra {

namespace {

// Frames from imported projects may hold anything; keep them finite and
// within a range the painter and the extents can take.
double bounded(double v, double limit) {
    // Needed before the clamp, since std::clamp hands a NaN back unchanged.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -limit, limit);
}

constexpr double kCoordinateLimit = 1e7;

}  // namespace

TessaroTouchMoveView::Ref TessaroTouchMoveView::make(TessaroTouchMoveShape shape,
                                                     CanvasRect frame) {
    auto view = makeInLargePageSlots<TessaroTouchMoveView>();
    view->shape = shape;
    // Held weakly, so the view does not keep itself alive; effectViews needs it to return this
    // view as a shared pointer.
    view->m_self = view;
    view->setFrame(frame);
    return view;
}

std::vector<TessaroTouchMoveView::Ref> TessaroTouchMoveView::effectViews() const {
    if (!m_cells.empty()) return m_cells;
    if (auto self = m_self.lock()) return {self};
    return {};
}

void TessaroTouchMoveView::setCells(std::vector<Ref> cells) {
    m_cells = std::move(cells);
    matrixSubTotal = m_cells.empty() ? 1 : static_cast<int>(m_cells.size());
}

void TessaroTouchMoveView::setFrame(CanvasRect frame) {
    viewFrame = {bounded(frame.x, kCoordinateLimit), bounded(frame.y, kCoordinateLimit),
                 std::max(0.0, bounded(frame.width, kCoordinateLimit)),
                 std::max(0.0, bounded(frame.height, kCoordinateLimit))};
    // Runs before frameChanged, so an override that lays out cells finds the corners already
    // matching the new frame.
    applyRotation();
    frameChanged();
}

void TessaroTouchMoveView::setCenter(CanvasPoint c) {
    setFrame({c.x - viewFrame.width * 0.5, c.y - viewFrame.height * 0.5, viewFrame.width,
              viewFrame.height});
}

void TessaroTouchMoveView::setRotationAngle(double degrees) {
    rotationAngle = std::isfinite(degrees) ? degrees : 0;
    applyRotation();
}

double TessaroTouchMoveView::normalizedDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below.
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must count as 0.
    return a >= 360.0 ? 0.0 : a;
}

// The effects' clock: a wall clock set back between two selections must not
// reverse their order, and the effects stamp their selections with it too.
double TessaroTouchMoveView::referenceNow() { return EffectClock::nowMs() / 1000.0; }

void TessaroTouchMoveView::applyRotation() {
    const double a = normalizedDegrees(rotationAngle);
    angleToMove = a / 180.0 * std::numbers::pi;
    const double c = std::cos(angleToMove);
    const double s = std::sin(angleToMove);
    const CanvasRect& f = viewFrame;
    const CanvasPoint tl{f.x, f.y}, tr{f.maxX(), f.y}, br{f.maxX(), f.maxY()}, bl{f.x, f.maxY()};
    // Which frame corner becomes which named corner follows the quarter the
    // angle falls in, so "top left" stays near the top left on screen.
    std::array<CanvasPoint, 4> src;
    if (a < 90)
        src = {tl, tr, br, bl};
    else if (a < 270)
        src = {br, bl, tl, tr};
    else
        src = {bl, br, tr, tl};
    const CanvasPoint ctr = f.center();
    // Turns clockwise on the y-down canvas: at 90 degrees a point 10 right of the centre lands 10
    // below it.
    auto turn = [&](CanvasPoint p) {
        const double dx = p.x - ctr.x, dy = p.y - ctr.y;
        return CanvasPoint{ctr.x + dx * c - dy * s, ctr.y + dx * s + dy * c};
    };
    rotatedTLCorner = turn(src[0]);
    rotatedTRCorner = turn(src[1]);
    rotatedBRCorner = turn(src[2]);
    rotatedBLCorner = turn(src[3]);
}

CanvasPoint TessaroTouchMoveView::topLeftOf() const {
    const CanvasRect b = rotatedBoundingBox();
    return {b.x, b.y};
}

// Takes the extremes of all four corners, so it does not matter which corner bears which name. A
// 40 x 20 frame turned by 90 degrees gives a 20 x 40 box about the same centre.
CanvasRect TessaroTouchMoveView::rotatedBoundingBox() const {
    const auto cs = corners();
    double minX = cs[0].x, maxX = cs[0].x, minY = cs[0].y, maxY = cs[0].y;
    for (const auto& p : cs) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

CanvasRect TessaroTouchMoveView::selectionOutlineFrame() const {
    // The margin shrinks with the zoom below 1 but does not grow above it. A width of 100 gives
    // 108 at zoom 1 and 105 at zoom 0.5.
    const double e = currentZoom >= 1 ? 3.0 : 3.0 * currentZoom;
    return {viewFrame.x - 1 - e, viewFrame.y - 1 - e, viewFrame.width + 2 + 2 * e,
            viewFrame.height + 2 + 2 * e};
}

FixtureBounds TessaroTouchMoveView::fixtureBounds() const {
    const CanvasPoint c = center();
    return {c.x, c.y, viewFrame.width * 0.5, viewFrame.height * 0.5};
}

// Turns the point back by the view's angle instead of turning the frame, so a plain rectangle test
// is enough. A `grow` of 10 adds 5 on each side.
bool TessaroTouchMoveView::hitTest(CanvasPoint p, double grow) const {
    CanvasPoint q = p;
    if (isDrawnTurned()) {
        const double t = -angleToMove;
        const double c = std::cos(t), s = std::sin(t);
        const CanvasPoint ctr = center();
        const double dx = p.x - ctr.x, dy = p.y - ctr.y;
        q = {dx * c - dy * s + ctr.x, dy * c + dx * s + ctr.y};
    }
    const CanvasRect area{viewFrame.x - grow * 0.5, viewFrame.y - grow * 0.5,
                          viewFrame.width + grow, viewFrame.height + grow};
    return area.contains(q);
}

// Runs in full even when the mode stays the same, so selecting an enabled view again renews its
// stamp. A disabled view can be selected, but gets no stamp and loses its tag.
void TessaroTouchMoveView::setTessaroSelectedMode(TessaroSelectedMode mode) {
    tessaroSelectedMode = mode;
    if (mode == TessaroSelectedMode::Selected && isEnabled)
        timeSelected = referenceNow();
    else
        tag = 0;
    notifySelectionChanged();
    // Set only after the notification, so a false value holds back one callback and the next goes
    // through.
    canUpdateEffect = true;
}

void TessaroTouchMoveView::setIsEnabled(bool enabled, bool sceneScreenShown) {
    isEnabled = enabled;
    if (!enabled) {
        tessaroFillMode = TessaroFillMode::Disabled;
        // Reaches the cells of a matrix, or this view when it has none.
        for (auto& v : effectViews()) v->fixtureFillColor = {0.6, 0.6, 0.6, 1};
    } else {
        tessaroFillMode = sceneScreenShown ? TessaroFillMode::Scene : TessaroFillMode::Fixture;
        // In Scene mode the colours are left as they are.
        if (tessaroFillMode == TessaroFillMode::Fixture)
            for (auto& v : effectViews()) v->fixtureFillColor = RgbaColor::black();
    }
    // Repeats the current mode to renew the stamp or tag and notify; the fill mode must be set by
    // now, because notifySelectionChanged reads it.
    setTessaroSelectedMode(tessaroSelectedMode);
}

void TessaroTouchMoveView::touchBegan() {
    if (!isEnabled || tessaroSelectedMode != TessaroSelectedMode::Unselected) return;
    setTessaroSelectedMode(TessaroSelectedMode::Selected);
    // Tells touchEnded that this touch made the selection. A first tap thus selects, and a second
    // one, which returns early above, unselects on release.
    justChanged = true;
}

void TessaroTouchMoveView::touchMoved(bool reallyMoved) {
    // A real drag also sets the mark, so moving a selected view does not unselect it.
    if (reallyMoved) justChanged = true;
}

void TessaroTouchMoveView::touchEnded() {
    if (isEnabled && tessaroSelectedMode == TessaroSelectedMode::Selected && !justChanged)
        setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    // Cleared whatever happened, so the next touch starts fresh.
    justChanged = false;
}

void TessaroTouchMoveView::notifySelectionChanged() {
    // While scenes are shown, selections reach the callback only in edit mode.
    if (tessaroFillMode == TessaroFillMode::Scene && !editMode) return;
    if (canUpdateEffect && updateEffectFixtureSelection) updateEffectFixtureSelection(*this);
}

}  // namespace Plendra
