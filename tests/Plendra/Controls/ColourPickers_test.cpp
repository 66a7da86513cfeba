/*
 * Drives the two-bar colour slider by touches and compares its colours with known values and with
 * Python's colorsys. The thumb's height on the hue bar gives the hue, and the shade bar's sideways
 * place under the thumb gives saturation or brightness. placeThumb turns colorHSB into positions
 * and colorFromPositions turns positions back into a colour, so a test that sets colorHSB calls
 * them in that order. Results go to the shared model's current colour, and the callback counts how
 * often the owner is told.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "../Store/StoreTestSupport.h"
#include "Controls/ColorSliderScale.h"
#include "Controls/CrossColorSliderModel.h"
#include "CountedColourScreens.h"
#include "Ground/HsbColor.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "support/ToolRun.h"

using namespace Plendra;

namespace {

// A 100 × 220 slider: hue bar 220 high, shade bar 50 wide, thumb 20.
struct Cross : ::testing::Test {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ColorMixingViewModel model{pm};
    // Declared before the slider, whose callback counts into it through this.
    int told = 0;
    CrossColorSliderModel slider{model, [this](const ColorMix&) { ++told; }};
    void SetUp() override {
        // The layout comes before any touch, since the tests take their touch points from the
        // thumb and bar frames it gives.
        slider.trackWidth = 8;
        slider.layout(100, 220);
    }
    CanvasPoint thumb() const { return slider.thumb().center(); }
};

TEST_F(Cross, ShadeBarPicksDarkPureAndPale) {
    // The bars hold no dimmer, so a colour made from them has to take it from the shared colour;
    // 77 makes that visible.
    model.currentColorMix.dimmer = 77;
    slider.colorHSB = {0, 1, 1};
    slider.placeThumb();
    slider.colorFromPositions();
    EXPECT_EQ(slider.colorMix.red, 255);
    EXPECT_EQ(slider.colorMix.green, 0);
    EXPECT_EQ(slider.colorMix.dimmer, 77) << "the shared colour's dimmer";
    EXPECT_EQ(slider.colorMix.white, 0);
    EXPECT_EQ(model.currentColorMix.red, 255);
    // Shade bar moved so the thumb sits at its right end: white; left end: black.
    CanvasPoint start = thumb();
    // 20 points from the thumb's centre is past its half width of 10 but within the shade bar's
    // half width of 25, so the touch takes the bar and not the thumb.
    slider.touchBegan({start.x + 20, start.y});
    ASSERT_TRUE(slider.isSaturationSliderTouched);
    // The finger goes 120 points left but the bar stops after 15, when its right edge meets the
    // thumb's: 25 - 10 = 15.
    slider.touchMoved({start.x - 100, start.y});
    slider.touchEnded({start.x - 100, start.y});
    EXPECT_EQ(slider.colorMix.red, 255);
    EXPECT_EQ(slider.colorMix.green, 255);
    EXPECT_EQ(slider.colorMix.blue, 255);
    EXPECT_NEAR(slider.shadeBar().maxX(), slider.thumb().maxX(), 1e-9);
    // The bar's left end now sticks out well past the thumb, so 2 points inside it is a touch on
    // the bar alone.
    slider.touchBegan({slider.shadeBar().x + 2, start.y});
    slider.touchMoved({slider.shadeBar().x + 200, start.y});
    slider.touchEnded({slider.shadeBar().x + 200, start.y});
    EXPECT_EQ(slider.colorMix.red, 0);
    EXPECT_EQ(slider.colorMix.green, 0);
    EXPECT_EQ(slider.colorMix.blue, 0);
    // Two drags tell the owner twice each; the direct colorFromPositions call at the start tells
    // nobody.
    EXPECT_EQ(told, 4);
}

TEST_F(Cross, ThumbStopsAtTheBarEnds) {
    CanvasPoint start = thumb();
    slider.touchBegan(start);
    slider.touchMoved({start.x, start.y + 1000});
    EXPECT_NEAR(slider.thumb().maxY(), slider.hueBar().maxY(), 1e-9);
    // Hue reaches exactly 1 with the thumb's lower edge on the bar's end, and 0 with its upper
    // edge at the top. Both are red, but colorHSB keeps them apart so the thumb does not jump
    // between ends.
    EXPECT_NEAR(slider.colorHSB[0], 1, 1e-9);
    slider.touchMoved({start.x, start.y - 1000});
    EXPECT_NEAR(slider.thumb().y, 0, 1e-9);
    slider.touchEnded({start.x, start.y - 1000});
    EXPECT_NEAR(slider.colorHSB[0], 0, 1e-9);
    // The shade bar rides with the thumb, so their centres share one height after a drag.
    EXPECT_NEAR(slider.shadeBar().center().y, slider.thumb().center().y, 1e-9);
}

TEST_F(Cross, WanderingFingersWidenTheDrag) {
    slider.colorHSB = {0.5, 1, 1};
    slider.placeThumb();
    CanvasPoint start = thumb();
    slider.touchBegan(start);
    // 10 points sideways only reaches the thumb's edge, so the drag stays with the hue; 16 points
    // past the edge brings in the shade bar as well.
    slider.touchMoved({start.x + 10, start.y + 5});
    EXPECT_FALSE(slider.isSaturationSliderTouched);
    slider.touchMoved({slider.thumb().maxX() + 16, start.y + 5});
    EXPECT_TRUE(slider.isSaturationSliderTouched);
    EXPECT_LT(slider.colorHSB[2], 1) << "the shade bar follows the finger too: darker";
    slider.touchEnded({slider.thumb().maxX() + 16, start.y + 5});

    // The first drag left the shade bar off centre, so the places are reset before the opposite
    // case: a drag that starts on the shade bar and takes in the thumb once it goes far enough
    // down.
    slider.colorHSB = {0.5, 1, 1};
    slider.placeThumb();
    start = thumb();
    slider.touchBegan({start.x + 20, start.y});
    ASSERT_TRUE(slider.isSaturationSliderTouched);
    slider.touchMoved({start.x + 20, start.y + 4});
    EXPECT_FALSE(slider.isThumbTouched);
    slider.touchMoved({start.x + 20, slider.thumb().maxY() + 30});
    EXPECT_TRUE(slider.isThumbTouched);
    EXPECT_GT(slider.thumb().center().y, start.y);
}

TEST_F(Cross, TapsAndDoubleTap) {
    CanvasPoint start = thumb();
    // An end without a beginning is how a tap arrives. 30 points to the side misses the thumb's
    // column, so neither the thumb nor the owner hears of it.
    slider.touchEnded({start.x + 30, 100});
    EXPECT_EQ(thumb(), start) << "outside the thumb's column";
    EXPECT_EQ(told, 0);
    slider.touchEnded({start.x, 400});
    EXPECT_EQ(thumb().y, 400) << "not limited to the hue bar";
    EXPECT_EQ(told, 1);
    // A pale colour puts the shade bar off centre, which gives the double tap something to undo:
    // it returns to the pure colour with the bar centred on the thumb.
    slider.colorHSB = {0.25, 0.3, 1};
    slider.placeThumb();
    slider.colorFromPositions();
    slider.doubleTap();
    EXPECT_EQ(slider.colorHSB[1], 1);
    EXPECT_EQ(slider.colorHSB[2], 1);
    EXPECT_NEAR(slider.shadeBar().center().x, thumb().x, 1e-9);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(model.currentColorMix == slider.colorMix);
}

TEST_F(Cross, SetColorMixPlacesWithoutTelling) {
    ColorMix pale = ColorMix::rgb(255, 128, 128);
    PlendraTest::CountedMixingScreen screen(model);
    slider.setColorMix(pale);
    // The owner gave this colour, so it is not told about it again, while the attached mixing
    // screen does repaint.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(screen.repaints, 1);
    EXPECT_NEAR(slider.thumb().y, 0, 1e-9) << "red at the top";
    EXPECT_LT(slider.shadeBar().center().x, thumb().x) << "pale: bar shifted left";
    EXPECT_TRUE(model.currentColorMix == pale);
    // A display colour past 1 still lands on the bars.
    ColorMix bright;
    // Two emitters at full add up to more than a display component can hold, so hue, saturation
    // and brightness have to be brought into 0..1 before they are placed.
    bright.amber = bright.warmWhite = 255;
    slider.setColorMix(bright);
    for (double v : slider.colorHSB) EXPECT_TRUE(v >= 0 && v <= 1);
}

// A colour the bars can show (a component at 0 or at 255) given by the owner comes back whole
// from a touch on the thumb that does not move it, however often, and whatever its dimmer: the
// bars place the colour itself, the dimmer stays apart.
TEST_F(Cross, ATouchOnTheThumbKeepsTheColourShown) {
    struct Rgb {
        double r, g, b;
    };
    // The shade bar has one axis: dark colours keep saturation 1 and pale ones keep brightness 1.
    // {0, 51, 77} has brightness 77 / 255, about 0.30, at full saturation; {255, 200, 100} has
    // saturation 155 / 255, about 0.61, at full brightness.
    const Rgb colours[] = {{0, 200, 255}, {255, 128, 0},   {1, 1, 255},  {255, 254, 0},
                           {0, 51, 77},   {255, 200, 100}, {128, 64, 0}, {0, 255, 255}};
    for (const double dimmer : {255.0, 128.0, 0.0}) {
        for (const Rgb& c : colours) {
            ColorMix given = ColorMix::rgb(c.r, c.g, c.b);
            given.dimmer = dimmer;
            slider.setColorMix(given);
            // Repeated because a loss of one unit per touch would add up, and the comparison below
            // is exact.
            for (int touch = 0; touch < 3; ++touch) {
                const CanvasPoint at = thumb();
                slider.touchBegan(at);
                slider.touchEnded(at);
                EXPECT_EQ((std::vector<double>{slider.colorMix.red, slider.colorMix.green,
                                               slider.colorMix.blue, slider.colorMix.dimmer}),
                          (std::vector<double>{c.r, c.g, c.b, dimmer}))
                    << c.r << " " << c.g << " " << c.b << " dimmer " << dimmer << " touch "
                    << touch;
            }
        }
    }
}

// The colours the positions make, against python's colorsys.
TEST_F(Cross, PositionsAgainstColorsys) {
    if (!toolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    struct Place {
        // Each place has s or b at 1, as the shade bar can show no other mix. The last is black,
        // whose hue must still come back as 0.5 because it is read from the thumb's place.
        double hue, s, b;
    } places[] = {{0.1, 1, 1}, {0.37, 0.4, 1}, {0.8, 1, 0.3}, {0.999, 0.5, 1}, {0.5, 1, 0}};
    std::ostringstream script;
    // 17 significant digits carry a double through text unchanged, so Python computes with the
    // same inputs.
    script.precision(17);
    script << "/usr/bin/python3 -c 'import colorsys as c, math\n";
    // One output line per place, then one per scale value; the loops further down read them back
    // in this same order.
    for (auto p : places)
        script << "print(*[math.trunc(x*255) for x in c.hsv_to_rgb(" << p.hue << "," << p.s << ","
               << p.b << ")])\n";
    for (double v : {30.0, 180.0, 360.0, 375.0, 390.0, 100.0}) {
        // Up to 360 the value is a hue in degrees. The last 30 fade red to white: 375 gives
        // saturation (30 - 15) / 30 = 0.5 and 390 gives 0.
        const double h = v > 360 ? 1 : v / 360, s = v > 360 ? (30 - (v - 360)) / 30 : 1;
        script << "print(*c.hsv_to_rgb(" << h << "," << s << ",1))\n";
    }
    script << "'";
    bool ok = false;
    std::istringstream out(runTool(script.str(), &ok));
    ASSERT_TRUE(ok);
    for (auto p : places) {
        slider.colorHSB = {p.hue, p.s, p.b};
        slider.placeThumb();
        slider.colorFromPositions();
        double r, g, b;
        out >> r >> g >> b;
        EXPECT_NEAR(slider.colorHSB[0], p.hue, 1e-9);
        // Python's value is cut to a whole number here, so a colour rounded another way may differ
        // by one.
        EXPECT_NEAR(slider.colorMix.red, r, 1) << p.hue;
        EXPECT_NEAR(slider.colorMix.green, g, 1) << p.hue;
        EXPECT_NEAR(slider.colorMix.blue, b, 1) << p.hue;
    }
    for (double v : {30.0, 180.0, 360.0, 375.0, 390.0, 100.0}) {
        double r, g, b;
        out >> r >> g >> b;
        RgbaColor c = ColorSliderScale::colorForValue(v);
        EXPECT_NEAR(c.red, r, 1e-6) << v;
        EXPECT_NEAR(c.green, g, 1e-6) << v;
        EXPECT_NEAR(c.blue, b, 1e-6) << v;
    }
    // Values that are no place on the scale still give a colour: not-a-number reads as 30, and
    // anything huge stops at 390.
    EXPECT_EQ(ColorSliderScale::colorForValue(std::nan("")), ColorSliderScale::colorForValue(30));
    EXPECT_EQ(ColorSliderScale::colorForValue(1e9), ColorSliderScale::colorForValue(390));
}

}  // namespace
