/*
 * Turns mixes of lamp channels into display colours and checks the results against fixed vectors,
 * a formula and hostile numbers. Two small helpers carry this: one fills a mix channel by channel,
 * the other converts it and rounds the colour to steps of 1/255 so that it can be compared
 * exactly. The remaining tests cover equality, clamping and channel names, and compare the hue
 * conversions with Python's own through a generated script.
 */
#include "Ground/ColorMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "Ground/ColorMixChannel.h"
#include "Ground/ColorTints.h"
#include "Ground/HsbColor.h"
#include "support/ToolRun.h"

using namespace Plendra;

namespace {

// A colour in steps of 1/255, kept as doubles because sums may pass 255 and must not be cut off
// here.
struct Whole {
    double r, g, b;
    bool operator==(const Whole&) const = default;
};

// Rounding removes the noise of dividing by 255 and multiplying back, so callers can compare with
// ==. Opacity is checked on every call, since it isn't part of the result.
Whole wholeOf(const ColorMix& mix) {
    const ColorTints model;
    RgbaColor c = mix.uiColor(model);
    EXPECT_EQ(c.alpha, 1);
    return {std::round(c.red * 255), std::round(c.green * 255), std::round(c.blue * 255)};
}

// Channels not named keep their default of 0, the dimmer included, so a red, green, blue or white
// mix stays black unless DIMMER is given.
ColorMix mix(std::initializer_list<std::pair<ColorMixChannel, double>> values) {
    ColorMix m;
    for (auto [channel, value] : values) m.*ColorMixChannels::field(channel) = value;
    return m;
}

using C = ColorMixChannel;

// Red, green, blue and white pass through the dimmer; amber and the two whites of fixed tint are
// added after it. Amber and warm white together therefore give 255 + 255, 170 + 255 and 0 + 220,
// beyond the usual range.
TEST(ColorMix, DisplayColourVectors) {
    struct Case {
        const char* what;
        ColorMix mix;
        Whole expected;
    } cases[] = {
        {"all zero", ColorMix{}, {0, 0, 0}},
        {"dimmer 0",
         mix({{C::RED, 255}, {C::GREEN, 255}, {C::BLUE, 255}, {C::WHITE, 255}}),
         {0, 0, 0}},
        {"pure red", mix({{C::RED, 255}, {C::DIMMER, 255}}), {255, 0, 0}},
        {"dimmed red", mix({{C::RED, 255}, {C::DIMMER, 128}}), {128, 0, 0}},
        {"white limited before dimming",
         mix({{C::RED, 200}, {C::WHITE, 100}, {C::DIMMER, 255}}),
         {255, 100, 100}},
        {"amber ignores the dimmer", mix({{C::AMBER, 255}}), {255, 170, 0}},
        {"amber at dimmer 255", mix({{C::AMBER, 255}, {C::DIMMER, 255}}), {255, 170, 0}},
        {"warm white", mix({{C::WARM_WHITE, 255}}), {255, 255, 220}},
        {"cold white", mix({{C::COLD_WHITE, 255}}), {226, 240, 255}},
        {"sums are not limited", mix({{C::AMBER, 255}, {C::WARM_WHITE, 255}}), {510, 425, 220}},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeOf(c.mix), c.expected) << c.what;
}

// Every term of the whole-number closed form, allowing the one lost to a
// product that lands a hair under a whole number in each tint step.
TEST(ColorMix, DisplayColourFollowsTheClosedForm) {
    // Both ends of the range are taken, and fractions such as 64.5 and 254.9 make the truncation
    // count.
    for (double x : {0.0, 1.0, 17.0, 64.5, 127.0, 128.0, 200.0, 254.9, 255.0})
        for (double d : {0.0, 77.0, 255.0}) {
            // One x drives several channels in opposite directions, so a swapped channel or tint
            // shows up as a wrong sum.
            ColorMix m = mix({{C::RED, x},
                              {C::GREEN, 255 - x},
                              {C::BLUE, x / 2},
                              {C::WHITE, 30},
                              {C::DIMMER, d},
                              {C::AMBER, x},
                              {C::WARM_WHITE, 255 - x},
                              {C::COLD_WHITE, x / 3}});
            // White is added and the sum limited to 255 before dimming. For v = 128 and d = 77
            // this is 158 * 77 / 255 = 47.7, cut to 47.
            auto base = [&](double v) { return std::trunc(std::min(255.0, v + 30) * d / 255); };
            const double a = x, w = 255 - x, k = x / 3;
            // Each tint is cut to a whole number on its own before adding; cutting only the total
            // would give other values. For x = 200 at full dimmer, red is 230 + 200 + 55 + 59 =
            // 544.
            Whole closed{base(x) + std::trunc(a) + std::trunc(w) + std::trunc(k * 226 / 255),
                         base(255 - x) + std::trunc(a * 170 / 255) + std::trunc(w) +
                             std::trunc(k * 240 / 255),
                         base(x / 2) + std::trunc(w * 220 / 255) + std::trunc(k)};
            Whole ours = wholeOf(m);
            // Three tints are added, each of which may lose one, hence the allowance of 3.
            EXPECT_LE(std::abs(ours.r - closed.r), 3) << x << " " << d;
            EXPECT_LE(std::abs(ours.g - closed.g), 3) << x << " " << d;
            EXPECT_LE(std::abs(ours.b - closed.b), 3) << x << " " << d;
            m.colorTemperature = 250;
            EXPECT_EQ(wholeOf(m), ours) << "temperature takes no part";
        }
}

TEST(ColorMix, BadValuesGiveAFiniteColour) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ColorMix m = mix({{C::RED, nan},
                      {C::GREEN, 1e300},
                      {C::BLUE, -inf},
                      {C::AMBER, inf},
                      {C::DIMMER, 255},
                      {C::WARM_WHITE, 1e300}});
    const ColorTints model;
    RgbaColor c = m.uiColor(model);
    EXPECT_TRUE(std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue));
    // Only a lower bound can be given, because the huge but finite warm white is added on top of
    // green's 255.
    EXPECT_GE(c.green * 255, 255);
    // Without warm white the rest can be compared exactly. Green's 1e300 is finite and is limited
    // to 255, while infinite amber adds nothing, or red would not be 0.
    m.warmWhite = 0;
    EXPECT_EQ(wholeOf(m), (Whole{0, 255, 0})) << "not-a-number and infinities count as 0";
}

