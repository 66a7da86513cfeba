/*
 * Checks small calculations that work on plain values and need no window: cutting a text at a
 * separator, segment and glow frames, gradient stops and the place of a popover box. The cases are
 * independent, and the expected numbers follow from the sizes passed in.
 */
#include <gtest/gtest.h>

#include "Controls/ColorSelectionPlacement.h"
#include "Controls/GradientStops.h"
#include "Controls/SegmentGeometry.h"
#include "Controls/TextCutting.h"

using namespace Plendra;

namespace {

TEST(TextCutting, BeforeTheFirstSeparator) {
    struct {
        // The cut is at the first match anywhere, not just at the end, and case counts. A
        // separator that is absent or empty leaves the text whole; one at the very start leaves
        // nothing.
        const char *text, *separator, *expected;
    } cases[] = {{"Spot.Wide.fyx2", ".", "Spot"}, {"Spot.Wide.fyx2", ".fyx2", "Spot.Wide"},
                 {".fyx2", ".fyx2", ""},          {".fyx2more", ".fyx2", ""},
                 {"Spot", ".", "Spot"},           {"Spot", "", "Spot"},
                 {"a.FYX2", ".fyx2", "a.FYX2"},   {"", ".", ""}};
    for (auto c : cases)
        EXPECT_EQ(substringBeforeFirst(c.text, c.separator), c.expected)
            << c.text << " / " << c.separator;
}

TEST(SegmentGeometry, HeightAndGlow) {
    // The large screen scales the height by 1.3: 29 * 1.3 = 37.7. At 1024 it stays 29.
    EXPECT_NEAR(SegmentGeometry::heightForScreen(29, 1366), 37.7, 1e-9);
    EXPECT_EQ(SegmentGeometry::heightForScreen(29, 1024), 29);
    CanvasRect control{50, 10, 300, 40};
    CanvasRect glow = SegmentGeometry::glowRect(control, 5, 2);
    // Five segments of 300 / 5 = 60 points, so segment 2 starts 120 in. The glow is 32 of the 40
    // points high, which leaves 4 above and below.
    EXPECT_EQ(glow.x - control.x, 120);
    EXPECT_NEAR(glow.y - control.y, 4, 1e-9);
    EXPECT_EQ(glow.width, 60);
    EXPECT_NEAR(glow.height, 32, 1e-9);
    EXPECT_EQ(SegmentGeometry::glowRingWidth(control), 8);
    // No selected segment, or no segments at all, gives an empty frame; the second case would
    // otherwise divide by zero.
    EXPECT_EQ(SegmentGeometry::glowRect(control, 5, -1), CanvasRect{});
    EXPECT_EQ(SegmentGeometry::glowRect(control, 0, 0), CanvasRect{});
    // The width is 0.9 of the segment, 54, but the height is 0.9 of the 29 passed in, 26.1, and
    // not of the frame's 40.
    CanvasRect title = SegmentGeometry::centredIn({60, 0, 60, 40}, 0.9, 0.9, 29);
    EXPECT_NEAR(title.width, 54, 1e-9);
    EXPECT_NEAR(title.height, 26.1, 1e-9);
    EXPECT_NEAR(title.center().x, 90, 1e-9);
    EXPECT_NEAR(title.center().y, 20, 1e-9);
}

TEST(GradientStops, ColoursAndLocations) {
    GradientStops g;
    g.setColors({});
    EXPECT_FALSE(g.drawable());
    g.setColors({RgbaColor{1, 0, 0, 1}});
    ASSERT_EQ(g.gradientColors.size(), 2u) << "one colour fills solid";
    EXPECT_EQ(g.gradLocations, (std::vector<double>{0, 1}));
    g.setColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5}});
    // Stops are spread evenly from 0 to 1, so the middle one of three lands at 0.5.
    EXPECT_EQ(g.gradLocations, (std::vector<double>{0, 0.5, 1}));
    ASSERT_EQ(g.gradColorComponents.size(), 12u);
    // Four components a colour, in red, green, blue, alpha order: 5 is the second colour's green
    // and 11 the third's alpha.
    EXPECT_EQ(g.gradColorComponents[5], 1);
    EXPECT_EQ(g.gradColorComponents[11], 0.5);
    g.setColors({});
    EXPECT_EQ(g.gradLocations.size(), 3u) << "an empty list keeps the last stops";
}

TEST(ColorSelectionPlacement, BoxStaysOnScreen) {
    using ColorSelectionPlacement::Input;
    Input base{400, 600, 400, 600, {200, 400}, 200, 100, 80};
    // Above the anchor point.
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(base), (CanvasPoint{200, 360}));
    Input left = base;
    // Centred on x 5 the 200-point box would start at -95, so it is pushed in to a margin of 10.
    // The right and bottom edges keep 10 too, the top keeps 20.
    left.sourcePoint = {5, 400};
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(left).x - 100, 10);
    Input right = base;
    right.sourcePoint = {395, 400};
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(right).x + 100, 390);
    Input top = base;
    top.sourcePoint = {200, 30};
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(top).y - 50, 20);
    Input bottom = base;
    bottom.sourcePoint = {200, 700};
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(bottom).y + 50, 590);
    // A presenter narrower than the popover's view shifts the point by half the difference.
    Input narrow = base;
    narrow.anchorWidth = 300;
    // (400 - 300) / 2 = 50 is added to the anchor's x of 200.
    EXPECT_EQ(ColorSelectionPlacement::boxCentre(narrow).x, 250);
}

}  // namespace
