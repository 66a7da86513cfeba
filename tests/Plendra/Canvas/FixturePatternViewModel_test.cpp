/*
 * Checks where selected views end up when they are arranged in a circle or a line. Each test fills
 * a shared model with views, calls an arranging method of the pattern object, and reads the new
 * centres from the views themselves. The methods take no arguments and work on what the model
 * holds at the time of the call, so views must be added and marked first.
 */
#include "Canvas/FixturePatternViewModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureSnapGridView.h"

namespace {

using namespace Plendra;

class Pattern : public ::testing::Test {
protected:
    // Width and height are those of the unturned view: 40 × 20 with angle 90 stands 20 × 40. Only
    // the order of the selectedAt values matters, not their size.
    TessaroTouchMoveView::Ref add(CanvasRect frame, double selectedAt, double angle = 0) {
        auto view = TessaroTouchMoveView::make();
        view->setFrame(frame);
        view->setRotationAngle(angle);
        view->tessaroSelectedMode = TessaroSelectedMode::Selected;
        view->timeSelected = selectedAt;
        model.fixturesDictionary.push_back({view, nullptr});
        return view;
    }
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    FixturePatternViewModel pattern{model, painter, nullptr};
};

TEST_F(Pattern, CircleRunsCounterClockwiseFromTheTopInSelectionOrder) {
    // Present positions do not matter, only the order of selection.
    auto second = add({0, 0, 40, 40}, 2);
    auto first = add({200, 0, 40, 40}, 1);
    auto third = add({100, 100, 40, 40}, 3);
    // The four centres are now (20, 20), (220, 20), (120, 120) and (120, -80); their mean, (120,
    // 20), becomes the middle of the circle.
    auto fourth = add({100, -100, 40, 40}, 4);
    pattern.arrangeFixturesInACircle();
    const double r = (40 * (4 / 2.0 - 1) + 40 * 4) / 4;  // 50
    const double cx = 120, cy = 20;
    auto at = [](const TessaroTouchMoveView::Ref& v, double x, double y) {
        EXPECT_NEAR(v->center().x, x, 1e-9);
        EXPECT_NEAR(v->center().y, y, 1e-9);
    };
    at(first, cx, cy - r);   // 360°: the top
    at(second, cx - r, cy);  // 270°
    at(third, cx, cy + r);   // 180°
    at(fourth, cx + r, cy);  // 90°
}

TEST_F(Pattern, TwoOnACircleAndOneAlone) {
    auto a = add({0, 0, 60, 20}, 1);
    auto b = add({100, 0, 20, 20}, 2);
    pattern.arrangeFixturesInACircle();
    // (largest × 0 + mean × 2) / 4 = mean / 2 = 20, about the mean centre (70, 10).
    EXPECT_NEAR(a->center().y, 10 - 20, 1e-9);
    EXPECT_NEAR(b->center().y, 10 + 20, 1e-9);
    EXPECT_NEAR(a->center().x, 70, 1e-9);

    model.fixturesDictionary.clear();
    auto alone = add({10, 10, 40, 40}, 1);
    // The radius formula still applies to one view: (40 × (1/2 − 1) + 40 × 1) / 4 = 5, so it moves
    // up from 30 to 25 instead of staying put.
    pattern.arrangeFixturesInACircle();
    EXPECT_NEAR(alone->center().x, 30, 1e-9);
    EXPECT_NEAR(alone->center().y, 30 - 40.0 / 8, 1e-9);
}

TEST_F(Pattern, LinesSpaceByTheRotatedExtentOnTheWholeNumberSpan) {
    // The grid unit is static and keeps this value after the test, so a test whose gap depends on
    // it has to set its own.
    FixtureSnapGridView::baseGridUnit = 50;
    pattern.currentZoom = 1;
    // Upright 40 × 20 and one turned a quarter, standing 20 × 40.
    auto a = add({0.5, 0.7, 40, 20}, 1);
    auto b = add({100.5, 0.7, 40, 20}, 2, 90);
    pattern.arrangeFixturesInAHorizontalLine();
    // Gap 2 × 50 − 40 = 60; the span 0.5…130.5 cut to 0…130; total 40 + 20 + 60 = 120.
    const double start = 65 - 120.0 / 2;
    // start is 5, which puts the centres at 25 and 115. Each is offset by half of its own turned
    // width, 20 and 10.
    EXPECT_NEAR(a->center().x, start + 20, 1e-6);
    EXPECT_NEAR(b->center().x, start + 40 + 60 + 10, 1e-6);
    EXPECT_NEAR(a->center().y, b->center().y, 1e-9);

    // A cell taller than two grid units makes the gap negative: the views overlap.
    model.fixturesDictionary.clear();
    auto tall = add({0, 0, 20, 130}, 1);
    auto next = add({0, 200, 20, 130}, 2);
    pattern.arrangeFixturesInAVerticalLine();
    EXPECT_LT(next->center().y - tall->center().y, 130);
    EXPECT_NEAR(next->center().y - tall->center().y, 130 + (100 - 130), 1e-9);
}

TEST_F(Pattern, NothingSelectedChangesNothing) {
    auto v = add({5, 5, 10, 10}, 1);
    v->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    for (auto arrange : {&FixturePatternViewModel::arrangeFixturesInACircle,
                         &FixturePatternViewModel::arrangeFixturesInAHorizontalLine,
                         &FixturePatternViewModel::arrangeFixturesInAVerticalLine,
                         &FixturePatternViewModel::arrangeFixturesInXCoordinate,
                         &FixturePatternViewModel::arrangeFixturesInYCoordinate}) {
        (pattern.*arrange)();
        EXPECT_EQ(v->center().x, 10);
        EXPECT_EQ(v->center().y, 10);
    }
}

}  // namespace
