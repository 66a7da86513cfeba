/*
 * Checks the geometry helpers of a plain slider and the touch handling of a two-thumb range
 * slider. A drag begins by choosing a thumb or the bar between them, its moves change the values
 * within limits, and its end reports back through the callbacks. The range starts at 10 to 50 on a
 * scale of 0 to 100, and the fixture logs callbacks as words so their order can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Controls/RangeSliderModel.h"
#include "Controls/SliderGeometry.h"

using namespace Plendra;

namespace {

TEST(SliderGeometry, BubbleReadsTheValueAsDegrees) {
    struct {
        // A value is a percentage of a full turn, cut and not rounded: 33.34 * 3.6 = 120.024 reads
        // 120, while 33.33 * 3.6 = 119.988 reads 119. A number far too large for whole degrees
        // reads 0.
        double value;
        const char* text;
    } cases[] = {{0, "0°"},       {50, "180°"},    {100, "360°"},
                 {33.34, "120°"}, {33.33, "119°"}, {1e30, "0°"}};
    for (auto c : cases) EXPECT_EQ(SliderGeometry::bubbleText(c.value), c.text) << c.value;
    CanvasRect slider = SliderGeometry::sliderFrame(204, 44);
    // The frame is inset by 2 points on every side: 204 - 4 = 200 and 44 - 4 = 40.
    EXPECT_EQ(slider, (CanvasRect{2, 2, 200, 40}));
    EXPECT_EQ(SliderGeometry::bubbleCentre(slider, 50), (CanvasPoint{103, 2}));
}

// The thumb overhangs both ends by 4 points whatever the range; the offset is
// measured from the minimum.
TEST(SliderGeometry, ThumbOverhangsBothEnds) {
    struct {
        // The offset runs from -4 to 4 over the range, so 20 in 20..120 gives -4 just as 0 does in
        // 0..100. The empty range 5..5 has no length to divide by and gives 0.
        double min, max, value, offset;
    } cases[] = {{0, 100, 0, -4},   {0, 100, 50, 0}, {0, 100, 100, 4}, {20, 120, 20, -4},
                 {20, 120, 120, 4}, {0, 1, 0.5, 0},  {5, 5, 5, 0}};
    for (auto c : cases)
        EXPECT_NEAR(SliderGeometry::thumbOffset(c.min, c.max, c.value), c.offset, 1e-6)
            << c.min << ".." << c.max << " at " << c.value;
}

TEST(SliderGeometry, TrackAndBar) {
    CanvasRect slider{0, 0, 200, 30};
    CanvasRect bar = SliderGeometry::backgroundBar(slider, 10, 1);
    EXPECT_EQ(bar.width, 192);
    EXPECT_EQ(bar.height, 5);
    EXPECT_EQ(bar.center().x, 95);
    EXPECT_EQ(bar.center().y, 15);
    CanvasRect track = SliderGeometry::trackRect({2, 13, 196, 4}, 3, 10);
    // The 3-point track is centred in the 4-point bar, 13 + (4 - 3) / 2 = 13.5, and is 10 points
    // shorter: 196 - 10 = 186.
    EXPECT_EQ(track, (CanvasRect{2, 13.5, 186, 3}));
}

struct Range : ::testing::Test {
    // Declared before the slider, whose callbacks append to it through this.
    std::vector<std::string> events;
    RangeSliderModel s{{
        .touchDown = [this] { events.push_back("down"); },
        .valueChanged = [this] { events.push_back("changed"); },
        .touchUpInside = [this] { events.push_back("up"); },
        .restorePlayMode = [this] { events.push_back("clock"); },
    }};
    void SetUp() override {
        s.width = 300;
        s.height = 40;
    }
    // Runs a whole gesture at one height; several x values make several move events, so a limit is
    // also tested when the finger goes on beyond it.
    void drag(CanvasPoint from, std::initializer_list<double> xs) {
        s.panBegan(from);
        for (double x : xs) s.panMoved({x, from.y});
        s.panEnded();
    }
};

TEST_F(Range, DefaultFrames) {
    // Each thumb takes 40 points, so 300 - 80 = 220 points carry 100 values, 2.2 each: 40 + 10 *
    // 2.2 = 62 and 40 + 50 * 2.2 = 150.
    EXPECT_EQ(s.positionForValue(10), 62);
    EXPECT_EQ(s.positionForValue(50), 150);
    // The lower thumb ends at its value's position and the upper one begins there, so the thumbs
    // lie outside the range they mark.
    EXPECT_EQ(s.lowerThumbFrame(), (CanvasRect{22, 0, 40, 40}));
    EXPECT_EQ(s.upperThumbFrame(), (CanvasRect{150, 0, 40, 40}));
    EXPECT_EQ(s.selectedTrackFrame(), (CanvasRect{60, 3, 92, 34}));
    EXPECT_EQ(s.trackFrame().height, 40.0 / 7);
}

TEST_F(Range, TouchZonesAroundTheThumbs) {
    s.handleTouch({22 - 15, 20});
    EXPECT_TRUE(s.lowerSelected);
    EXPECT_TRUE(s.trackHighlight);
    // The copy carries the callbacks too, so its touches land in this fixture's event list, hence
    // three "down" entries at the end. The flags are copied as well and have to be cleared by hand
    // between touches.
    RangeSliderModel t = s;
    t.lowerSelected = false;
    // 15 points to the right of the lower thumb is already the bar, while 15 to its left still
    // took the thumb.
    t.handleTouch({62 + 15, 20});
    EXPECT_FALSE(t.lowerSelected);
    EXPECT_FALSE(t.upperSelected);
    EXPECT_TRUE(t.trackSelected);
    t.trackSelected = false;
    t.handleTouch({190 + 15, 20});
    EXPECT_TRUE(t.upperSelected);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "down", "down"}));
}

// On a short range the lower thumb's zone reaches over the upper thumb: a touch on a drawn
// thumb takes that thumb, and the zones hold only beside the thumbs.
TEST_F(Range, ATouchOnADrawnThumbTakesThatThumb) {
    s.setLowerValue(50);
    s.setUpperValue(51);
    ASSERT_EQ(s.lowerThumbFrame().maxX(), 150);  // lower thumb 110..150
    ASSERT_EQ(s.upperThumbFrame().x, 152);       // upper thumb 152..192
    struct Case {
        double x;
        bool lower, upper;
    };
    const Case cases[] = {
        {150, true, false},                      // the lower thumb's edge
        {151, true, false},                      // the bar between them, in the lower zone
        {152, false, true},                      // the upper thumb's edge
        {155, false, true},                      // on the upper thumb, in the lower zone
        {192, false, true}, {205, false, true},  // the upper zone beyond it
        {100, true, false},
    };
    for (const auto& c : cases) {
        RangeSliderModel t = s;
        t.handleTouch({c.x, 20});
        EXPECT_EQ(t.lowerSelected, c.lower) << c.x;
        EXPECT_EQ(t.upperSelected, c.upper) << c.x;
    }
    // A drag from the upper thumb lengthens the range.
    drag({155, 20}, {200});
    // 45 points of travel are 45 / 2.2 = 20.45 values, so the upper value rises by 20 whole units
    // from 51 to 71 and the lower one stays.
    EXPECT_EQ(s.lowerValue(), 50);
    EXPECT_EQ(s.upperValue(), 71);
}

TEST_F(Range, ThumbsNeverCross) {
    drag({50, 20}, {400, 900});
    // The lower value stops one below the upper value of 50, and the upper one then stops one
    // above 49, so the range never becomes empty.
    EXPECT_EQ(s.lowerValue(), 49);
    drag({170, 20}, {-500});
    EXPECT_EQ(s.upperValue(), 50);
    drag({170, 20}, {1000});
    EXPECT_EQ(s.upperValue(), 100);
    EXPECT_EQ(events.back(), "up");
    // Play mode is restored before the touch-up is reported.
    EXPECT_EQ(events[events.size() - 2], "clock");
}

TEST_F(Range, MovingTheWholeRange) {
    s.moveRange(-15);
    // Only 10 of the 15 units fit before 0, and the range keeps its length of 40 instead of being
    // squeezed. Moving by 60 below ends at 60..100 for the same reason.
    EXPECT_EQ(s.lowerValue(), 0);
    EXPECT_EQ(s.upperValue(), 40);
    s.setLowerValue(10);
    s.setUpperValue(50);
    s.moveRange(60);
    EXPECT_EQ(s.lowerValue(), 60);
    EXPECT_EQ(s.upperValue(), 100);
    s.setLowerValue(-20);
    s.setUpperValue(500);
    EXPECT_EQ(s.lowerValue(), 0);
    EXPECT_EQ(s.upperValue(), 100);
}

TEST_F(Range, SnappingMovesOneStepPerChange) {
    s.isMoveByRange = true;
    s.range = 10;
    // In this mode a finger position is read over the full width, 3 points a value, unlike the 2.2
    // used for drawing. The half point keeps the position clear of the edge between two values.
    auto at = [&](int64_t v) { return double(v) * 3 + 0.5; };  // 300 points over 100 values
    s.setLowerValue(23);
    s.setUpperValue(53);
    s.panBegan({at(40), 20});
    ASSERT_TRUE(s.trackSelected);
    s.panMoved({at(42), 20});
    EXPECT_EQ(s.lowerValue(), 23) << "same snapped value: nothing moves";
    s.panMoved({at(50), 20});
    // The first change brings 23 to the next multiple of 10, not to 33, and the upper value
    // follows to keep the length of 30.
    EXPECT_EQ(s.lowerValue(), 30);
    EXPECT_EQ(s.upperValue(), 60);
    s.panMoved({at(80), 20});
    // The finger jumped by 30 values, yet one event moves the range by a single step of 10.
    EXPECT_EQ(s.lowerValue(), 40);
    EXPECT_EQ(s.upperValue(), 70);
    s.panEnded();
    s.setLowerValue(23);
    s.setUpperValue(53);
    s.panBegan({at(40), 20});
    s.panMoved({at(30), 20});
    // Downwards the first change goes to the multiple just below, 20, and the next takes a full
    // step to 10.
    EXPECT_EQ(s.lowerValue(), 20);
    EXPECT_EQ(s.upperValue(), 50);
    s.panMoved({at(20), 20});
    EXPECT_EQ(s.lowerValue(), 10);
    EXPECT_EQ(s.upperValue(), 40);
}

// Movements under one value unit per event add up instead of being lost.
TEST_F(Range, SlowDragIsCarried) {
    s.panBegan({100, 20});
    ASSERT_TRUE(s.trackSelected);
    // Each event is worth 1 / 2.2, about 0.45 of a value, which alone would be cut to 0. Together
    // the 22 points make 22 / 2.2 = 10 values.
    for (int i = 1; i <= 22; ++i) s.panMoved({100 + i * 1.0, 20});  // 2.2 points a unit
    EXPECT_EQ(s.lowerValue(), 20);
    EXPECT_EQ(s.upperValue(), 60);
    s.panEnded();
}

TEST_F(Range, DisabledDragsChangeNothing) {
    s.isDisable = true;
    drag({100, 20}, {200});
    EXPECT_EQ(s.lowerValue(), 10);
    EXPECT_EQ(s.upperValue(), 50);
    // The touch itself is still reported, but no change, play-mode or touch-up call follows it.
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(s.trackSelected);
}

TEST_F(Range, Fades) {
    s.setLowerValue(10);
    s.setUpperValue(30);
    EXPECT_FALSE(s.fadeVisible());
    s.fadeInValue = 5;
    EXPECT_TRUE(s.fadeVisible());
    auto stops = s.fadeLocations();
    // A fade of 5 on a range 20 long ends at 5 / 20 = 0.25 of it; the next stop stays at the far
    // end, as no other fade is set here.
    EXPECT_FLOAT_EQ(stops[1], 0.25f);
    EXPECT_FLOAT_EQ(stops[2], 1.0f);
    s.fadeBarHidden = true;
    EXPECT_FALSE(s.fadeVisible());
}

}  // namespace
