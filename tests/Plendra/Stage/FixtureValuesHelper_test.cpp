/*
 * Checks the measurements taken over a model's fixture views: selection order, outer edges, sums,
 * means and address texts. The views come from addView, whose later arguments mark a view selected
 * and give its selection time. Some functions read the whole model and others just the selected
 * views, so several tests mix both kinds.
 */
#include "Stage/FixtureValuesHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Plendra/Canvas/CanvasTestSupport.h"

namespace Plendra {
namespace {

using H = FixtureValuesHelper;

TEST(FixtureValuesHelper, SelectionOrderIsStableByTimeSelected) {
    FixtureModel m;
    auto a = addView(m, {0, 0, 10, 10}, true, 5.0);
    auto b = addView(m, {0, 0, 10, 10}, true, 2.0);
    addView(m, {0, 0, 10, 10}, false, 1.0);
    auto c = addView(m, {0, 0, 10, 10}, true, 5.0);
    // The unselected view is skipped although its time is the earliest; a and c tie at 5.0 and
    // keep the order in which they were added.
    EXPECT_EQ(H::selectedFixtureViewsInSelectionOrder(m), (H::Views{b, a, c}));
}

TEST(FixtureValuesHelper, ExtentsUseRotatedCornersTruncatedTowardZero) {
    FixtureModel m;
    auto v = addView(m, {-10.6, 12.9, 20, 20}, true);
    EXPECT_EQ(H::selectedFixturesMinX(m), -10);
    EXPECT_EQ(H::selectedFixturesMinY(m), 12);
    // The right edge is -10.6 + 20 = 9.4, cut to 9.
    EXPECT_EQ(H::selectedFixturesMaxX(m), 9);
    v->setFrame({0, 0, 100, 100});
    v->setRotationAngle(45);
    // A square is drawn unturned, whatever turn a project stored for it; a strip turns.
    EXPECT_EQ(H::fixturesMinX(m), 0);
    EXPECT_EQ(H::fixturesMaxX(m), 100);
    EXPECT_EQ(H::selectedFixturesMinY(m), 0);
    v->shape = TessaroTouchMoveShape::Bar;
    // The half diagonal of a 100 by 100 box is 70.7, so the turned corners reach 50 - 70.7 = -20.7
    // and 120.7.
    EXPECT_EQ(H::fixturesMinX(m), -20);
    EXPECT_EQ(H::fixturesMaxX(m), 120);
    EXPECT_EQ(H::selectedFixturesMinY(m), -20);
}

TEST(FixtureValuesHelper, NothingToMeasure) {
    FixtureModel m;
    addView(m, {0, 0, 10, 10});
    FixtureModel empty;
    EXPECT_EQ(H::fixturesMinX(empty), 9.223372036854776e18);
    EXPECT_EQ(H::fixturesMaxX(empty), -9.223372036854776e18);
    // The model holds a view, but with none selected the result is that of an empty model.
    EXPECT_EQ(H::selectedFixturesMinX(m), 9.223372036854776e18);
    EXPECT_EQ(H::selectedFixturesWidthExtent(m), -9.223372036854776e18);
    EXPECT_TRUE(std::isnan(H::selectedFixtureCentersX(m)));
    EXPECT_EQ(H::selectedFixturesHorizontalExtent(m), 0);
    EXPECT_FALSE(H::selectedFixturesShareSize(m));
}

TEST(FixtureValuesHelper, SumsMeansAndAddressTexts) {
    FixtureModel m;
    addView(m, {0, 0, 30, 40}, true);
    addView(m, {100, 0, 50.7, 60}, true);
    EXPECT_EQ(H::selectedFixturesHorizontalExtent(m), 100);
    // This sums the widths, 30 + 50.7, in spite of its name.
    EXPECT_DOUBLE_EQ(H::selectedFixturesVerticalExtent(m), 80.7);
    EXPECT_DOUBLE_EQ(H::selectedFixtureCentersX(m), (15 + 125.35) / 2);
    EXPECT_EQ(H::selectedFixturesWidthExtent(m), 50);
    EXPECT_TRUE(H::selectedFixturesShareSize(m));

    const std::pair<int, const char*> texts[] = {{7, "007"},  {99, "099"},  {100, "100"},
                                                 {42, "042"}, {512, "512"}, {0, "000"}};
    for (const auto& [address, text] : texts) EXPECT_EQ(H::addressText(address), text);
}

}  // namespace
}  // namespace Plendra
