#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "Effects/BasicEffect.h"
#include "Effects/ChaserEffect.h"
#include "Effects/CurveEffect.h"
#include "Effects/EffectFactory.h"
#include "Effects/RainbowEffect.h"
#include "Effects/ShownColorMemo.h"
#include "Effects/SparkleEffect.h"
#include "Effects/WideRuns.h"

namespace PlendraTest {
namespace {

using ColorEffectTest = EffectTest;

// Worked by hand: positions 0, 0.25, 0.5, 0.75, 1 between red and blue, bytes truncated.
TEST_F(ColorEffectTest, FirstToLastBasicSpreadsRedToBlueOverFiveFixtures) {
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int64_t address : {0, 3, 6, 9, 12}) on.push_back(addFixture(address));
    auto l = layer(0, 1, {rgb(255, 0, 0), rgb(0, 0, 255)});
    l->pattern = 1;
    l->fade = 100;
    play(l, on);
    frameAt(nowMs + 40);
    const std::vector<std::vector<int>> expected = {
        {255, 0, 0}, {191, 0, 63}, {127, 0, 127}, {63, 0, 191}, {0, 0, 255}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rgbAt(int64_t(i) * 3), expected[i]) << "fixture " << i;
}

// A frame writes its fixtures' channels a universe at a time; whatever the patch (runs, gaps,
// going back, overlapping, another universe, past a universe's end), each channel ends as the
// fixtures written one by one in order leave it.
TEST_F(ColorEffectTest, AFramesWritesEndAsTheFixturesOneByOne) {
    const std::vector<std::pair<int64_t, size_t>> patches = {
        {0, 0}, {3, 0}, {10, 0}, {4, 0}, {510, 1}};
    std::vector<TessaroTouchMoveView::Ref> on;
    for (auto [address, universe] : patches) on.push_back(addFixture(address, int64_t(universe)));
    auto l = layer(0, 1, {rgb(200, 0, 0), rgb(0, 0, 200)});
    l->pattern = 1;
    l->fade = 100;
    play(l, on);
    frameAt(nowMs + 40);
    // Red to blue over five fixtures, by 50 a step.
    std::vector<std::vector<int>> bytes(2, std::vector<int>(512, 0));
    for (size_t i = 0; i < patches.size(); ++i) {
        const auto [address, universe] = patches[i];
        const int step = int(i) * 50;
        const int rgb[3] = {200 - step, 0, step};
        for (int64_t k = 0; k < 3; ++k)
            if (address + k < 512) bytes[universe][size_t(address + k)] = rgb[k];
    }
    for (size_t u = 0; u < 2; ++u)
        for (int64_t k = 0; k < 512; ++k)
            EXPECT_EQ(dmx(k, u), bytes[u][size_t(k)]) << u << ":" << k;
}

// Fade-in 2 s, fade-out 1 s of a 10 s layer: weights 0.25, 1, 0.5, 0 scale the red byte.
TEST_F(ColorEffectTest, LayerFadesWeightTheOutput) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(255, 0, 0)});
    l->fadeIn = 200;
    l->fadeOut = 100;
    l->duration = 10000;
    const double start = nowMs;
    auto effect = play(l, {view});
    const std::vector<std::pair<double, int>> rows = {
        {500, 63}, {5000, 255}, {9500, 127}, {10000, 0}};
    const std::vector<double> weights = {0.25, 1, 0.5, 0};
    for (size_t i = 0; i < rows.size(); ++i) {
        frameAt(start + rows[i].first);
        EXPECT_DOUBLE_EQ(effect->tessaroEffectFadeWeight, weights[i]) << rows[i].first;
        EXPECT_EQ(dmx(0), rows[i].second) << rows[i].first;
    }
}

TEST_F(ColorEffectTest, NegativeFadeInKeepsFullWeightAndNeverSkips) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(10, 20, 30)});
    l->fadeIn = -1;
    l->fadeOut = 100;
    auto effect = play(l, {view});
    effect->mSignal->mStartEffectTime = nowMs + 1e6;  // time into the effect negative
    effect->updateTime(nowMs);
    EXPECT_EQ(effect->tessaroEffectFadeWeight, 1);
    EXPECT_FALSE(effect->skip);
}

