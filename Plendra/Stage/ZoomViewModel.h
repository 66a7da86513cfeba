#pragma once

#include <functional>

#include "Stage/FixtureModel.h"

namespace Plendra {

// The canvas zoom: no view transform, every zoom step rewrites the frames of
// the fixture views.
class ZoomViewModel {
public:
    explicit ZoomViewModel(FixtureModel& fixtureModel) : m_fixtureModel(fixtureModel) {}

    void scaleFixtureViews(double scale);
    void resetZoom();
    void fitFixturesInView();
    void centerFixturesInView(double minX, double maxX, double minY, double maxY);
    // One pinch or wheel step from pinchScale; steps reaching a limit are dropped.
    void applyPinchScale();
    void applyZoomToFixtureViews();
    // resetZoom and fitFixturesInView, only when the canvas holds fixtures.
    bool resetAndFit();
    // The factor that makes the fixtures fill the visible rectangle, at most
    // 1.3, measured from the rectangle's centre; -1 when nothing fits.
    double fitZoomScale() const;
    // The canvas's reset: back to the base zoom, centred, then scaled to fit
    // about the visible centre. The warp scale is never touched by it.
    void resetAndFitZoom();

    CanvasRect screenVisibleRect;
    double currentZoom = 1.0;
    double baseZoom = 1.0;
    double fixtureFrameIncrease = 40.0;
    double lastZoomScale = 1.0;
    double minimumZoomFactor = 0.05;
    double maximumZoomFactor = 4.0;
    double pinchScale = 0.0;
    double relativeZoomScale = 1.0;
    CanvasPoint pinchPoint;
    std::function<void(double, double)> animateZoom;
    std::function<void()> warpZoom;
    std::function<void(double)> pinchZoom;

    // How far a view's touch area grows at the current zoom.
    double touchGrowth() const {
        return currentZoom < 1 ? (1 - currentZoom) * fixtureFrameIncrease : 0;
    }

private:
    void zoomStep(double relative);

    FixtureModel& m_fixtureModel;
};

}  // namespace Plendra
