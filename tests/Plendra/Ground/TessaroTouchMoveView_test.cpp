/*
 * Checks the geometry, selection and touch handling of the fixture views on the canvas. Each test
 * makes a view from a shape and frame, or a circle from a frame and a width, changes its angle,
 * zoom, size or selection, and reads back corners, frames or state. Frames are stored unturned;
 * the angle comes in when corners and touches are worked out. Selection changes report through a
 * callback and leave a time stamp that gives the selection order.
 */
#include "Ground/TessaroTouchMoveView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../../support/SteppedWallClock.h"
#include "Ground/TessaroCircleFixtureView.h"

namespace Plendra {
namespace {

// The points are the frame's corners turned about its centre, but their order depends on the
// angle. For {10, 20, 40, 60} at 90 degrees the centre is (30, 50), and the first point, (0, 70),
// is where the bottom right corner lands.
struct CornerCase {
    CanvasRect frame;
    double angle;
    std::array<CanvasPoint, 4> expected;  // TL, TR, BR, BL
};

// Expected corners worked out with python3's math module (fmod, radians,
// cos, sin) from the frame, the angle and the corner table.
const CornerCase kCornerCases[] = {
    {{0, 0, 100, 100},
     45,
     {{{50, -20.7106781187}, {120.710678119, 50}, {50, 120.710678119}, {-20.7106781187, 50}}}},
    {{10, 20, 40, 60}, 0, {{{10, 20}, {50, 20}, {50, 80}, {10, 80}}}},
    {{10, 20, 40, 60}, 90, {{{0, 70}, {0, 30}, {60, 30}, {60, 70}}}},
    {{10, 20, 40, 60},
     30,
     {{{27.6794919243, 14.0192378865},
       {62.3205080757, 34.0192378865},
       {32.3205080757, 85.9807621135},
       {-2.32050807569, 65.9807621135}}}},
    {{10, 20, 40, 60},
     300,
     {{{45.9807621135, 82.3205080757},
       {65.9807621135, 47.6794919243},
       {14.0192378865, 17.6794919243},
       {-5.98076211353, 52.3205080757}}}},
    // Outside 0..360: taken modulo 360, not from the origin.
    {{10, 20, 40, 60},
     -60,
     {{{45.9807621135, 82.3205080757},
       {65.9807621135, 47.6794919243},
       {14.0192378865, 17.6794919243},
       {-5.98076211353, 52.3205080757}}}},
    {{10, 20, 40, 60},
     750,
     {{{27.6794919243, 14.0192378865},
       {62.3205080757, 34.0192378865},
       {32.3205080757, 85.9807621135},
       {-2.32050807569, 65.9807621135}}}},
    {{10, 20, 40, 60},
     std::numeric_limits<double>::quiet_NaN(),
     {{{10, 20}, {50, 20}, {50, 80}, {10, 80}}}},
};

// Compares position by position, so the right four points in another order fail.
void expectCorners(const TessaroTouchMoveView& v, const std::array<CanvasPoint, 4>& want) {
    const auto got = v.corners();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-8) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-8) << "corner " << i;
    }
}

TEST(TessaroTouchMoveViewGeometry, RotatedCornersMatchPythonMath) {
    for (const auto& c : kCornerCases) {
        // Names the angle in a failure, since the checks in the helper are shared by all cases.
        SCOPED_TRACE(c.angle);
        auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, c.frame);
        v->setRotationAngle(c.angle);
        expectCorners(*v, c.expected);
    }
}

TEST(TessaroTouchMoveViewGeometry, EachViewTurnsByItsOwnAngleWhateverWasRotatedLast) {
    auto a = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {10, 20, 40, 60});
    auto b = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {0, 0, 100, 100});
    a->setRotationAngle(30);
    b->setRotationAngle(45);
    // Moving a after b was turned must still use 30 degrees.
    a->setFrame({10, 20, 40, 60});
    // Entry 3 is this same frame at 30 degrees, so the table's order matters here.
    expectCorners(*a, kCornerCases[3].expected);
}

TEST(TessaroTouchMoveViewGeometry, OutlineBoundsSizeAndTopLeft) {
    auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {10, 10, 50, 50});
    // The margin is 4 on each side: 10 - 4 = 6 and 50 + 2 * 4 = 58. At zoom 0.5 it is 2.5, so it
    // does not simply halve with the zoom.
    EXPECT_EQ(v->selectionOutlineFrame(), (CanvasRect{6, 6, 58, 58}));
    v->currentZoom = 0.5;
    EXPECT_EQ(v->selectionOutlineFrame(), (CanvasRect{7.5, 7.5, 55, 55}));

    auto r = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {5, 5, 10, 20});
    EXPECT_EQ(r->topLeftOf(), (CanvasPoint{5, 5}));
    const FixtureBounds b = r->fixtureBounds();
    EXPECT_EQ(b.centerX, 10);
    EXPECT_EQ(b.centerY, 15);
    EXPECT_EQ(b.halfWidth, 5);
    EXPECT_EQ(b.halfHeight, 10);

    auto round = TessaroCircleFixtureView::make({90, 90, 20, 20}, 700);
    round->tessaroViewSize = TessaroTouchMoveSize::L;
    round->currentZoom = 0.5;
    // Size and zoom are plain fields, so they are set before this call works out the frame from
    // them. The width becomes 700 * 0.5 / 9, and the view grows about its centre, which stays at
    // 90 + 20 / 2 = 100.
    round->applySize();
    EXPECT_NEAR(round->frame().width, 38.8888889, 1e-6);
    EXPECT_NEAR(round->center().x, 100, 1e-9);
    EXPECT_NEAR(round->center().y, 100, 1e-9);

    EXPECT_EQ(tessaroSizeFromDivisor(14), TessaroTouchMoveSize::M);
    EXPECT_EQ(tessaroSizeFromDivisor(1), TessaroTouchMoveSize::Various);
    // A divisor near a known one is not rounded to it: 13.9 gives no size although 14 is M.
    EXPECT_EQ(tessaroSizeFromDivisor(13.9), std::nullopt);
}