// Channel names pick the values; anything else (Pan) is never written; an
// unpatched fixture gets zeros over all its channels.
TEST_F(ColorEffectTest, ChannelsByNameLiveAndInShowData) {
    using TarnwickTest::channel;
    auto lib = TarnwickTest::library(
        {{channel(25, "Red"), channel(1, "Pan"), channel(31, "Warm White"), channel(7, "Dimmer")}});
    auto view = addFixture(20, 0, "RWwD", lib);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {view});
    ColorMix c = rgb(200, 0, 0);
    c.warmWhite = 77;
    c.dimmer = 128;
    engine->dmxBuffers.buffer(0)->setValue(21, 9);
    effect->writeDMXValues(c, 0);
    EXPECT_EQ(dmx(20), 200);
    EXPECT_EQ(dmx(21), 9) << "the pan channel is not written";
    EXPECT_EQ(dmx(22), 77);
    EXPECT_EQ(dmx(23), 128);

    engine->showData.stepValues.assign(512, 5);
    effect->recordShowValues(c, 0);
    EXPECT_EQ(engine->showData.stepValues[20], 200);
    EXPECT_EQ(engine->showData.stepValues[21], 5);
    EXPECT_EQ(engine->showData.stepValues[22], 77);
    EXPECT_EQ(engine->showData.stepValues[23], 128);

    fixtures.back()->setPatched(false);
    effect->writeDMXValues(c, 0);
    for (int64_t k = 20; k < 24; ++k) EXPECT_EQ(dmx(k), 0) << k;
}

// Past the channels a patch holds in place and past one run of writes, each channel still takes
// its own value, live and in the show data; a shorter mode afterwards leaves none behind.
TEST_F(ColorEffectTest, ManyChannelsKeepTheirValuesInOrder) {
    using TarnwickTest::channel;
    // Name, library type, and the byte the colour below gives it (-1: never written).
    struct Kind {
        std::string name;
        int type, byte;
    };
    const std::vector<Kind> kinds = {
        {"Red", 25, 201},        {"Green", 26, 202},      {"Blue", 27, 203},
        {"Amber", 28, 204},      {"White", 29, 205},      {"Pan", 1, -1},
        {"Cold White", 30, 206}, {"Warm White", 31, 207}, {"Dimmer", 7, 208}};
    std::vector<std::string> many;
    for (size_t k = 0; k < 40; ++k) many.push_back(channel(kinds[k % 9].type, kinds[k % 9].name));
    auto lib = TarnwickTest::library({many, {channel(26, "Green")}});
    auto view = addFixture(100, 0, "Many", lib);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {view});
    ColorMix c = rgb(201, 202, 203);
    for (auto [value, byte] : {std::pair{&ColorMix::amber, 204},
                               {&ColorMix::white, 205},
                               {&ColorMix::coldWhite, 206},
                               {&ColorMix::warmWhite, 207},
                               {&ColorMix::dimmer, 208}})
        c.*value = byte;
    for (int64_t k = 0; k < 40; ++k) engine->dmxBuffers.buffer(0)->setValue(100 + k, 9);
    effect->writeDMXValues(c, 0);
    engine->showData.stepValues.assign(512, 5);
    effect->recordShowValues(c, 0);
    for (int64_t k = 0; k < 40; ++k) {
        const int want = kinds[size_t(k) % 9].byte;
        EXPECT_EQ(dmx(100 + k), want < 0 ? 9 : want) << k;
        EXPECT_EQ(engine->showData.stepValues[size_t(100 + k)], want < 0 ? 5 : want) << k;
    }

    fixtures.back()->setFyxMode(1);
    engine->dmxBuffers.buffer(0)->setValue(101, 9);
    effect->writeDMXValues(c, 0);
    EXPECT_EQ(dmx(100), 202);
    EXPECT_EQ(dmx(101), 9) << "the longer mode's channels are gone";
}

