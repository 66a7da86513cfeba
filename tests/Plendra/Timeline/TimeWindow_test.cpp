/*
 * Checks how a time window keeps its bounds and tells its delegates of changes, and how an axis
 * scale turns that window and a width in points into divisions. The axis tests set the window
 * first and then call updateScale, which derives the multiplier, units and first division that
 * divisions() works from. Times are in milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Timeline/TessaroTimeWindow.h"
#include "Timeline/TimelineAxisScale.h"

namespace {

using namespace Plendra;

struct Recorder : TessaroTimeWindowDelegate {
    std::vector<std::string> calls;
    void windowResized() override { calls.push_back("resized"); }
    void windowMoved() override { calls.push_back("moved"); }
    void rangeChanged(int64_t range) override { calls.push_back("range " + std::to_string(range)); }
};

TEST(TimeWindow, MovesKeepTheLengthWithinTheDay) {
    struct Case {
        int64_t start, end, moveTo, wantStart, wantEnd;
    };
    // The first case would end at 96,000,000, so the end stops at 93,600,000 and the start falls
    // back to keep the length. In the second the start itself is capped, one second short of 24
    // hours. A slightly negative start is kept.
    for (const Case& c : {Case{0, 10'000'000, 86'000'000, 83'600'000, 93'600'000},
                          Case{0, 5'000'000, 90'000'000, 86'399'000, 91'399'000},
                          Case{0, 10'000, -762, -762, 9'238}}) {
        TessaroTimeWindow window;
        window.startMillis = c.start;
        window.endMillis = c.end;
        window.moveStart(c.moveTo);
        EXPECT_EQ(window.startMillis, c.wantStart) << c.moveTo;
        EXPECT_EQ(window.endMillis, c.wantEnd) << c.moveTo;
    }
}

TEST(TimeWindow, TellsLiveViewsInOrderAndForgetsGoneOnes) {
    TessaroTimeWindow window;
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    window.addDelegate(first);
    window.addDelegate(second);
    window.range = 500;
    window.setWindow(100, 99'000'000);
    EXPECT_EQ(window.endMillis, TessaroTimeWindow::maximumEnd);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"resized", "range 500"}));

    // The window must not keep its delegates alive: dropping the last outside pointer is enough to
    // take this one off the count.
    second.reset();
    window.moveStart(0);
    EXPECT_EQ(first->calls.back(), "moved");
    EXPECT_EQ(window.delegateCount(), 1u);
}

class AxisTest : public ::testing::Test {
protected:
    // Declared before the axis, which is constructed from it.
    TessaroTimeWindow window;
    TimelineAxisScale axis{window};
};

TEST_F(AxisTest, TenSecondsOnAThousandPoints) {
    window.setWindow(0, 10'000);
    axis.updateScale(1000);
    EXPECT_DOUBLE_EQ(axis.milliSToPixelMultiplier, 0.1);
    EXPECT_EQ(axis.unit, 1000);
    EXPECT_EQ(axis.fullyVisibleUnit, 1000);
    // The axis starts one unit before the window, at -1000 ms, which is -100 points at 0.1 points
    // per millisecond.
    EXPECT_EQ(axis.firstTimeShow, -1000);
    EXPECT_DOUBLE_EQ(axis.startPixels, -100);
    EXPECT_EQ(window.range, 1000);
    const auto divisions = axis.divisions();
    ASSERT_EQ(divisions.size(), 13u);  // -1 s to 11 s
    EXPECT_FALSE(divisions.front().labelled);
    EXPECT_TRUE(divisions[1].labelled);
    EXPECT_DOUBLE_EQ(divisions[2].x, 100);
}

TEST_F(AxisTest, FinerDivisionsFadeInBeforeTheCoarserUnitTakesOver) {
    // 10 s divisions 350 points apart, their threshold 300.
    window.setWindow(0, 100'000);
    axis.updateScale(3500);
    EXPECT_EQ(axis.unit, 5000);
    EXPECT_EQ(axis.fullyVisibleUnit, 10'000);
    EXPECT_NEAR(axis.partialAlpha, 0.5, 1e-9);
    const auto divisions = axis.divisions();
    EXPECT_FALSE(divisions[0].fully);  // -5 s
    EXPECT_TRUE(divisions[1].fully);   // 0 s
}

TEST_F(AxisTest, ANegativeStartDrawsFromTheUnitBelowIt) {
    window.setWindow(-762, 10'448);
    axis.updateScale(1121);
    EXPECT_EQ(axis.unit, 1000);
    EXPECT_EQ(axis.firstTimeShow, -1000);
    for (const auto& d : axis.divisions()) EXPECT_EQ(d.labelled, d.time >= 0) << d.time;

    // A range reported from outside leaves the unit that updateScale chose.
    axis.rangeChanged(5);
    EXPECT_EQ(axis.unit, 1000);
}

TEST_F(AxisTest, EmptyOrAbsurdWindowsStayBounded) {
    struct Case {
        int64_t start, end;
        double width;
    };
    // Zero, reversed and huge spans, and zero or NaN widths, must still give a positive unit and a
    // bounded list.
    for (const Case& c : {Case{0, 0, 1000}, Case{5000, 100, 1000}, Case{0, 10'000, 0},
                          Case{0, 10'000, NAN}, Case{INT64_MIN / 4, 0, 1e9}}) {
        window.startMillis = c.start;
        window.endMillis = c.end;
        axis.updateScale(c.width);
        EXPECT_GT(axis.unit, 0);
        EXPECT_LE(axis.divisions().size(), 4096u);
    }
}

}  // namespace
