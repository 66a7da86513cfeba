/*
 * Checks the grid arithmetic on plain numbers, with no canvas drawn. A grid takes its units from
 * the screen height, updateUnits settles the spacing for the present zoom, and updateLineCounts
 * then derives counts from that spacing. The constructor also writes the static baseGridUnit, so a
 * grid made later changes it for the whole process.
 */
#include "Stage/FixtureSnapGridView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Stage/ZoomViewModel.h"

namespace Plendra {
namespace {

TEST(FixtureSnapGridView, UnitsFromTheScreenHeight) {
    const double cases[][4] = {
        {1080, 60, 43, 72}, {900, 50, 36, 60}, {768, 43, 31, 52}, {800, 45, 32, 54}};
    // The expected base unit agrees with the height over 18, rounded up: 800 / 18 = 44.4 gives 45.
    for (const auto& c : cases) {
        FixtureSnapGridView g(1280, c[0]);
        EXPECT_EQ(FixtureSnapGridView::baseGridUnit, c[1]);
        EXPECT_EQ(g.gridUnit, c[1]);
        EXPECT_EQ(g.minGridUnit, c[2]);
        EXPECT_EQ(g.maxGridUnit, c[3]);
    }
}

TEST(FixtureSnapGridView, SpacingFollowsTheZoomWithFadingLines) {
    struct Case {
        double g, unit, partly, alpha, nextGridUnit;
    };
    const Case cases[] = {
        {40, 40, 40, 0.5813953, 40},
        {30, 30, 30, std::numeric_limits<double>::quiet_NaN(), 60},
        {100, 50, 50, 0.4117647, 100},
        {120, 60, 60, std::numeric_limits<double>::quiet_NaN(), 60},
        {60, 60, 0, std::numeric_limits<double>::quiet_NaN(), 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.g);
        FixtureSnapGridView g(1920, 1080);
        g.gridUnit = c.g;
        g.updateUnits();
        EXPECT_DOUBLE_EQ(g.unit, c.unit);
        EXPECT_DOUBLE_EQ(g.partyallyVisibleUnit, c.partly);
        // NaN in the table marks a case whose alpha is left unchecked.
        if (!std::isnan(c.alpha)) {
            EXPECT_NEAR(g.alpha, c.alpha, 1e-6);
        }
        EXPECT_DOUBLE_EQ(g.gridUnit, c.nextGridUnit);
    }
}

TEST(FixtureSnapGridView, CountsPinchAndZoomStayAnchoredAndBounded) {
    FixtureSnapGridView g(1280, 800);
    g.minX = -100;
    g.minY = 20;
    g.updateUnits();
    g.updateLineCounts();
    EXPECT_EQ(g.numberLine, 800 / 45 + 1);
    EXPECT_EQ(g.numberColumn, 1280 / 45 + 1);
    // With minX at -100 and a spacing of 45, two whole columns lie left of the screen: 100 / 45 =
    // 2.2.
    EXPECT_EQ(g.firstColumn, 2);
    EXPECT_EQ(g.firstLine, 0);

    g.updateForPinch({100, 100}, 2.0);
    // Scaled about the pinch point: 100 + (-100 - 100) * 2 = -300.
    EXPECT_DOUBLE_EQ(g.minX, -300);
    EXPECT_DOUBLE_EQ(g.minY, -60);
    EXPECT_DOUBLE_EQ(g.unit, 45);

    FixtureModel m;
    ZoomViewModel zoom{m};
    zoom.screenVisibleRect = {0, 0, 1280, 800};
    zoom.currentZoom = 2.0;
    g.updateForZoom(zoom);
    EXPECT_DOUBLE_EQ(g.minX, (-300 - 640) * -0.5 - 300);
    EXPECT_DOUBLE_EQ(g.gridUnit, 45);

    EXPECT_DOUBLE_EQ(g.snap(47, 0), 45);
    // Lines start at the offset, so 10 + 45 = 55 is nearest to 47.
    EXPECT_DOUBLE_EQ(g.snap(47, 10), 55);

    g.updateForPinch({0, 0}, 1e-9);
    g.minX = std::numeric_limits<double>::quiet_NaN();
    g.updateLineCounts();
    EXPECT_LE(g.numberLine, 100001);
    EXPECT_EQ(g.firstColumn, 0);
}

}  // namespace
}  // namespace Plendra