// Two rainbows stacked, the top one at half weight, over a fixture with a channel of each kind
// and one no colour reaches: the frame's blended bytes are those a lone write of the blended
// colour gives, channel by channel, and the canvas shows that colour's screen form.
TEST_F(ColorEffectTest, BlendedLayersWriteEachChannelAsALoneWriteDoes) {
    using TarnwickTest::channel;
    auto lib = TarnwickTest::library(
        {{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue"), channel(28, "Amber"),
          channel(29, "White"), channel(1, "Pan"), channel(30, "Cold White"),
          channel(31, "Warm White"), channel(7, "Dimmer")}});
    auto view = addFixture(40, 0, "RGBAWCwWwD", lib);
    // Each channel its own level, so a value read from the wrong channel shows.
    const auto colour = [](double base) {
        ColorMix c = rgb(base, base + 10, base + 20);
        c.amber = base + 30;
        c.white = base + 40;
        c.coldWhite = base + 50;
        c.warmWhite = base + 60;
        c.dimmer = base + 70;
        return c;
    };
    play(layer(1, 1, {colour(0), colour(100)}), {view});
    auto halfLayer = layer(1, 2, {colour(150), colour(20)});
    halfLayer->fadeIn = 1000;
    auto top = play(halfLayer, {view});
    engine->effectLock.syncOrInline([&] { top->startingTime -= 5000; });
    engine->dmxBuffers.buffer(0)->setValue(45, 9);
    frameAt(nowMs + 40);
    const ColorMix blended = manager().blendedViewColor(view.get(), top->priorityNumber);
    ASSERT_NE(blended.position, -1) << "the two layers blend";
    const auto written = engine->dmxBuffers.buffer(0)->snapshot();
    engine->dmxBuffers.buffer(0)->clear();
    engine->dmxBuffers.buffer(0)->setValue(45, 9);
    top->writeDMXValues(blended, 0);
    const auto alone = engine->dmxBuffers.buffer(0)->snapshot();
    for (size_t k = 40; k < 49; ++k) EXPECT_EQ(written[k], alone[k]) << k;
    EXPECT_EQ(written[45], 9) << "the pan channel is not written";
    EXPECT_NE(written[43], written[44]) << "amber and white differ";
    const RgbaColor shown =
        ShownColorMemo().of(blended, ChannelLetters::of("RGBAWCwWwD"), engine->colorMixing);
    EXPECT_EQ(std::memcmp(&view->fixtureFillColor, &shown, sizeof shown), 0);
}

// A fixture switched to another library mode, renamed or moved is written by what it is now.
TEST_F(ColorEffectTest, AModeChangeOrRenameReachesTheNextOutput) {
    using TarnwickTest::channel;
    auto lib =
        TarnwickTest::library({{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue")},
                               {channel(27, "Blue"), channel(25, "Red")}});
    auto view = addFixture(10, 0, "RGB", lib);
    auto effect = play(layer(0, 1, {rgb(200, 50, 10)}), {view});
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(10), (std::vector<int>{200, 50, 10}));
    fixtures.back()->setFyxMode(1);
    engine->dmxBuffers.buffer(0)->setValue(12, 0);
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(10), (std::vector<int>{10, 200, 0}));
    EXPECT_GT(view->effectColor.green, 0);
    fixtures.back()->setName("R");
    frameAt(nowMs + 40);
    EXPECT_EQ(view->effectColor.green, 0);
    // Moved within its universe, then to another one.
    fixtures.back()->setAddress(30);
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(30), (std::vector<int>{10, 200, 0}));
    fixtures.back()->setUniverse(1);
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(30, 1), (std::vector<int>{10, 200, 0}));
}

TEST_F(ColorEffectTest, ChannelValuesAreClampedToBytes) {
    auto view = addFixture(0);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {view});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    effect->writeDMXValues(rgb(300, -5, nan), 0);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0}));
    effect->writeDMXValues(rgb(254.9, std::numeric_limits<double>::infinity(), 0.5), 0);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{254, 255, 0}));
}

// A plain RGB patch's three bytes made at once are channelByte()'s of each: zeros of both
// signs, not-a-number, infinities, the bounds, just below and past them, huge and tiny values,
// in every lane.
TEST(ColorEffectBytesTest, ThreeBytesAtOnceAreEachChannelsByte) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = {0.0,    -0.0,  nan,   -nan,  inf,          -inf,
                                  255,    255.5, 254.9, 256,   -1,           -1e-300,
                                  1e-300, 0.999, 1e300, 127.5, 2147483648.0, -2147483649.0};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-300, 600);
    for (int k = 0; k < 200; ++k) values.push_back(any(random));
    for (const double r : values)
        for (const double g : {r, 0.0, nan, 300.0, -0.5, 128.25})
            for (const double b : {g, r, -0.0, inf, 17.75}) {
                int16_t out[3] = {-7, -7, -7};
                channelBytes(r, g, b, out);
                EXPECT_EQ(out[0], channelByte(r)) << r;
                EXPECT_EQ(out[1], channelByte(g)) << g;
                EXPECT_EQ(out[2], channelByte(b)) << b;
            }
}

