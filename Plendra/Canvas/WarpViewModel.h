#pragma once

#include <functional>

#include "Canvas/WarpManager.h"
#include "Stage/FixtureModel.h"

namespace Plendra {

// The canvas's warp state: the box, the pinch scale and the gesture's start.
class WarpViewModel {
public:
    explicit WarpViewModel(FixtureModel& fixtureModel) : m_fixtureModel(fixtureModel) {}

    void refitWarpBox();
    void scaleSelectedFixtures();
    void beginWarp();

    double currentWarpScale = 1.0;
    CanvasRect warpBoxFrame;
    CanvasPoint warpInitialTouchPoint;
    WarpManager warpManager{WarpDisplayProperties(5.0)};
    std::function<void()> updateWarpBox;
    std::function<void(bool hide, CanvasRect frame)> showHideWarp;
    bool hideWarp = true;
    double warpScaleFactor = 1.0;

private:
    FixtureModel& m_fixtureModel;
};

}  // namespace Plendra
