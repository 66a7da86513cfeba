/*
 * Checks the number, time, circle and colour helpers, taking expected values from Python's math
 * module where a formula can be recomputed and from literals elsewhere. Python prints one result
 * per case, and the tests read them back in the same order. The circle helper returns its result
 * through the shared circlePoint, which has to be read before the next call.
 */
#include "Ground/MathsHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "Plendra/Shell/RunCommand.h"

using namespace Plendra;

namespace {
// Python's math module gives the expected values.
std::string python(const std::string& program) {
    // The program stands in single quotes for the shell, so it must not contain any itself.
    return ShellTest::runCommand("python3 -c '" + program + "'");
}
}  // namespace

TEST(MathsHelper, LeastCommonMultipleAgreesWithPython) {
    const std::pair<int64_t, int64_t> cases[] = {{3, 4}, {6, 4},  {-6, 4},      {0, 4},
                                                 {7, 4}, {12, 4}, {1000003, 4}, {-9, -6}};
    std::string list;
    for (const auto& [a, b] : cases)
        list += std::string("(").append(std::to_string(a)) + "," + std::to_string(b) + "),";
    std::istringstream expected(
        python("import math\nfor a,b in [" + list + "]: print(math.lcm(a,b))"));
    for (const auto& [a, b] : cases) {
        // A least common multiple is never negative, so -1 cannot pass for one if the output ends
        // early.
        int64_t lcm = -1;
        expected >> lcm;
        const auto got = MathsHelper::quotientAndRemainder(a, b);
        ASSERT_TRUE(got) << a << "," << b;
        // The first field carries the least common multiple and the second is 0: (6, 4) gives {12,
        // 0}, and (-9, -6) gives {18, 0}.
        EXPECT_EQ(*got, (QuotientAndRemainder{lcm, 0})) << a << "," << b;
    }
    // INT64_MAX is odd, so its multiple with 4 would be four times itself.
    EXPECT_FALSE(MathsHelper::quotientAndRemainder(INT64_MAX, 4)) << "overflow is refused";
    // Two zeros give no value, though (0, 4) above gives 0.
    EXPECT_FALSE(MathsHelper::quotientAndRemainder(0, 0));
}

TEST(MathsHelper, TimeComponents) {
    // The input counts hundredths of a second: 372550 is 360000 (1 h) + 12000 (2 min) + 500 (5 s)
    // + 50. Negative input truncates towards zero, and hours run on past 24.
    EXPECT_EQ(MathsHelper::timeComponents(372550), (TimeComponents{1, 2, 5, 50}));
    EXPECT_EQ(MathsHelper::timeComponents(59999), (TimeComponents{0, 9, 59, 99}));
    EXPECT_EQ(MathsHelper::timeComponents(-150), (TimeComponents{0, 0, -1, -50}));
    EXPECT_EQ(MathsHelper::timeComponents(9000000), (TimeComponents{25, 0, 0, 0}));
}

TEST(MathsHelper, PointOnCircleAgreesWithPythonAndKeepsTheLastPointPastAFullTurn) {
    const double angles[] = {-30, 0, 45, 90, 135, 180, 225, 270, 300, 360};
    std::string list;
    for (const double a : angles) list += std::to_string(a) + ",";
    std::istringstream expected(python("import math\nfor a in [" + list +
                                       "]: print(repr(100+10*math.sin(math.radians(a))), "
                                       "repr(100-10*math.cos(math.radians(a))))"));
    for (const double a : angles) {
        double x = 0, y = 0;
        expected >> x >> y;
        MathsHelper::pointOnCircle(a, 10, 100, 100);
        EXPECT_NEAR(circlePoint.x, x, 1e-9) << a;
        EXPECT_NEAR(circlePoint.y, y, 1e-9) << a;
    }
    // Sets a known point, (110, 100), that the two refused angles must leave alone; 361 degrees
    // would otherwise give about (100.17, 90.00).
    MathsHelper::pointOnCircle(90, 10, 100, 100);
    MathsHelper::pointOnCircle(361, 10, 100, 100);
    MathsHelper::pointOnCircle(std::nan(""), 10, 100, 100);
    EXPECT_NEAR(circlePoint.x, 110, 1e-9);
    EXPECT_NEAR(circlePoint.y, 100, 1e-9);
}

TEST(ColourHelpers, ComponentsTruncateAndHexRoundsHalfAway) {
    EXPECT_EQ(redValue({1.0, 0, 0, 1}), 255);
    // 0.5 * 255 is 127.5: the component drops the fraction to 127, while the hex text below rounds
    // to 128, which is 80.
    EXPECT_EQ(redValue({0.5, 0, 0, 1}), 127);
    EXPECT_EQ(greenValue({0, 0.999, 0, 1}), 254);
    EXPECT_EQ(blueValue({0, 0, std::nan(""), 1}), 0);
    EXPECT_EQ(hexString(RgbaColor::white()), "#FFFFFF");
    EXPECT_EQ(hexString({1, 0.5, 0, 1}), "#FF8000");
    EXPECT_EQ(hexString({0.5, 0, 0, 1}).substr(1, 2), "80");
}
