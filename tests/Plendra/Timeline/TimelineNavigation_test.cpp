#include "Timeline/TimelineNavigation.h"

#include <gtest/gtest.h>

namespace {

using namespace Plendra;

// A 1000-point screen whose 40-point zoom button ends at x = 40; the axis
// starts right of the buttons.
class TimelineNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        nav.geometry = {1000, 0, 1000, 40, 40};
        nav.appear(40);
    }
    TessaroTimeWindow window;
    int64_t latestEnd = 0;
    TimelineNavigation nav{window, [this] { return latestEnd; }};
};

TEST_F(TimelineNavigationTest, AppearingShowsTenSecondsPastTheOrigin) {
    EXPECT_DOUBLE_EQ(nav.originZeroPosition, 68);
    EXPECT_EQ(window.startMillis, -762);
    EXPECT_EQ(window.endMillis, 10'448);
}

TEST_F(TimelineNavigationTest, FittingShortSpansShowsOneSecond) {
    struct Case {
        int64_t a, b, start, end;
    } cases[] = {
        {2'000, 2'500, 2'000 - 76, 3'000 + 44},
        {86'399'500, 86'399'900, 86'399'000 - 76, 86'400'044},
        {0, 10'000, -762, 10'448},
    };
    for (const auto& c : cases) {
        nav.showTimeRange(c.a, c.b);
        EXPECT_EQ(window.startMillis, c.start) << c.a;
        EXPECT_EQ(window.endMillis, c.end) << c.a;
    }
}

TEST_F(TimelineNavigationTest, ZoomStopsAtTheLimits) {
    window.setWindow(0, 150);
    nav.lastPositionX = 500;
    nav.zoomAround(500, 1.05);  // about 143 ms: still allowed
    EXPECT_LT(window.endMillis - window.startMillis, 150);
    window.setWindow(0, 105);
    nav.zoomAround(500, 1.05);  // 100 ms: refused
    EXPECT_EQ(window.endMillis, 105);

    // Zooming out at the start of the day rests time 0 on the origin.
    window.setWindow(-762, 10'448);
    nav.lastPositionX = 500;
    nav.zoomAround(500, 0.95);
    const double x0 =
        1000.0 * double(-window.startMillis) / double(window.endMillis - window.startMillis);
    EXPECT_NEAR(x0, 68, 1);

    // Longer than a day plus one and a half origin margins: refused.
    window.setWindow(-5'000'000, 93'000'000);
    nav.zoomAround(500, 0.95);
    EXPECT_EQ(window.startMillis, -5'000'000);
    EXPECT_EQ(window.endMillis, 93'000'000);
}

TEST_F(TimelineNavigationTest, ScrollingStopsAtBothEnds) {
    // Backwards with time 0 already at the origin: nothing moves.
    const int64_t start = window.startMillis;
    nav.panBegan(500);
    nav.panMoved(600);
    EXPECT_EQ(window.startMillis, start);
    // Forwards moves by the dragged share of the span.
    nav.panBegan(500);
    nav.panMoved(400);
    EXPECT_EQ(window.startMillis, start + 1'121);
    // Near the end of the day forwards is refused.
    window.setWindow(86'390'000, 86'400'000);
    nav.panBegan(500);
    nav.panMoved(0);
    EXPECT_EQ(window.startMillis, 86'390'000);
}

TEST_F(TimelineNavigationTest, PlayHeadFollowsToTheMiddleThenScrollsUntilTheEnd) {
    latestEnd = 60'000;
    EXPECT_FALSE(nav.headVisible(nav.headX(-2'000)));
    // Right of the middle: the head is put into the middle.
    nav.followPlayHead(8'000, nav.headX(8'000));
    const double mid = 0.5 * 68 + 0.5 * 1000;
    EXPECT_NEAR(nav.headX(8'000), mid, 1);
    // With the timeline's end in view the window stays while the head is on the axis.
    window.setWindow(55'000, 66'210);
    nav.followPlayHead(62'000, nav.headX(62'000));
    EXPECT_EQ(window.startMillis, 55'000);
}

}  // namespace
