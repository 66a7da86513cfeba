#include "support/Nsa/PlayedSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using PlayedSteps::Between;
using PlayedSteps::Values;

struct Curve {
    const char* name;
    std::function<double(double)> at;  // one channel's value at a time in ms
};

// One channel's steps, the curve at every 40 ms from 0.
std::vector<Values> stepsOf(const Curve& curve, size_t count) {
    std::vector<Values> steps;
    for (size_t k = 0; k < count; ++k)
        steps.push_back({uint8_t(std::lround(curve.at(double(k) * 40)))});
    return steps;
}

// A frame taken at any moment between two steps lies within what the steps allow there: on a
// slope between the two, at a peak or a trough beyond both (where a frame at a 40 ms tick of
// its own sees more than either step), and round the loop after the last step.
TEST(PlayedStepsBetween, FramesBetweenStepsLieWithinTheStepsRange) {
    const Curve curves[] = {
        {"ramp", [](double t) { return std::min(255.0, t / 4); }},
        {"peak between steps",
         [](double t) { return std::max(0.0, 250 - 2 * std::fabs(t - 130)); }},
        {"trough between steps",
         [](double t) { return std::min(255.0, 10 + 2 * std::fabs(t - 90)); }},
        {"sine", [](double t) { return 127.5 + 127.5 * std::sin(t / 150); }},
        {"jump", [](double t) { return t < 100 ? 0.0 : 255.0; }},
        {"loop of 400 ms", [](double t) { return std::fmod(t, 400) * 0.6; }},
    };
    for (const Curve& curve : curves) {
        const auto steps = stepsOf(curve, 10);
        const Between between(steps);
        for (size_t k = 0; k + 1 < steps.size(); ++k)
            for (double phase : {1.0, 7.0, 20.0, 33.0, 39.0}) {
                const long seen = std::lround(curve.at(double(k) * 40 + phase));
                EXPECT_GE(seen, between.lowest(long(k), 0) - 1)
                    << curve.name << " step " << k << " + " << phase << " ms";
                EXPECT_LE(seen, between.highest(long(k), 0) + 1)
                    << curve.name << " step " << k << " + " << phase << " ms";
            }
    }
}

// What the steps allow is no wider than the curve needs: on a slope nothing beyond the two
// steps, at a peak of straight sides no more than the peak itself, and before the first step
// of a loop the last step's way there.
TEST(PlayedStepsBetween, TheRangeIsNoWiderThanTheCurveBetweenTheSteps) {
    // 100, 180, 140, 60: a peak of 200 at 50 ms, between the second and the third step.
    const Between peak(stepsOf({"peak", [](double t) { return 200 - 2 * std::fabs(t - 50); }}, 4),
                       false);
    EXPECT_EQ(peak.highest(1, 0), 200);
    EXPECT_EQ(peak.lowest(1, 0), 140);
    // The slope up to the peak: from the first step to the second only.
    EXPECT_EQ(peak.lowest(0, 0), 100);
    EXPECT_EQ(peak.highest(0, 0), 180);
    // 0, 40, 80, 120: a ramp that starts again after its last step.
    const Between loop({{0}, {40}, {80}, {120}});
    EXPECT_EQ(loop.lowest(1, 0), 40);
    EXPECT_EQ(loop.highest(1, 0), 80);
    EXPECT_EQ(loop.lowest(3, 0), 0);
    EXPECT_EQ(loop.highest(3, 0), 120);
    EXPECT_EQ(loop.lowest(-1, 0), loop.lowest(3, 0));
    // A channel the steps do not hold, and no steps at all.
    const Between none({});
    EXPECT_EQ(none.steps(), 0u);
    EXPECT_EQ(none.highest(0, 0), 0);
}

}  // namespace