// A fixture in universe 3 lies beyond a one-universe step: nothing is written, nothing breaks.
TEST_F(ColorEffectTest, ShowPositionsOutsideTheStepAreSkipped) {
    auto inside = addFixture(510, 0);
    auto beyond = addFixture(0, 3);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {inside, beyond});
    engine->showData.stepValues.assign(512, 0);
    effect->recordShowValues(rgb(1, 2, 3), 0);
    effect->recordShowValues(rgb(1, 2, 3), 1);
    EXPECT_EQ(engine->showData.stepValues[510], 1);
    EXPECT_EQ(engine->showData.stepValues[511], 2);
    EXPECT_EQ(engine->showData.stepValues.size(), 512u);
}

// The list the hardware link has now, not the one it had at the first write.
TEST_F(ColorEffectTest, WritesGoToTheCurrentBufferList) {
    auto view = addFixture(0, 1);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {view});
    engine->dmxBuffers.resize(1);
    effect->writeDMXValues(rgb(9, 9, 9), 0);  // universe 1 has no buffer now
    engine->dmxBuffers.resize(2);
    effect->writeDMXValues(rgb(7, 8, 9), 0);
    EXPECT_EQ(rgbAt(0, 1), (std::vector<int>{7, 8, 9}));
}

TEST_F(ColorEffectTest, CanvasColourKeepsTheChannelsTheNameSpells) {
    ColorMix c = rgb(200, 100, 50);
    c.white = 30;
    c.coldWhite = 40;
    c.warmWhite = 60;
    c.dimmer = 90;
    struct Row {
        const char* name;
        double red, green, blue, white, coldWhite, warmWhite, dimmer;
    };
    const Row rows[] = {
        {"RGBW", 200, 100, 50, 30, 0, 0, 255},
        {"D", 90, 90, 90, 0, 0, 0, 90},
        {"CwWw", 0, 0, 0, 30, 40, 60, 255},
        {"", 0, 0, 0, 0, 0, 0, 255},
    };
    for (const auto& row : rows) {
        ColorMix out = colorForChannels(c, row.name);
        EXPECT_EQ(out.red, row.red) << row.name;
        EXPECT_EQ(out.green, row.green) << row.name;
        EXPECT_EQ(out.blue, row.blue) << row.name;
        EXPECT_EQ(out.white, row.white) << row.name;
        EXPECT_EQ(out.coldWhite, row.coldWhite) << row.name;
        EXPECT_EQ(out.warmWhite, row.warmWhite) << row.name;
        EXPECT_EQ(out.dimmer, row.dimmer) << row.name;
    }
}