TEST(TessaroTouchMoveViewGeometry, BadFramesStayFiniteAndBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Not-a-number, infinite, negative and huge values at once; the corners must come out finite
    // and below 1e8, the width not negative.
    auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {nan, inf, -5, 1e300});
    v->setRotationAngle(1e308);
    for (const auto& p : v->corners()) {
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_TRUE(std::isfinite(p.y));
        EXPECT_LT(std::fabs(p.x), 1e8);
    }
    EXPECT_GE(v->frame().width, 0);
}

TEST(TessaroTouchMoveViewTouches, TapSelectsSecondTapDeselectsDragKeeps) {
    auto v = TessaroCircleFixtureView::make({0, 0, 10, 10}, 700);
    int calls = 0;
    v->updateEffectFixtureSelection = [&](TessaroTouchMoveView&) { ++calls; };
    v->tag = 7;

    // A touch that ends without having moved counts as a tap and flips the selection.
    v->touchBegan();
    v->touchEnded();
    EXPECT_EQ(v->tessaroSelectedMode, TessaroSelectedMode::Selected);
    EXPECT_GT(v->timeSelected, 0);
    EXPECT_EQ(v->tag, 7);

    v->touchBegan();
    // The move turns the touch into a drag, so its end leaves the selection as it was and the
    // callback is not called.
    v->touchMoved(true);
    v->touchEnded();
    EXPECT_EQ(v->tessaroSelectedMode, TessaroSelectedMode::Selected);

    v->touchBegan();
    v->touchEnded();
    EXPECT_EQ(v->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    // Deselecting clears the tag, while selecting left it at 7.
    EXPECT_EQ(v->tag, 0);
    EXPECT_EQ(calls, 2);

    // Holds back the callback for one selection change only; the flag is true again afterwards.
    v->canUpdateEffect = false;
    v->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(v->canUpdateEffect);

    v->setIsEnabled(false, false);
    EXPECT_EQ(v->fixtureFillColor, (RgbaColor{0.6, 0.6, 0.6, 1}));
    // A disabled view ignores the tap, which would otherwise have deselected it.
    v->touchBegan();
    v->touchEnded();
    EXPECT_EQ(v->tessaroSelectedMode, TessaroSelectedMode::Selected);
}

// The selection order is the order of the stamps: a wall clock set back or forward
// between two selections changes neither it nor the stamps' distance.
TEST(TessaroTouchMoveViewTouches, SelectionStampsKeepTheirOrderWhenTheWallClockSteps) {
    const SteppedWallClock::Scope scope;
    // Stamps that followed the wall clock would fail the first check when it is set back and the
    // second when it is set forward.
    for (const int64_t step : {-3600, 3600}) {
        auto first = TessaroCircleFixtureView::make({0, 0, 10, 10}, 700);
        auto second = TessaroCircleFixtureView::make({20, 0, 10, 10}, 700);
        first->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        SteppedWallClock::step(step);
        second->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        EXPECT_GT(second->timeSelected, first->timeSelected) << step;
        EXPECT_LT(second->timeSelected - first->timeSelected, 60) << step;
    }
}

TEST(TessaroTouchMoveViewTouches, HitTestFollowsRotationAndTouchGrowth) {
    auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Bar, {0, 0, 100, 10});
    EXPECT_TRUE(v->hitTest({90, 5}, 0));
    EXPECT_FALSE(v->hitTest({50, 40}, 0));
    // The point lies 5 outside the left edge, within reach of a touch grown by 20.
    EXPECT_TRUE(v->hitTest({-5, 5}, 20));
    // Turned about its centre (50, 5), the bar covers x 45 to 55 and y -45 to 55, so the two
    // points swap results.
    v->setRotationAngle(90);
    EXPECT_FALSE(v->hitTest({90, 5}, 0));
    EXPECT_TRUE(v->hitTest({50, 40}, 0));
}

// Squares and circles are drawn unturned: a turn an imported project stored for one moves
// neither its drawn body nor where a touch meets it.
TEST(TessaroTouchMoveViewTouches, UnturnedShapesAreMetWhereTheyAreDrawn) {
    // The same frame, turn and points as for the bar above, with the opposite results because the
    // turn is ignored.
    for (const auto shape : {TessaroTouchMoveShape::Square, TessaroTouchMoveShape::Circle}) {
        auto v = TessaroTouchMoveView::make(shape, {0, 0, 100, 10});
        v->setRotationAngle(90);
        EXPECT_TRUE(v->hitTest({90, 5}, 0)) << int(shape);
        EXPECT_FALSE(v->hitTest({50, 40}, 0)) << int(shape);
    }
}

}  // namespace
}  // namespace Plendra