TEST(ColorMix, DefaultsEqualityAndClamp) {
    ColorMix blank;
    EXPECT_EQ(blank.position, -1);
    EXPECT_EQ(blank.index, -1);
    EXPECT_EQ(blank.dimmer, 0);
    // Stops the test before the next line looks inside an empty value.
    ASSERT_TRUE(blank.allFYXChannelTypes);
    EXPECT_EQ(blank.allFYXChannelTypes->size(), 3u);

    ColorMix a = ColorMix::rgb(10, 20, 30);
    ColorMix b = a;
    b.position = 4;
    b.index = 7;
    b.allFYXChannelTypes.reset();
    EXPECT_TRUE(a == b) << "place and channel types take no part";
    // Raising one channel at a time catches any that equality forgets, even one that has no effect
    // on the display colour.
    for (auto channel : ColorMixChannels::all) {
        ColorMix c = a;
        c.*ColorMixChannels::field(channel) += 1;
        EXPECT_FALSE(a == c) << ColorMixChannels::rawValue(channel);
    }
    // Doubles follow the usual rule that not-a-number differs from itself, so a mix holding one is
    // not even equal to itself. Code that waits for two mixes to become equal must allow for this.
    ColorMix n = a;
    n.red = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(n == n);

    // Only negative channels rise to 0. The position's default of -1 is negative too and must
    // survive.
    ColorMix neg = mix({{C::RED, -3}, {C::GREEN, 12}, {C::DIMMER, -0.5}});
    neg.clampNegativeValues();
    EXPECT_EQ(neg.red, 0);
    EXPECT_EQ(neg.green, 12);
    EXPECT_EQ(neg.dimmer, 0);
    EXPECT_EQ(neg.position, -1);
}