// The canvas colour a frame works out for a cell is bit for bit the full screen form of the
// channels its name spells, whichever values and tints it meets, one call after another.
TEST_F(ColorEffectTest, ShownColourIsTheScreenFormOfTheSpelledChannels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Whole numbers, values just beside them and between them, out of range and not finite.
    const double values[] = {0,   -0.0,          1,   3,      127.5, 17 + 1e-9, 254.9999999,
                             0.5, 100.3,         255, 128.25, 300,   -4,        1e12,
                             nan, 2.0 / 3 * 255, inf, -inf,   -1e12, 254};
    const char* names[] = {"RGB", "RGBW", "D", "RGBD", "RGBA", "CwWw", "RGBWAD", ""};
    ColorTints odd;
    odd.warmWhite.green = nan;
    const ColorTints tints[] = {ColorTints{}, odd};
    ShownColorMemo kept;
    for (const auto& tint : tints)
        for (const char* name : names)
            for (size_t k = 0; k < std::size(values); ++k) {
                ColorMix c = rgb(values[k], values[(k + 3) % std::size(values)], 40);
                c.white = values[(k + 5) % std::size(values)];
                c.dimmer = values[(k + 1) % std::size(values)];
                // The tint channels lit on every other row only.
                c.amber = k % 2 ? values[(k + 7) % std::size(values)] : 0;
                c.warmWhite = k % 2 ? 20 : -0.0;
                const auto letters = ChannelLetters::of(name);
                const RgbaColor full = colorForChannels(c, letters).uiColor(tint);
                for (int again = 0; again < 2; ++again) {
                    const RgbaColor shown = kept.of(c, letters, tint);
                    ASSERT_EQ(std::memcmp(&shown, &full, sizeof shown), 0)
                        << name << " row " << k << " again " << again;
                }
            }
    // Many blends' values, whole numbers of 255ths among them, at many dimmer levels.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(0, 300);
    const auto letters = ChannelLetters::of("RGBWD");
    for (int k = 0; k < 20000; ++k) {
        ColorMix c = rgb(any(random), double(k % 256), double(k % 7) * 255 / 7);
        c.white = k % 3 ? 0 : any(random) / 8;
        c.dimmer = k % 4 ? 255 : k % 256;
        const RgbaColor full = colorForChannels(c, letters).uiColor(ColorTints{});
        const RgbaColor shown = ShownColorMemo().of(c, letters, ColorTints{});
        ASSERT_EQ(std::memcmp(&shown, &full, sizeof shown), 0) << k;
    }
    // Every whole value, and zeros of both signs, at full level, with and without a dimmer.
    for (const char* name : {"RGB", "RGBWD"})
        for (int k = -1; k <= 256; ++k) {
            const double v = k < 0 ? -0.0 : double(k);
            ColorMix c = rgb(v, 255 - std::min(v, 255.0), k % 2 ? v : -0.0);
            c.white = k % 3 ? -0.0 : 0;
            c.dimmer = 255;
            const auto spelled = ChannelLetters::of(name);
            const RgbaColor full = colorForChannels(c, spelled).uiColor(ColorTints{});
            const RgbaColor shown = ShownColorMemo().of(c, spelled, ColorTints{});
            ASSERT_EQ(std::memcmp(&shown, &full, sizeof shown), 0) << name << " " << k;
        }
}

// The screen colours a run works out two at a time are, wherever it says it made them, those
// one at a time gives, bit for bit: for odd and even runs, repeated neighbours, every kind of
// value in every channel and levels that put a value just beside a whole number.
TEST_F(ColorEffectTest, RunScreenColoursAreTheOneAtATimeOnes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,   -0.0, 1,      3,           127.5,         17 + 1e-9,
                             255, 254,  300,    254.9999999, 2.0 / 3 * 255, 100.3,
                             -4,  1e9,  -1e9,   1e9 + 1e3,   -1e12,         nan,
                             inf, -inf, 1e-300, 128.25,      0.5,           -1e-300};
    // Full, none, near-whole shares and past the scale.
    const double levels[] = {255,          0,    -0.0, 76.5, 25.5, 255.0 / 3, 127.5,
                             254.99999999, 1e-9, 51,   300,  1e9,  nan,       -3};
    const char* names[] = {"RGB", "RGBW", "D", "RGBD", "RGBA", "CwWw", "RGBWAD", "", "RGBWD"};
    ColorTints odd;
    odd.warmWhite.green = nan;
    const ColorTints tints[] = {ColorTints{}, odd};
    std::mt19937_64 random(11);
    const auto pick = [&random](const auto& from) { return from[random() % std::size(from)]; };
    std::vector<ColorEffect::ViewColour> colours(600);
    size_t made = 0;
    for (const auto& tint : tints)
        for (const char* name : names) {
            const auto letters = ChannelLetters::of(name);
            size_t madeOfName = 0;
            for (size_t k = 0; k < colours.size(); ++k) {
                auto& c = colours[k];
                // Runs of repeats, plain rows and rows with everything odd.
                if (k > 0 && random() % 3 == 0) {
                    c = colours[k - 1];
                    continue;
                }
                const bool plain = random() % 2;
                c = {};
                c.red = plain ? double(random() % 256) : pick(values);
                c.green = plain ? double(random() % 256) / 3 : pick(values);
                c.blue = pick(values);
                c.white = plain ? 0 : pick(values);
                c.dimmer = plain && random() % 2 ? 255 : pick(levels);
                c.colorTemperature = pick(values);
                // Tint channels lit now and then, zeros of either sign otherwise.
                c.amber = random() % 4 ? (random() % 2 ? 0 : -0.0) : pick(values);
                c.warmWhite = random() % 4 ? 0 : pick(values);
                c.coldWhite = random() % 4 ? -0.0 : pick(values);
            }
            // Runs from a few places, so that their first colours differ.
            for (const size_t first : {size_t(0), size_t(1), size_t(2), size_t(5)})
                for (const size_t count : {size_t(1), size_t(2), size_t(3), size_t(16), size_t(15),
                                           size_t(64), size_t(501)}) {
                    SCOPED_TRACE(std::string(name) + " run of " + std::to_string(count) + " from " +
                                 std::to_string(first));
                    std::vector<RgbaColor> shown(count);
                    const auto ran = std::make_unique<bool[]>(count);
                    ShownColorMemo run;
                    // The wide form, where the processor has it, for half the runs (of odd and
                    // even counts).
                    const bool was = WideRuns::use((first + count) % 2 == 0);
                    run.ofRun(&colours[first].red, count, letters, tint, shown.data(), ran.get());
                    WideRuns::use(was);
                    for (size_t k = 0; k < count; ++k) {
                        if (!ran[k]) continue;
                        ++made;
                        ++madeOfName;
                        ColorMix c = rgb(0, 0, 0);
                        copyChannels(colours[first + k], c);
                        const RgbaColor one = ShownColorMemo().of(c, letters, tint);
                        ASSERT_EQ(std::memcmp(&shown[k], &one, sizeof one), 0)
                            << "cell " << k << " red " << c.red << " green " << c.green << " blue "
                            << c.blue << " white " << c.white << " dimmer " << c.dimmer;
                    }
                }
            // Whatever the letters, finite tints put plain rows in the run's form.
            if (&tint == &tints[0]) {
                EXPECT_GT(madeOfName, 0u) << name;
            }
        }
    // Most plain rows take the run's form: a run that makes none is no faster than none.
    EXPECT_GT(made, colours.size());
}

