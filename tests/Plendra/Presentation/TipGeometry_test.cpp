/*
 * Checks a tip's plain geometry without any widget: frames are computed from a marker and a bubble
 * size, then shifted in place onto the screen, and the content's layout is checked apart.
 */
#include "Presentation/TipGeometry.h"

#include <gtest/gtest.h>

using namespace Plendra;
using D = TipArrowDirection;

TEST(TipGeometry, BubbleLiesOppositeItsArrow) {
    const TipRect marker{100, 200, 40, 40};
    const TipSize bubble{300, 150};
    struct Case {
        D direction;
        TipRect expanded, view;
        TipPoint arrow, collapsed;
    };
    // The frame is the bubble plus 20 on the arrow's side, set back 27 from the marker across it.
    // For Up, x is 100 - 27 = 73, and arrow x 47 lands on 73 + 47 = 120, the marker's middle.
    const Case cases[] = {
        {D::Up, {73, 200, 300, 170}, {0, 20, 300, 150}, {47, 10}, {20, 10}},
        {D::Right, {-180, 173, 320, 150}, {0, 0, 300, 150}, {310, 47}, {30, 20}},
        {D::Down, {73, 70, 300, 170}, {0, 0, 300, 150}, {47, 160}, {20, 30}},
        {D::Left, {100, 173, 320, 150}, {20, 0, 300, 150}, {10, 47}, {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const auto e = TipGeometry::computeExpandedFrames(c.direction, marker, bubble, 27);
        EXPECT_EQ(e.frameExpanded, c.expanded);
        EXPECT_EQ(e.frameView, c.view);
        EXPECT_EQ(e.centerArrowExtended, c.arrow);
        EXPECT_EQ(TipGeometry::collapsedArrowCenter(c.direction, 40, 40), c.collapsed);
    }
}

TEST(TipGeometry, KeptOnScreenWithTheArrowStillOnTheMarker) {
    const TipRect screen{0, 0, 1024, 768};
    auto e = TipGeometry::computeExpandedFrames(D::Left, {900, 300, 40, 40}, {300, 150}, 27);
    ASSERT_EQ(e.frameExpanded.maxX(), 1220);
    TipGeometry::keepOnScreen(e, screen);
    EXPECT_EQ(e.frameExpanded.maxX(), 1024);
    EXPECT_EQ(e.frameExpanded.x, 704);
    // The frame went left by 1220 - 1024 = 196, so the arrow goes right as much inside it, staying
    // at 910 on screen.
    EXPECT_EQ(e.centerArrowExtended.x, 10 + 196);
    auto top = TipGeometry::computeExpandedFrames(D::Right, {10, 5, 40, 40}, {300, 150}, 27);
    TipGeometry::keepOnScreen(top, screen);
    // Before the shift the frame starts at 50 - 320 = -270 and 5 - 27 = -22.
    EXPECT_EQ(top.frameExpanded.x, 0);
    EXPECT_EQ(top.frameExpanded.y, 0);
}

TEST(TipGeometry, TallTextIsCutToTheMaximumAndScrolls) {
    TipGeometry::Content c;
    c.icon = {30, 30};
    c.title = {120, 21};
    c.text = {200, 400};
    c.screenWidth = 1024;
    const auto l = TipGeometry::layoutContent(c);
    EXPECT_EQ(l.textFrame, (TipRect{75, 55, 200, 400}));
    EXPECT_EQ(l.bubble, (TipSize{302, 220}));
    // The text alone ends at 55 + 400 = 455.
    EXPECT_GT(l.scrollHeight, l.bubble.height);
    c.text = {900, 10};
    c.screenWidth = 320;
    EXPECT_EQ(TipGeometry::layoutContent(c).bubble.width, 310) << "never wider than the screen";
}
