#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EffectTestSupport.h"

namespace PlendraTest {
namespace {

using TarnwickTest::channel;

// The eight channel names a colour reaches, and one it never does.
Tarnwick::FYXLibraryRef everyKindLibrary() {
    return TarnwickTest::library(
        {{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue"), channel(31, "White"),
          channel(31, "Amber"), channel(7, "Dimmer"), channel(31, "Cold White"),
          channel(31, "Warm White"), channel(31, "Temperature")}});
}

// A channel value as a DMX byte: cut toward zero, held inside 0..255.
int byteOf(double v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : int(v);
}

struct Nine {
    double red, green, blue, white, amber, dimmer, coldWhite, warmWhite, temperature;
    ColorMix mix() const {
        ColorMix c = ColorMix::rgb(red, green, blue, dimmer);
        c.white = white;
        c.amber = amber;
        c.coldWhite = coldWhite;
        c.warmWhite = warmWhite;
        c.colorTemperature = temperature;
        return c;
    }
};

class ColourReferences : public EffectTest {
protected:
    std::vector<int> bytesAt(int64_t address, size_t count) {
        std::vector<int> out;
        for (size_t k = 0; k < count; ++k) out.push_back(dmx(address + int64_t(k)));
        return out;
    }
};

// One colour step on a fixture of every channel kind: each channel gets its own value as a
// byte, the temperature channel nothing, and the canvas the screen form worked out by hand
// (white joins each primary and is limited before the dimmer; the dimmer spares the tints).
TEST_F(ColourReferences, AStepReachesEachChannelAndTheCanvasAsWorkedByHand) {
    struct Case {
        Nine colour;
        std::vector<int> canvas;  // whole red, green, blue
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255, 255, 0, 0, 0, 0, 255}, {0, 0, 0}},
        {{255, 0, 0, 0, 0, 255, 0, 0, 0}, {255, 0, 0}},
        {{0, 255, 0, 0, 0, 255, 0, 0, 0}, {0, 255, 0}},
        {{0, 0, 255, 0, 0, 255, 0, 0, 0}, {0, 0, 255}},
        {{255, 0, 0, 0, 0, 128, 0, 0, 0}, {128, 0, 0}},
        {{200, 0, 0, 100, 0, 255, 0, 0, 0}, {255, 100, 100}},
        {{1, 254, 255, 0, 0, 255, 0, 0, 0}, {1, 254, 255}},
        {{0, 0, 0, 0, 255, 0, 0, 0, 0}, {255, 170, 0}},
        {{0, 0, 0, 0, 255, 255, 0, 255, 0}, {510, 425, 220}},
        {{0, 0, 0, 0, 0, 255, 255, 0, 0}, {226, 240, 255}},
        // Past the scale, or between whole numbers: bytes are cut and held.
        {{254.999, 0.5, 300, -3, 0, 255, 0, 0, 0}, {254, 0, 255}},
    };
    auto view = addFixture(20, 0, "RGBWADCwWwCt", everyKindLibrary());
    engine->dmxBuffers.buffer(0)->setValue(28, 77);
    auto effect = play(layer(0, 1, {cases[0].colour.mix()}), {view});
    for (const auto& c : cases) {
        const Nine& v = c.colour;
        effect->setColors({v.mix()});
        frameAt(nowMs + 40);
        const std::vector<int> expected = {
            byteOf(v.red),       byteOf(v.green),     byteOf(v.blue),
            byteOf(v.white),     byteOf(v.amber),     byteOf(v.dimmer),
            byteOf(v.coldWhite), byteOf(v.warmWhite), 77};
        EXPECT_EQ(bytesAt(20, 9), expected) << v.red << " " << v.green << " " << v.blue;
        const RgbaColor shown = view->effectColor;
        EXPECT_EQ((std::vector<double>{std::round(shown.red * 255), std::round(shown.green * 255),
                                       std::round(shown.blue * 255)}),
                  (std::vector<double>(c.canvas.begin(), c.canvas.end())))
            << v.red << " " << v.green << " " << v.blue;
    }
}