TEST_F(ColorEffectTest, FactoryGivesTheEffectOfEachStoredType) {
    struct Row {
        int64_t type;
        bool (*is)(ColorEffect*);
    };
    auto plain = [](ColorEffect* e) { return typeid(*e) == typeid(ColorEffect); };
    const Row rows[] = {
        {0, [](ColorEffect* e) { return dynamic_cast<BasicEffect*>(e) != nullptr; }},
        {1, [](ColorEffect* e) { return dynamic_cast<RainbowEffect*>(e) != nullptr; }},
        {2, [](ColorEffect* e) { return dynamic_cast<ChaserEffect*>(e) != nullptr; }},
        {3, [](ColorEffect* e) { return dynamic_cast<CurveEffect*>(e) != nullptr; }},
        {4, [](ColorEffect* e) { return dynamic_cast<SparkleEffect*>(e) != nullptr; }},
        {14, plain},
        {15, plain},
        {-1, plain},
        {32767, plain},
    };
    for (const auto& row : rows) {
        auto effect = makeEffect(*engine, row.type);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(row.is(effect.get())) << row.type;
        EXPECT_TRUE(effect->paused()) << "effects are made paused";
    }
}

// In the play/write screen a fixture listed under A then B is driven by B's effects only.
TEST_F(ColorEffectTest, PlayWriteAreaDecidesWhichEffectDrivesAFixture) {
    auto view = addFixture(0);
    auto effect = play(layer(0, 1, {rgb(0, 0, 0)}), {view});
    auto areaA = std::make_shared<int>(1);
    auto areaB = std::make_shared<int>(2);
    auto fixture = fixtures.back();
    EXPECT_TRUE(effect->ownsFixture(fixture, 0)) << "a fixture in no area is everyone's";
    manager().areaPlayWriteFixtures[areaA] = {fixture};
    manager().areaPlayWriteFixtures[areaB] = {fixture};
    manager().addPlayWriteArea(areaA);
    manager().addPlayWriteArea(areaB);
    effect->playWriteArea = areaA;
    EXPECT_FALSE(effect->ownsFixture(fixture, 0));
    effect->playWriteArea = areaB;
    EXPECT_TRUE(effect->ownsFixture(fixture, 0));
    manager().removePlayWriteArea(areaB);
    EXPECT_FALSE(effect->ownsFixture(fixture, 0)) << "A drives it again";
    effect->playWriteArea = areaA;
    EXPECT_TRUE(effect->ownsFixture(fixture, 0));
    manager().removePlayWriteArea(areaA);
    EXPECT_TRUE(manager().fixtureAreasCopy(fixture).empty());
}

}  // namespace
}  // namespace PlendraTest
