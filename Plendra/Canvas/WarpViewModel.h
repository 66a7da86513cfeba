#pragma once

#include <functional>
#include <utility>

#include "Canvas/WarpManager.h"
#include "Ground/Required.h"
#include "Stage/FixtureModel.h"

namespace Plendra {

// The canvas's warp state: the box, the pinch scale and the gesture's start.
class WarpViewModel {
public:
    // What the screen shows of the warp, every one given (null where it shows nothing).
    struct Links {
        // After a warp zoom scaled the selection.
        Required<std::function<void()>> updateWarpBox;
        Required<std::function<void(bool hide, CanvasRect frame)>> showHideWarp;
    };
    WarpViewModel(FixtureModel& fixtureModel, Links links)
        : updateWarpBox(links.updateWarpBox.value()),
          showHideWarp(links.showHideWarp.value()),
          m_fixtureModel(fixtureModel) {}
    // A warp no screen shows.
    explicit WarpViewModel(FixtureModel& fixtureModel)
        : WarpViewModel(fixtureModel, {.updateWarpBox = nullptr, .showHideWarp = nullptr}) {}

    void refitWarpBox();
    void scaleSelectedFixtures();
    void beginWarp();

    double currentWarpScale = 1.0;
    CanvasRect warpBoxFrame;
    CanvasPoint warpInitialTouchPoint;
    WarpManager warpManager{WarpDisplayProperties(5.0)};
    const std::function<void()> updateWarpBox;
    const std::function<void(bool hide, CanvasRect frame)> showHideWarp;
    bool hideWarp = true;
    double warpScaleFactor = 1.0;

private:
    FixtureModel& m_fixtureModel;
};

}  // namespace Plendra
