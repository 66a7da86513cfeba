/*
 * Scales and shifts the fixture views for pinches, resets and fitting. applyPinchScale() turns the
 * gesture's running scale into a relative step, and zoomStep() checks it against the limits,
 * applies it and records the new zoom in the views. resetAndFitZoom() first returns to baseZoom
 * and asks for centring, then takes one such step about the middle of the visible rectangle.
 */
#include "Stage/ZoomViewModel.h"

#include <algorithm>
#include <cmath>

#include "Stage/FixtureValuesHelper.h"

namespace Plendra {

// Scales about pinchPoint: with the point at x 100, a frame at 140 and s 1.5, the frame moves to
// 160. A scale that is not finite and positive is ignored, as it would ruin the frames.
void ZoomViewModel::scaleFixtureViews(double s) {
    if (!std::isfinite(s) || s <= 0) return;
    for (const auto& v : m_fixtureModel.views()) {
        const CanvasRect f = v->frame();
        v->setFrame({f.x - (pinchPoint.x - f.x) * (s - 1), f.y - (pinchPoint.y - f.y) * (s - 1),
                     f.width * s, f.height * s});
    }
}

void ZoomViewModel::applyZoomToFixtureViews() {
    for (const auto& v : m_fixtureModel.views()) v->currentZoom = currentZoom;
}

void ZoomViewModel::resetZoom() {
    // Kept for the ratio below, which needs the zoom from before the reset.
    const double old = currentZoom;
    currentZoom = baseZoom;
    applyZoomToFixtureViews();
    const double r = baseZoom / old;
    // Scaled about the middle of the visible rectangle, then shifted by its
    // origin; the warp keeps its own scale.
    const double w = screenVisibleRect.width, h = screenVisibleRect.height;
    // Going from zoom 2 to 1 gives r 0.5: in a visible width of 800, a frame at x 600 moves to
    // 500, then shifts by the origin.
    for (const auto& v : m_fixtureModel.views()) {
        const CanvasRect f = v->frame();
        v->setFrame({f.x + (f.x - w / 2) * (r - 1) - screenVisibleRect.x,
                     f.y + (f.y - h / 2) * (r - 1) - screenVisibleRect.y, f.width * r,
                     f.height * r});
    }
}

void ZoomViewModel::fitFixturesInView() {
    centerFixturesInView(FixtureValuesHelper::fixturesMinX(m_fixtureModel),
                         FixtureValuesHelper::fixturesMaxX(m_fixtureModel),
                         FixtureValuesHelper::fixturesMinY(m_fixtureModel),
                         FixtureValuesHelper::fixturesMaxY(m_fixtureModel));
}

void ZoomViewModel::centerFixturesInView(double minX, double maxX, double minY, double maxY) {
    const CanvasRect& r = screenVisibleRect;
    // The way from the visible middle to the fixtures' middle, positive when they lie to the
    // right. Without an animateZoom callback nothing moves.
    const double dx = minX + (maxX - minX) * 0.5 - r.width * 0.5 - r.x;
    const double dy = minY + (maxY - minY) * 0.5 - r.height * 0.5 - r.y;
    if (animateZoom) animateZoom(dx, dy);
}

void ZoomViewModel::applyPinchScale() {
    if (!std::isfinite(pinchScale) || pinchScale <= 0 || lastZoomScale == 0) return;
    // pinchScale runs on through the gesture, so going from 1.2 to 1.5 is a step of 1.25.
    relativeZoomScale = pinchScale / lastZoomScale;
    lastZoomScale = pinchScale;
    if (m_fixtureModel.currentFixtureModeType == FixtureModeType::WARP) {
        if (warpZoom) warpZoom();
        return;
    }
    zoomStep(relativeZoomScale);
}

void ZoomViewModel::zoomStep(double relative) {
    double z = currentZoom * relative;
    z = std::max(std::min(z, maximumZoomFactor), minimumZoomFactor);
    // A step that reaches either limit is dropped whole, leaving views and zoom unchanged.
    if (!(z > minimumZoomFactor && z < maximumZoomFactor)) return;
    // The callback takes the absolute zoom, scaleFixtureViews() the relative factor.
    if (pinchZoom)
        pinchZoom(z);
    else
        scaleFixtureViews(relative);
    currentZoom = z;
    applyZoomToFixtureViews();
}

double ZoomViewModel::fitZoomScale() const {
    if (m_fixtureModel.fixturesDictionary.empty()) return -1;
    const CanvasPoint c = screenVisibleRect.center();
    // Only the right and bottom extents are measured, which stand for both sides once the fixtures
    // are centred. An extent of 0 or less sets no limit. For 800 by 600 with halves 500 and 200,
    // the height allows 1.5, the cap 1.3 and the width 0.8, so 0.8 is returned.
    const double halfW = FixtureValuesHelper::fixturesMaxX(m_fixtureModel) - c.x;
    const double halfH = FixtureValuesHelper::fixturesMaxY(m_fixtureModel) - c.y;
    double scale = 1.3;
    if (halfH > 0) scale = std::min(scale, screenVisibleRect.height / 2 / halfH);
    if (halfW > 0) scale = std::min(scale, screenVisibleRect.width / 2 / halfW);
    return scale;
}

void ZoomViewModel::resetAndFitZoom() {
    if (!resetAndFit()) return;
    // zoomStep() may scale about this point, so it is set beforehand.
    pinchPoint = screenVisibleRect.center();
    const double scale = fitZoomScale();
    if (scale > 0) {
        relativeZoomScale = scale;
        zoomStep(scale);
    }
    // The next pinch is measured from 1 again.
    lastZoomScale = 1.0;
}

bool ZoomViewModel::resetAndFit() {
    if (m_fixtureModel.fixturesDictionary.empty()) return false;
    resetZoom();
    fitFixturesInView();
    return true;
}

}  // namespace Plendra
