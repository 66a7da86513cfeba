/*
 * Checks pinching, resetting and fitting on a model whose canvas is played by three callbacks. A
 * pinch is turned into a relative step, tested against the limits, and handed to the warp or the
 * pinch callback depending on the mode. The callbacks move and scale the views as a canvas would,
 * so the tests can judge the resulting frames.
 */
#include "Stage/ZoomViewModel.h"

#include <gtest/gtest.h>

#include "Plendra/Canvas/CanvasTestSupport.h"
#include "Stage/FixtureValuesHelper.h"

namespace Plendra {
namespace {

class ZoomViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { zoom.screenVisibleRect = {0, 0, 1000, 800}; }
    FixtureModel model;
    int warps = 0, pinches = 0;
    // The callbacks reach back into this member through the captured pointer, which works because
    // they run after construction.
    ZoomViewModel zoom{model,
                       // As the canvas answers a pan: everything moves by minus the offset.
                       {.animateZoom =
                            [this](double dx, double dy) {
                                for (auto& v : model.views()) {
                                    CanvasRect f = v->frame();
                                    v->setFrame({f.x - dx, f.y - dy, f.width, f.height});
                                }
                            },
                        .warpZoom = [this] { ++warps; },
                        // As the canvas answers a pinch: the views scale by the step.
                        .pinchZoom =
                            [this](double) {
                                ++pinches;
                                zoom.scaleFixtureViews(zoom.relativeZoomScale);
                            }}};
};

TEST_F(ZoomViewModelTest, StepsAtOrPastTheLimitsAreDroppedButStillCounted) {
    auto v = addView(model, {10, 10, 20, 20});
    struct Step {
        double startZoom, pinch, wantZoom;
    };
    // The products are 4, 6 and 0.05, which are dropped, and 1.5, which is taken.
    const Step steps[] = {{2.0, 2.0, 2.0}, {2.0, 3.0, 2.0}, {0.1, 0.5, 0.1}, {1.0, 1.5, 1.5}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pinch);
        zoom.currentZoom = s.startZoom;
        zoom.lastZoomScale = 1.0;
        zoom.pinchScale = s.pinch;
        const CanvasRect before = v->frame();
        zoom.applyPinchScale();
        EXPECT_DOUBLE_EQ(zoom.currentZoom, s.wantZoom);
        // The step is recorded even when dropped, so the next pinch is measured from the fingers'
        // latest scale and not from the last one accepted.
        EXPECT_DOUBLE_EQ(zoom.relativeZoomScale, s.pinch);
        EXPECT_DOUBLE_EQ(zoom.lastZoomScale, s.pinch);
        if (s.wantZoom == s.startZoom) {
            EXPECT_EQ(v->frame(), before);
        }
    }
    EXPECT_DOUBLE_EQ(v->currentZoom, 1.5);
}

TEST_F(ZoomViewModelTest, WarpModePinchCallsOnlyTheWarp) {
    auto v = addView(model, {10, 10, 20, 20});
    model.currentFixtureModeType = FixtureModeType::WARP;
    zoom.pinchScale = 1.5;
    zoom.applyPinchScale();
    EXPECT_EQ(warps, 1);
    // Neither the zoom value nor the views may change here, since the gesture belongs to the warp.
    EXPECT_EQ(pinches, 0);
    EXPECT_EQ(zoom.currentZoom, 1.0);
    EXPECT_EQ(v->frame(), (CanvasRect{10, 10, 20, 20}));
}

TEST_F(ZoomViewModelTest, ScaleAboutPinchPointAndResetHalvesTowardsTheMiddle) {
    auto v = addView(model, {110, 120, 20, 10});
    zoom.pinchPoint = {100, 100};
    zoom.scaleFixtureViews(1.0);
    EXPECT_EQ(v->frame(), (CanvasRect{110, 120, 20, 10}));
    zoom.scaleFixtureViews(2.0);
    // Distances from the pinch point double: 100 + 10 * 2 = 120 and 100 + 20 * 2 = 140.
    EXPECT_EQ(v->frame(), (CanvasRect{120, 140, 40, 20}));

    zoom.currentZoom = 2.0;
    zoom.screenVisibleRect = {5, 7, 1000, 800};
    v->setFrame({700, 600, 40, 20});
    zoom.resetZoom();
    EXPECT_EQ(zoom.currentZoom, 1.0);
    // Halved towards 500, 400: 500 + (700 - 500) / 2 = 600 and 400 + (600 - 400) / 2 = 500, then
    // moved back by the rectangle's origin.
    EXPECT_EQ(v->frame(), (CanvasRect{600 - 5, 500 - 7, 20, 10}));
}

TEST_F(ZoomViewModelTest, FitCentresTheTrueBoxEvenAboveTheTop) {
    auto v = addView(model, {-300, -500, 100, 100});
    zoom.fitFixturesInView();
    EXPECT_EQ(v->center(), (CanvasPoint{500, 400}));

    addView(model, {-300, -900, 100, 100});
    zoom.fitFixturesInView();
    // Minimum plus maximum is twice the middle of the box, so 800 means it is centred on y = 400.
    EXPECT_DOUBLE_EQ(
        FixtureValuesHelper::fixturesMinY(model) + FixtureValuesHelper::fixturesMaxY(model), 800);
}

TEST_F(ZoomViewModelTest, FitScaleIsMeasuredFromTheVisibleCentre) {
    // With no fixtures there is no scale, and -1 says so.
    EXPECT_EQ(zoom.fitZoomScale(), -1);
    auto v = addView(model, {0, 0, 100, 100});
    zoom.fitFixturesInView();
    // The half height of 50 would fit eight times into 400, yet the scale stops at 1.3.
    EXPECT_DOUBLE_EQ(zoom.fitZoomScale(), 1.3);

    // A visible rectangle that does not start at the origin: the half box is
    // still 200 x 100 once centred.
    zoom.screenVisibleRect = {300, 200, 1000, 800};
    v->setFrame({0, 0, 400, 200});
    zoom.fitFixturesInView();
    EXPECT_EQ(v->center(), (CanvasPoint{800, 600}));
    EXPECT_DOUBLE_EQ(zoom.fitZoomScale(), 1.3);
    v->setFrame({600, 500, 1000, 200});
    zoom.fitFixturesInView();
    // The half width is 500, equal to the room beside the centre, so the width allows no
    // enlarging.
    EXPECT_DOUBLE_EQ(zoom.fitZoomScale(), 1.0);
}

TEST_F(ZoomViewModelTest, ResetInWarpModeZoomsTheCanvasAndNeverTheWarp) {
    auto v = addView(model, {0, 0, 100, 100});
    model.currentFixtureModeType = FixtureModeType::WARP;
    zoom.resetAndFitZoom();
    EXPECT_EQ(warps, 0);
    EXPECT_DOUBLE_EQ(zoom.currentZoom, 1.3);
    EXPECT_NEAR(v->center().x, 500, 1e-9);
    EXPECT_NEAR(v->frame().width, 130, 1e-9);
    // Back to neutral, so the next pinch starts from 1.
    EXPECT_EQ(zoom.lastZoomScale, 1.0);

    FixtureModel none;
    ZoomViewModel empty{none};
    // An empty model has nothing to fit, which is reported as false, here without canvas
    // callbacks.
    EXPECT_FALSE(empty.resetAndFit());
}

}  // namespace
}  // namespace Plendra