// A dimmer-only fixture ("D") shows grey, black when off and white at full; its channel gets
// the dimmer's byte.
TEST_F(ColourReferences, ADimmerOnlyFixtureShowsGrey) {
    auto lib = TarnwickTest::library({{channel(7, "Dimmer")}});
    auto view = addFixture(5, 0, "D", lib);
    auto effect = play(layer(0, 1, {ColorMix::rgb(10, 20, 30, 0)}), {view});
    for (int level : {0, 1, 128, 254, 255}) {
        effect->setColors({ColorMix::rgb(10, 20, 30, level)});
        frameAt(nowMs + 40);
        EXPECT_EQ(dmx(5), level);
        const RgbaColor shown = view->effectColor;
        EXPECT_TRUE(shown.red == shown.green && shown.green == shown.blue) << level;
        if (level == 0 || level == 255) {
            EXPECT_EQ(shown.red, level / 255) << level;
        }
    }
}

// Two layers on one fixture: the top one fading in covers the lower one by its weight, each
// channel its weighted sum, cut to a byte; at the end of its fade it covers it whole.
TEST_F(ColourReferences, ALayerFadingInBlendsByItsWeight) {
    auto view = addFixture(40, 0, "RGBWADCwWwCt", everyKindLibrary());
    const Nine low{200, 0, 51, 10, 255, 255, 0, 100, 0};
    const Nine high{0, 255, 101, 250, 0, 1, 255, 7, 0};
    play(layer(0, 1, {low.mix()}), {view});
    auto topLayer = layer(0, 2, {high.mix()});
    topLayer->fadeIn = 200;  // 2 s
    auto top = play(topLayer, {view});
    const double start = top->startingTime;
    for (double w : {0.0, 0.25, 0.5, 1.0}) {
        frameAt(start + w * 2000);
        const auto mixOf = [w](double a, double b) { return byteOf(b * w + a * (1 - w)); };
        const std::vector<int> expected = {mixOf(low.red, high.red),
                                           mixOf(low.green, high.green),
                                           mixOf(low.blue, high.blue),
                                           mixOf(low.white, high.white),
                                           mixOf(low.amber, high.amber),
                                           mixOf(low.dimmer, high.dimmer),
                                           mixOf(low.coldWhite, high.coldWhite),
                                           mixOf(low.warmWhite, high.warmWhite)};
        EXPECT_EQ(bytesAt(40, 8), expected) << "weight " << w;
    }
}

}  // namespace
}  // namespace PlendraTest

namespace PlendraTest {
namespace {

// Many plain RGB fixtures in a row (the frame's runs of cells): two layers at odd weights and
// colours past the scale still give each fixture the weighted sum cut to a byte, and its canvas
// the same whole numbers.
TEST_F(ColourReferences, ARowOfPlainFixturesBlendsAsOne) {
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int64_t k = 0; k < 64; ++k) on.push_back(addFixture(k * 3));
    struct Colour {
        double r, g, b;
    };
    const Colour low{300, 0, 254.6}, high{0.4, 255, 128.5};
    play(layer(0, 1, {rgb(low.r, low.g, low.b)}), on);
    auto topLayer = layer(0, 2, {rgb(high.r, high.g, high.b)});
    topLayer->fadeIn = 1000;  // 10 s
    auto top = play(topLayer, on);
    const double start = top->startingTime;
    for (double w : {0.0, 0.3, 0.5, 0.7, 1.0}) {
        frameAt(start + w * 10000);
        // The lower layer's colour is used as it is given (a value past 255 too).
        const auto mixOf = [w](double a, double b) { return b * w + a * (1 - w); };
        const std::vector<int> expected = {byteOf(mixOf(low.r, high.r)),
                                           byteOf(mixOf(low.g, high.g)),
                                           byteOf(mixOf(low.b, high.b))};
        for (size_t k = 0; k < on.size(); ++k) {
            ASSERT_EQ(rgbAt(int64_t(k) * 3), expected) << "weight " << w << " fixture " << k;
            const RgbaColor shown = on[k]->effectColor;
            const std::vector<int> canvas = {int(std::round(shown.red * 255)),
                                             int(std::round(shown.green * 255)),
                                             int(std::round(shown.blue * 255))};
            ASSERT_EQ(canvas, expected) << "weight " << w << " fixture " << k;
        }
    }
}

}  // namespace
}  // namespace PlendraTest