TEST(ColorMix, ChannelTexts) {
    const char* texts[] = {"Red",        "Green", "Blue",        "White", "Cold White",
                           "Warm White", "Amber", "Temperature", "Dimmer"};
    // The order of the list must match the enum's numbers, and each text must lead back to its own
    // channel.
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(size_t(ColorMixChannels::all[k]), k);
        EXPECT_EQ(ColorMixChannels::rawValue(ColorMixChannels::all[k]), texts[k]);
        EXPECT_EQ(ColorMixChannels::fromText(texts[k]), ColorMixChannels::all[k]);
    }
    // Matching is exact: case, inner spaces and a trailing blank all count, and an unknown text
    // gives no value instead of a default channel.
    for (const char* other : {"red", "", "ColdWhite", "Temperature ", "Color Temperature"})
        EXPECT_FALSE(ColorMixChannels::fromText(other).has_value()) << other;
}

// Both conversions against python's colorsys, greys and hue 1 included.
TEST(ColorMix, HsbAgainstColorsys) {
    if (!toolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    const RgbaColor colours[] = {{1, 0, 0, 1},
                                 {0.2, 0.5, 0.9, 1},
                                 {0.5, 0.5, 0.5, 1},
                                 {0, 0, 0, 1},
                                 {1, 0.6666666666666666, 0, 1},
                                 {0.3, 0.1, 0.25, 1},
                                 {0, 1, 0.5, 1}};
    const HsbColor hsbs[] = {{0, 1, 1, 1},      {1, 1, 1, 1},        {0.5, 0.3, 0.7, 1},
                             {0.95, 0.5, 1, 1}, {0.1666, 0, 0.4, 1}, {0.7, 1, 0.25, 1}};
    // Seventeen significant digits carry a double through text unchanged, so Python starts from
    // the very same inputs and a tolerance of 1e-12 is fair.
    std::ostringstream script;
    script.precision(17);
    // The program sits between single quotes for the shell, so the Python lines must not contain
    // any themselves.
    script << "/usr/bin/python3 -c 'import colorsys as c\n";
    for (const auto& k : colours)
        script << "print(*c.rgb_to_hsv(" << k.red << "," << k.green << "," << k.blue << "))\n";
    for (const auto& h : hsbs)
        script << "print(*c.hsv_to_rgb(" << h.hue << "," << h.saturation << "," << h.brightness
               << "))\n";
    script << "'";
    bool ok = false;
    std::istringstream out(runTool(script.str(), &ok));
    // Without this stop, a failed run would leave nothing to read and the comparisons below would
    // be meaningless.
    ASSERT_TRUE(ok);
    // Results are read in the order the script prints them, all colours first and then all hues;
    // changing one loop means changing its partner.
    for (const auto& k : colours) {
        double h, s, v;
        out >> h >> s >> v;
        HsbColor ours = HsbColor::of(k);
        EXPECT_NEAR(ours.hue, h, 1e-12);
        EXPECT_NEAR(ours.saturation, s, 1e-12);
        EXPECT_NEAR(ours.brightness, v, 1e-12);
    }
    // Hue 1 is a full turn and must give the same red as hue 0, and a saturation of 0 gives a grey
    // whatever the hue.
    for (const auto& hsb : hsbs) {
        double r, g, b;
        out >> r >> g >> b;
        RgbaColor ours = hsb.rgb();
        EXPECT_NEAR(ours.red, r, 1e-12);
        EXPECT_NEAR(ours.green, g, 1e-12);
        EXPECT_NEAR(ours.blue, b, 1e-12);
    }
}

}  // namespace
