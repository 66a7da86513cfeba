#pragma once

#include <functional>

#include "Ground/Required.h"
#include "Stage/FixtureModel.h"

namespace Plendra {

// The canvas zoom: no view transform, every zoom step rewrites the frames of
// the fixture views.
class ZoomViewModel {
public:
    // How the canvas showing the zoom answers it, every one given (null: not answered).
    struct Links {
        Required<std::function<void(double dx, double dy)>> animateZoom;
        Required<std::function<void()>> warpZoom;
        Required<std::function<void(double zoom)>> pinchZoom;
    };
    ZoomViewModel(FixtureModel& fixtureModel, Links links)
        : animateZoom(links.animateZoom.value()),
          warpZoom(links.warpZoom.value()),
          pinchZoom(links.pinchZoom.value()),
          m_fixtureModel(fixtureModel) {}
    // A zoom no canvas answers: only its numbers and the views' frames change.
    explicit ZoomViewModel(FixtureModel& fixtureModel)
        : ZoomViewModel(fixtureModel,
                        {.animateZoom = nullptr, .warpZoom = nullptr, .pinchZoom = nullptr}) {}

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
    const std::function<void(double, double)> animateZoom;
    const std::function<void()> warpZoom;
    const std::function<void(double)> pinchZoom;

    // How far a view's touch area grows at the current zoom.
    double touchGrowth() const {
        return currentZoom < 1 ? (1 - currentZoom) * fixtureFrameIncrease : 0;
    }

private:
    void zoomStep(double relative);

    FixtureModel& m_fixtureModel;
};

}  // namespace Plendra
