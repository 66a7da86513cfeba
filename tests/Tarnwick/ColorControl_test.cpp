#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <sstream>

#include "FixtureTestSupport.h"
#include "Tarnwick/Color.h"
#include "Tarnwick/ColorController.h"
#include "Tarnwick/ColorManager.h"
#include "Tarnwick/FYXChannelType.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using namespace TarnwickTest;

namespace {

std::vector<int64_t> values(const Fixture::Ref& fixture) {
    std::vector<int64_t> out;
    for (const auto& channel : fixture->getListChannel()) out.push_back(channel->getValue());
    return out;
}

}  // namespace

using ColorControl = FixtureTest;

TEST_F(ColorControl, MixingWritesEveryKindFromColourAndLevel) {
    auto fixture = make(
        "mix", library({{channel(25, "R"), channel(26, "G"), channel(27, "B"), channel(28, "C"),
                         channel(29, "M"), channel(30, "Y"), channel(31, "W")}}));
    auto color =
        fixture->getControllers<ColorController>(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    // The white channel belongs to the extra colour controller; lend it here.
    color->addChannel(FYXChannelType::FYX_CH_WHITE(), fixture->getListChannel()[6]);
    ASSERT_TRUE(color->hasColorMixing());
    struct Case {
        double level;  // set through setDimmer first, unless negative
        double r, g, b;
        std::vector<int64_t> written;  // R G B C M Y W
    };
    const Case cases[] = {
        {-1, 255, 0, 0, {255, 0, 0, 0, 255, 255, 0}},
        {-1, 255, 255, 255, {255, 255, 255, 0, 0, 0, 255}},
        {0, 12, 200, 7, {0, 0, 0, 255, 255, 255, 0}},
        {32512, 255, 0, 0, {127, 0, 0, 128, 255, 255, 0}},
        {65025, 255, 128, 0, {255, 128, 0, 0, 127, 255, 0}},
    };
    for (const auto& c : cases) {
        if (c.level >= 0) color->setDimmer(c.level);
        color->setRGB(c.r, c.g, c.b, false);
        EXPECT_EQ(values(fixture), c.written) << c.level << " " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_EQ(DMXTimer::getValue(0, 0), 255);
    // applyDimmer does not keep its level.
    color->applyDimmer(0);
    EXPECT_EQ(values(fixture)[0], 0);
    EXPECT_EQ(color->getDimmer(), 65025.0);
    color->setRGB(255, 0, 0, false);
    EXPECT_EQ(values(fixture)[0], 255);
}

// Levels past full (65280 and up, where a dimmer channel reaches its end; 65535, the 16-bit
// top) give the colour as at full: no component saturates while the others grow on.
TEST_F(ColorControl, LevelsPastFullKeepTheColour) {
    auto fixture = make("rgb", rgb());
    auto color =
        fixture->getControllers<ColorController>(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    const std::vector<int64_t> colours[] = {{255, 128, 0}, {128, 64, 0}, {255, 200, 100}};
    for (const auto& c : colours)
        for (double level : {65025.0, 65280.0, 65535.0}) {
            color->setDimmer(level, false, false);
            color->setRGB(double(c[0]), double(c[1]), double(c[2]), false, false);
            EXPECT_EQ(values(fixture), c) << c[0] << " " << c[1] << " " << c[2] << " " << level;
        }
}

// A component that is not a number, or is infinite, counts as 0 and one far past the scale as
// full, so the hue is worked out from numbers and every byte is one; a hue that is not a
// number gives grey.
TEST_F(ColorControl, ComponentsNotANumberCountAsNone) {
    auto fixture = make("rgb", rgb());
    auto color =
        fixture->getControllers<ColorController>(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    color->setRGB(nan, 128, 0, false, false);
    EXPECT_EQ(values(fixture), (std::vector<int64_t>{0, 128, 0}));
    color->setRGB(255, inf, -inf, false, false);
    EXPECT_EQ(values(fixture), (std::vector<int64_t>{255, 0, 0}));
    color->setRGB(1e300, 0, 0, false, false);
    EXPECT_EQ(values(fixture), (std::vector<int64_t>{255, 0, 0}));
    EXPECT_EQ(hsvToRgb(nan, 1, 0.5), (std::array<double, 3>{0.5, 0.5, 0.5}));
}

TEST_F(ColorControl, WhatCountsAsMixing) {
    struct Case {
        std::vector<std::string> mode;
        bool mixing;
    };
    const Case cases[] = {
        {{channel(28, "C"), channel(29, "M"), channel(30, "Y")}, true},
        {{channel(25, "R"), channel(26, "G")}, false},
        {{channel(25, "R", "", "FYXCHANNELCOLORMAX=\"16777215\"")}, true},
        {{channel(5, "Wheel")}, false},
    };
    for (const auto& c : cases) {
        clean();
        auto fixture = make("f", library({c.mode}));
        auto color = fixture->getControllers<ColorController>(
            ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
        EXPECT_EQ(color->hasColorMixing(), c.mixing) << c.mode.size();
    }
}

TEST_F(ColorControl, TheWheelPicksTheNearestColourAroundTheHueCircle) {
    const int red = 255, magenta = 16711935, green = 65280;
    auto wheel = channel(
        5, "Wheel",
        presets(colourPreset(red, 10) + colourPreset(magenta, 50) + colourPreset(green, 90)));
    auto other = channel(5, "Second", presets(colourPreset(red, 10) + colourPreset(green, 90)));
    auto fixture = make("wheel", library({{wheel, other}}));
    auto color =
        fixture->getControllers<ColorController>(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    struct Case {
        double r, g, b;
        int64_t picked;
    };
    // (255, 0, 8) has hue 0.995: next to red on the circle, not to magenta.
    const Case cases[] = {{255, 0, 8, 10}, {255, 0, 0, 10}, {200, 0, 210, 50}, {10, 250, 0, 90}};
    for (const auto& c : cases) {
        color->setRGB(c.r, c.g, c.b, false);
        EXPECT_EQ(values(fixture)[0], c.picked) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(values(fixture)[1], 0);  // the second wheel is left alone
    }
    EXPECT_EQ(color->getFirstColorChannelName(), "Wheel");
    EXPECT_EQ(color->getListPresetValidColor().size(), 5u);
    color->applyColorPreset(color->getListPresetValidColor()[1]);
    EXPECT_EQ(values(fixture), (std::vector<int64_t>{50, 50}));
}

TEST_F(ColorControl, TheManagerPassesOneColourToEveryController) {
    auto a = make("a", rgb()), b = make("b", rgb(), 0, 3);
    auto manager =
        GenericManager::getDefaultManager<ColorManager>(ManagerType::MANAGER_COLOR_CHANNELS);
    ASSERT_TRUE(manager);
    recorder->take();
    manager->setRGB(0, 255, 0, false);
    EXPECT_EQ(values(a), (std::vector<int64_t>{0, 255, 0}));
    EXPECT_EQ(values(b), (std::vector<int64_t>{0, 255, 0}));
    EXPECT_TRUE(recorder->take().empty());
    manager->setRGB(0, 0, 255, true);
    EXPECT_EQ(DMXTimer::getValue(0, 5), 255);
}

TEST(ColorSpace, ConversionsAndMixingBytesAgreeWithPythonColorsys) {
    if (!haveTool("python3")) GTEST_SKIP() << "python3 not installed";
    // Components on a grid of eighths, and a few levels.
    std::vector<std::array<double, 3>> grid;
    for (int r = 0; r <= 8; ++r)
        for (int g = 0; g <= 8; ++g)
            for (int b = 0; b <= 8; ++b) grid.push_back({r / 8.0, g / 8.0, b / 8.0});
    const int levels[] = {0, 255, 32512, 65025};
    std::string script =
        "python3 -c 'import colorsys\n"
        "for r in range(9):\n for g in range(9):\n  for b in range(9):\n"
        "   h,s,v=colorsys.rgb_to_hsv(r/8,g/8,b/8)\n"
        "   print(\"%r %r %r\" % (h,s,v))\n"
        "   print(\"%r %r %r\" % colorsys.hsv_to_rgb(r/8,g/8,b/8))\n"
        "   for level in (0,255,32512,65025):\n"
        "    x=colorsys.hsv_to_rgb(h,s,level/65025*v)\n"
        "    print(\" \".join(str(min(int(c*255),255)) for c in x))'";
    std::string output;
    ASSERT_EQ(run(script, &output), 0);
    std::istringstream in(output);
    for (const auto& c : grid) {
        double h, s, v, r, g, b;
        ASSERT_TRUE(in >> h >> s >> v >> r >> g >> b);
        auto hsv = rgbToHsv(c[0], c[1], c[2]);
        EXPECT_NEAR(hsv[0], h, 1e-12);
        EXPECT_NEAR(hsv[1], s, 1e-12);
        EXPECT_NEAR(hsv[2], v, 1e-12);
        auto back = hsvToRgb(c[0], c[1], c[2]);
        EXPECT_NEAR(back[0], r, 1e-12);
        EXPECT_NEAR(back[1], g, 1e-12);
        EXPECT_NEAR(back[2], b, 1e-12);
        for (int level : levels) {
            int64_t br, bg, bb;
            ASSERT_TRUE(in >> br >> bg >> bb);
            auto mixed = hsvToRgb(hsv[0], hsv[1], level / 65025.0 * hsv[2]);
            EXPECT_EQ(std::min<int64_t>(static_cast<int64_t>(mixed[0] * 255), 255), br);
            EXPECT_EQ(std::min<int64_t>(static_cast<int64_t>(mixed[1] * 255), 255), bg);
            EXPECT_EQ(std::min<int64_t>(static_cast<int64_t>(mixed[2] * 255), 255), bb);
        }
    }
}

// The hexcone scales every component alike, so the bytes are each component times the level
// over 65025, cut toward zero, in whole numbers: at full level the colour comes out as given.
TEST_F(ColorControl, MixingBytesAreTheColourScaledByTheLevel) {
    auto fixture = make("mix", library({{channel(25, "R"), channel(26, "G"), channel(27, "B"),
                                         channel(28, "C"), channel(29, "M"), channel(30, "Y")}}));
    auto color =
        fixture->getControllers<ColorController>(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    const int64_t steps[] = {0, 1, 51, 77, 128, 200, 254, 255};
    const int64_t levels[] = {0, 1, 254, 255, 32512, 65024, 65025};
    for (int64_t r : steps)
        for (int64_t g : steps)
            for (int64_t b : steps)
                for (int64_t level : levels) {
                    color->setDimmer(double(level), false, false);
                    color->setRGB(double(r), double(g), double(b), false, false);
                    std::vector<int64_t> expected;
                    for (int64_t c : {r, g, b}) expected.push_back(c * level / 65025);
                    for (size_t i = 0; i < 3; ++i) expected.push_back(255 - expected[i]);
                    ASSERT_EQ(values(fixture), expected)
                        << r << " " << g << " " << b << " " << level;
                }
}
