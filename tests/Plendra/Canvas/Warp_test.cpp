/*
 * Moves and scales groups of objects and checks where each one lands. The first tests drive
 * WarpManager directly: views are loaded, a touch origin is set, the weights are computed from it,
 * and only then does a move use them. The last test goes through WarpViewModel, which adds the
 * mode, the selection and the showing and hiding of the box. Expected places are worked out by
 * hand from small, round frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Canvas/WarpViewModel.h"
#include "CanvasTestSupport.h"

namespace Plendra {
namespace {

// Objects of width 2 whose centres are at the given x, in a box from 0 to 300.
WarpManager managerWithCentres(FixtureModel& m, std::initializer_list<double> xs) {
    // The two end views, 0 to 2 and 298 to 300, fix the box at 300 wide whatever is under test.
    // The objects asked for are loaded after them, so a single one is found at the back of the
    // list.
    WarpManager w{WarpDisplayProperties(5.0)};
    std::vector<TessaroTouchMoveView::Ref> views;
    views.push_back(addView(m, {0, 0, 2, 2}));
    views.push_back(addView(m, {298, 0, 2, 2}));
    for (double x : xs) views.push_back(addView(m, {x - 1, 0, 2, 2}));
    w.loadWarpables(views);
    return w;
}

TEST(Warp, WeightsByWhereTheTouchStarts) {
    struct Case {
        double tx, ox, weight;
    };
    // x weights only: the y extent (2) is too small to divide.
    const Case cases[] = {
        {150, 150, 1.0}, {150, 225, 0.75},    {150, 75, 0.75},      {50, 290, 0.0210013},
        {50, 50, 1.0},   {50, 20, 0.9414237}, {250, 10, 0.0210013}, {0, 100, 0.6276602},
    };
    // With the touch at 150 and the object at 225, the weight equals 1 - (75/150)² = 0.75. Touches
    // at 50 and 250 mirror each other: objects at 290 and 10 get the same small weight.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << " " << c.ox);
        FixtureModel m;
        WarpManager w = managerWithCentres(m, {c.ox});
        const auto& p = w.warpDisplayProperties;
        EXPECT_TRUE(p.horizontallyDivided);
        EXPECT_FALSE(p.verticallyDivided);
        EXPECT_NEAR(p.x1, 99.99, 1e-9);
        EXPECT_NEAR(p.x2, 200.01, 1e-9);
        // The origin has to be set before the weights are computed. Its y of 1 is the row of the
        // centres, leaving no vertical distance.
        w.touchOriginalX = c.tx;
        w.touchOriginalY = 1;
        w.computeProportionalMoves();
        EXPECT_NEAR(w.warpableObjectList.back().proportionalMove, c.weight, 1e-7);
    }
}

TEST(Warp, NarrowBoxIsUndividedAndAMoveAfterAScaleStartsOver) {
    FixtureModel m;
    WarpManager w{WarpDisplayProperties(5.0)};
    w.loadWarpables({addView(m, {0, 0, 2, 2}), addView(m, {10, 0, 2, 2})});
    EXPECT_FALSE(w.warpDisplayProperties.horizontallyDivided);
    w.touchOriginalX = 1;
    w.touchOriginalY = 1;
    w.computeProportionalMoves();
    const double weight = w.warpableObjectList[1].proportionalMove;
    // The box runs from 0 to 12 and the touch is at 1, so the far edge is 11 away and the second
    // centre 10: 1 - (10/11)², about 0.17.
    EXPECT_NEAR(weight, 1 - 100.0 / 121.0, 1e-12);

    // Scaling by 2 about the box's middle, 6, takes the centre at 11 to 6 + 5 * 2 = 16. The move
    // that follows counts from 11 again, not from 16.
    w.scaleWarp(2.0);
    EXPECT_DOUBLE_EQ(w.warpableObjectList[1].warpedX, 16);
    w.warpTo(31, 1);
    EXPECT_DOUBLE_EQ(w.warpableObjectList[0].warpedX, 31);
    EXPECT_DOUBLE_EQ(w.warpableObjectList[1].warpedX, 11 + 30 * weight);
    EXPECT_DOUBLE_EQ(w.warpableObjectList[1].warpable->center().x, 11 + 30 * weight);
    // The objects have changed sides: the lightly weighted second one now gives the left edge, and
    // the first, centred on 31, gives the right.
    EXPECT_DOUBLE_EQ(w.warpDisplayProperties.bounds.left, 10 + 30 * weight);
    EXPECT_DOUBLE_EQ(w.warpDisplayProperties.bounds.right, 32);
}

TEST(WarpViewModel, BoxOnlyInWarpModeAndPinchScalesOrigins) {
    FixtureModel m;
    // Shows count up and hides count down, so 0 means that they balance.
    int shown = 0;
    WarpViewModel warp{m, {.updateWarpBox = nullptr, .showHideWarp = [&](bool hide, CanvasRect) {
                               shown += hide ? -1 : 1;
                           }}};
    auto a = addView(m, {0, 0, 10, 10}, true);
    auto b = addView(m, {90, 90, 10, 10}, true);

    warp.refitWarpBox();
    EXPECT_TRUE(warp.hideWarp);
    EXPECT_EQ(shown, 0);

    m.currentFixtureModeType = FixtureModeType::WARP;
    warp.refitWarpBox();
    EXPECT_FALSE(warp.hideWarp);
    EXPECT_EQ(warp.warpBoxFrame, (CanvasRect{0, 0, 100, 100}));

    // Origins are scaled about the box's middle, 50, and sizes are kept: 0 goes to 50 - 50 * 1.1 =
    // -5 and 90 to 50 + 40 * 1.1 = 94. Scaling the centres would give -4.5 and 94.5 instead.
    warp.warpScaleFactor = warp.currentWarpScale * 1.1;
    warp.scaleSelectedFixtures();
    EXPECT_DOUBLE_EQ(warp.currentWarpScale, 1.1);
    EXPECT_NEAR(a->frame().x, -5, 1e-9);
    EXPECT_NEAR(b->frame().x, 94, 1e-9);
    EXPECT_EQ(b->frame().width, 10);

    a->tessaroSelectedMode = b->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    warp.refitWarpBox();
    EXPECT_TRUE(warp.hideWarp);
    EXPECT_EQ(shown, 0);

    b->tessaroSelectedMode = TessaroSelectedMode::Selected;
    // The touch is on the centre of the only selected view, so it takes the full 30, from 94 to
    // 124, while the unselected one stays.
    warp.warpInitialTouchPoint = b->center();
    warp.beginWarp();
    warp.warpManager.warpTo(b->center().x + 30, b->center().y);
    EXPECT_NEAR(b->frame().x, 124, 1e-9);
    EXPECT_NEAR(a->frame().x, -5, 1e-9);
}

}  // namespace
}  // namespace Plendra
