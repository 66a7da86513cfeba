/*
 * Connects the warp gestures with the selected fixtures' views. beginWarp prepares the manager for
 * a drag, refitWarpBox fits the box around the selection and tells the screen, and
 * scaleSelectedFixtures applies a pinch straight to the view frames. The first two do nothing
 * outside warp mode.
 */
#include "Canvas/WarpViewModel.h"

#include <cmath>

#include "Stage/FixtureValuesHelper.h"

namespace Plendra {

namespace {
bool inWarp(const FixtureModel& m) { return m.currentFixtureModeType == FixtureModeType::WARP; }
}  // namespace

void WarpViewModel::beginWarp() {
    if (!inWarp(m_fixtureModel)) return;
    // Loading measures the box and the touch point sets the origin; the weights depend on both, so
    // they are computed last.
    warpManager.loadWarpables(FixtureValuesHelper::selectedFixtureViews(m_fixtureModel));
    warpManager.touchOriginalX = warpInitialTouchPoint.x;
    warpManager.touchOriginalY = warpInitialTouchPoint.y;
    warpManager.computeProportionalMoves();
}

void WarpViewModel::refitWarpBox() {
    if (!inWarp(m_fixtureModel)) return;
    using H = FixtureValuesHelper;
    // With nothing selected there is nothing to enclose: the box is hidden and its last frame is
    // passed along unchanged.
    if (H::selectedFixtureViews(m_fixtureModel).empty()) {
        hideWarp = true;
        if (showHideWarp) showHideWarp(true, warpBoxFrame);
        return;
    }
    const double minX = H::selectedFixturesMinX(m_fixtureModel);
    const double minY = H::selectedFixturesMinY(m_fixtureModel);
    // The frame holds a size, not a far corner: edges at 20 and 120 give a width of 100.
    warpBoxFrame = {minX, minY, H::selectedFixturesMaxX(m_fixtureModel) - minX,
                    H::selectedFixturesMaxY(m_fixtureModel) - minY};
    hideWarp = false;
    if (showHideWarp) showHideWarp(false, warpBoxFrame);
}

void WarpViewModel::scaleSelectedFixtures() {
    using H = FixtureValuesHelper;
    const auto selected = H::selectedFixtureViews(m_fixtureModel);
    if (!selected.empty() && currentWarpScale != 0 && std::isfinite(warpScaleFactor)) {
        // The centre is taken before any view moves, so all of them scale about the same point.
        const double cx =
            (H::selectedFixturesMaxX(m_fixtureModel) + H::selectedFixturesMinX(m_fixtureModel)) *
            0.5;
        const double cy =
            (H::selectedFixturesMaxY(m_fixtureModel) + H::selectedFixturesMinY(m_fixtureModel)) *
            0.5;
        // warpScaleFactor is the total scale, so only the change since the last call is applied:
        // going from 1.2 to 1.5 gives 1.25. A last scale of 0 is ruled out above because it would
        // be the divisor.
        const double t = warpScaleFactor / currentWarpScale;
        for (const auto& v : selected) {
            CanvasRect f = v->frame();
            // Only the position is scaled; the views keep their size.
            f.x = cx + (f.x - cx) * t;
            f.y = cy + (f.y - cy) * t;
            v->setFrame(f);
        }
    }
    // Taken over even when nothing was selected, so that fixtures selected later don't jump by the
    // scale they missed.
    currentWarpScale = warpScaleFactor;
}

}  // namespace Plendra
