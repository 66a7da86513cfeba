#include "Effects/WideRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Effects/ChannelLetters.h"
#include "Effects/ShownColorMemo.h"

namespace PlendraTest {
namespace {

using namespace Plendra;

// Takes the wide forms for a test where the processor has them, and gives back
// the setting.
class WideRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_was = WideRuns::use(true);
        if (!WideRuns::inUse()) GTEST_SKIP() << "the processor has no AVX2";
    }
    void TearDown() override { WideRuns::use(m_was); }

    static bool sameBits(const double* a, const double* b, size_t n) {
        return std::memcmp(a, b, n * sizeof(double)) == 0;
    }

private:
    bool m_was = true;
};

// Eight layers' colour slots for runs of up to `kCells` cells, the colours put in them, each
// cell's slot by layer and the layers' weights, and the random values that fill them.
template <size_t Cells>
struct LayerRuns {
    LayerRuns(unsigned seed, double low, double high) : random(seed), any(low, high) {
        for (size_t p = 0; p < kParts; ++p) {
            for (size_t k = 0; k < kCells; ++k) layers[p].add();
            bases[p] = layers[p].base();
        }
    }
    static constexpr size_t kParts = 8, kCells = Cells;
    ColourSlots layers[kParts];
    ColourSlots::Base bases[kParts] = {};
    // Each colour's slot in its layer's colours.
    uint32_t slots[kParts][kCells] = {};
    uint32_t places[kParts][kCells] = {};
    double w[kParts] = {};
    std::mt19937_64 random;
    std::uniform_real_distribution<double> any;
    // The slots as the places of their reds.
    WideRuns::Places placed() {
        for (size_t p = 0; p < kParts; ++p)
            for (size_t k = 0; k < kCells; ++k) places[p][k] = 4 * slots[p][k];
        return {bases, &places[0][0], kCells};
    }
    // Layer p's colour of cell k as it was made, not as its slot reads.
    ColorEffect::ViewColour at(size_t p, size_t k) const { return made[p][slots[p][k]]; }
    ColourSlots::Read readAt(size_t p, size_t k) const { return layers[p].read(slots[p][k]); }
    // Every slot given make(p, k) (slot k of layer p), its other five now and then all +0 or +0
    // with the dimmer 255 (the kinds kept apart), else as made: non-zero, −0, not a number.
    template <class Make>
    void fill(Make&& make) {
        for (size_t p = 0; p < kParts; ++p)
            for (size_t k = 0; k < kCells; ++k) {
                ColorEffect::ViewColour c = make(p, k);
                if (const auto kind = random() % 4; kind < 2) {
                    c.coldWhite = c.warmWhite = c.amber = c.colorTemperature = 0;
                    c.dimmer = kind ? 255 : 0;
                }
                layers[p].at(k).put(c);
                made[p][k] = c;
            }
    }
    ColorEffect::ViewColour made[kParts][kCells];
};

// The wide sums are the products added a layer at a time from +0, as the plain
// loop adds them, bit for bit: for every count of layers and cells a run takes,
// finite weights of either sign (zeros of both among them), and values huge
// enough to overflow, tiny, infinite (whose not-a-number, of inf - inf or inf ×
// 0, is the same one on every path) and zeros of both signs.
TEST_F(WideRunsTest, SumsAreThePlainOnesBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,      -0.0,     1,       255, -255, 1.0 / 3, 1e308,
                             -1e308, 4.9e-324, -1e-310, inf, -inf, 127.5,   1e-300};
    const double weights[] = {0, -0.0, 1, 0.5, 1.0 / 3, -0.25, 1e-310, 1e300, 0.999999999};
    LayerRuns<16> runs(3, -300, 300);
    constexpr size_t kParts = runs.kParts, kCells = runs.kCells;
    auto& slots = runs.slots;
    auto& w = runs.w;
    auto& random = runs.random;
    auto& any = runs.any;
    for (int round = 0; round < 40; ++round)
        for (size_t parts = 1; parts <= kParts; ++parts)
            for (size_t count = 1; count <= kCells; ++count) {
                runs.fill([&](size_t, size_t) {
                    ColorEffect::ViewColour c;
                    double* channel = &c.red;
                    for (int k = 0; k < 9; ++k)
                        channel[k] =
                            random() % 3 ? any(random) : values[random() % std::size(values)];
                    return c;
                });
                // Cells share a layer's colours now and then, in any order.
                for (size_t p = 0; p < parts; ++p) {
                    w[p] =
                        random() % 2 ? any(random) / 300 : weights[random() % std::size(weights)];
                    for (size_t k = 0; k < count; ++k)
                        slots[p][k] = uint32_t(random() % 5 ? k : random() % 4);
                }
                std::vector<ColorEffect::ViewColour> wide(count), plain(count);
                WideRuns::sumCells(runs.placed(), w, parts, count, wide.data());
                // The same colours through pointers, as the full way's blend gives them.
                ColourSlots::Read from[kParts][kCells] = {};
                for (size_t p = 0; p < parts; ++p)
                    for (size_t k = 0; k < count; ++k) from[p][k] = runs.readAt(p, k);
                std::vector<ColorEffect::ViewColour> pointed(count);
                WideRuns::sumCells(&from[0][0], kCells, w, parts, count, pointed.data());
                for (size_t k = 0; k < count; ++k)
                    for (size_t p = 0; p < parts; ++p) {
                        const ColorEffect::ViewColour colour = runs.at(p, k);
                        const double* c = &colour.red;
                        double* sum = &plain[k].red;
                        for (int i = 0; i < 9; ++i) sum[i] += c[i] * w[p];
                    }
                // The first four channels alone, the rest of each sum left as it was.
                std::vector<ColorEffect::ViewColour> rgb(count, runs.at(0, size_t(round) % kCells));
                const std::vector<ColorEffect::ViewColour> rgbBefore = rgb;
                WideRuns::sumRgbCells(runs.placed(), w, parts, count, rgb.data());
                for (size_t k = 0; k < count; ++k) {
                    ASSERT_TRUE(sameBits(&wide[k].red, &plain[k].red, 9) &&
                                sameBits(&pointed[k].red, &plain[k].red, 9))
                        << "round " << round << ", " << parts << " layers, cell " << k << " of "
                        << count;
                    ASSERT_TRUE(sameBits(&rgb[k].red, &plain[k].red, 4) &&
                                sameBits(&rgb[k].coldWhite, &rgbBefore[k].coldWhite, 5))
                        << "red to white, round " << round << ", " << parts << " layers, cell " << k
                        << " of " << count;
                }
            }
}

// The wide screen colours of a plain RGB run are the pairs' ones, bit for bit,
// and made for the same colours: repeats of the colour before, values beside
// and on whole numbers, out of range, not finite, and zeros of either sign.
TEST_F(WideRunsTest, RgbColoursAreThePairsOnes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,           -0.0,          1,   3,    127.5,      17 + 1e-9,
                             255,         254,           300, -4,   1e9,        -1e9,
                             1e9 + 1e3,   nan,           inf, -inf, 1e-300,     -1e-300,
                             254.9999999, 2.0 / 3 * 255, 0.5, 1e-7, 255 - 1e-7, 2147483648.0,
                             3e9};
    const auto rgb = ChannelLetters::of("RGB");
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> any(-10, 265);
    std::vector<ColorEffect::ViewColour> colours(800);
    for (size_t k = 0; k < colours.size(); ++k) {
        auto& c = colours[k];
        if (k > 0 && random() % 3 == 0) {
            c = colours[k - 1];
            // A repeat in red, green and blue alone still repeats; one differing in
            // any of them does not.
            double* channel = &c.red;
            channel[random() % 2 ? 3 + random() % 6 : random() % 3] = any(random);
            continue;
        }
        double* channel = &c.red;
        for (int i = 0; i < 9; ++i)
            channel[i] = random() % 2 ? (random() % 2 ? double(random() % 256) : any(random))
                                      : values[random() % std::size(values)];
    }
    for (const size_t first : {size_t(0), size_t(1), size_t(3), size_t(6)})
        for (const size_t count : {size_t(4), size_t(8), size_t(16), size_t(400), size_t(788)}) {
            SCOPED_TRACE("run of " + std::to_string(count) + " from " + std::to_string(first));
            const double* run = &colours[first].red;
            std::vector<RgbaColor> wide(count), plain(count);
            const auto wideMade = std::make_unique<bool[]>(count);
            const auto plainMade = std::make_unique<bool[]>(count);
            ASSERT_EQ(WideRuns::rgbQuads(run, count, wide.data(), wideMade.get()), count);
            WideRuns::use(false);
            ShownColorMemo().ofRun(run, count, rgb, ColorTints{}, plain.data(), plainMade.get());
            WideRuns::use(true);
            size_t made = 0;
            for (size_t k = 0; k < count; ++k) {
                ASSERT_EQ(wideMade[k], plainMade[k]) << "cell " << k;
                if (!plainMade[k]) continue;
                ++made;
                ASSERT_TRUE(sameBits(&wide[k].red, &plain[k].red, 4))
                    << "cell " << k << " red " << run[k * 9] << " green " << run[k * 9 + 1]
                    << " blue " << run[k * 9 + 2];
            }
            EXPECT_GT(made, 0u);
        }
}

// The one-pass run gives what its steps give apart, bit for bit: the red to white
// sums, their screen colours as a quad makes each (the last few cells of a run
// too) and each cell's three bytes as channelBytes() makes them, for every count
// of layers and cells, over values on, beside and out of the bytes' range, not
// finite, and zeros of both signs; runs that repeat their colour take its result.
TEST_F(WideRunsTest, OnePassRgbRunIsItsStepsApart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,   -0.0, 1,     3,     127.5, 17 + 1e-9, 255,         254,
                             300, -4,   1e9,   -1e9,  nan,   inf,       -inf,        1e-300,
                             0.5, 1e-7, 255.5, -1e-7, 3e9,   -3e9,      254.9999999, 2.0 / 3 * 255};
    const double weights[] = {1, 1, 1, 0.5, -1, 0, -0.0, 1.0 / 3, 2};
    LayerRuns<40> runs(29, -20, 275);
    constexpr size_t kParts = runs.kParts, kCells = runs.kCells;
    auto& slots = runs.slots;
    auto& w = runs.w;
    auto& random = runs.random;
    auto& any = runs.any;
    size_t made = 0, repeated = 0;
    for (int round = 0; round < 12; ++round)
        for (size_t parts = 1; parts <= kParts; ++parts)
            for (size_t count = 1; count <= kCells; ++count) {
                ColorEffect::ViewColour last;
                runs.fill([&](size_t, size_t k) {
                    // Runs of one colour now and then, the shortcut's case.
                    if (k > 0 && random() % 4 == 0) {
                        ++repeated;
                        return last;
                    }
                    double* channel = &last.red;
                    for (int i = 0; i < 9; ++i)
                        channel[i] = random() % 2
                                         ? (random() % 2 ? double(random() % 256) : any(random))
                                         : values[random() % std::size(values)];
                    return last;
                });
                for (size_t p = 0; p < parts; ++p) {
                    w[p] = weights[random() % std::size(weights)];
                    for (size_t k = 0; k < count; ++k) slots[p][k] = uint32_t(k);
                }
                std::vector<RgbaColor> shown(count);
                const auto shownMade = std::make_unique<bool[]>(count);
                std::vector<int16_t> bytes(3 * count + 1, int16_t(-7));
                WideRuns::rgbRun(runs.placed(), w, parts, count, shown.data(), shownMade.get(),
                                 bytes.data());
                std::vector<ColorEffect::ViewColour> sums(count);
                WideRuns::sumRgbCells(runs.placed(), w, parts, count, sums.data());
                for (size_t k = 0; k < count; ++k) {
                    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(parts) +
                                 " layers, cell " + std::to_string(k) + " of " +
                                 std::to_string(count));
                    int16_t plainBytes[3];
                    channelBytes(sums[k].red, sums[k].green, sums[k].blue, plainBytes);
                    ASSERT_EQ(std::memcmp(&bytes[3 * k], plainBytes, sizeof plainBytes), 0)
                        << bytes[3 * k] << " " << bytes[3 * k + 1] << " " << bytes[3 * k + 2];
                    // The cell's screen colour as a quad of its own makes it.
                    const ColorEffect::ViewColour four[4] = {sums[k], sums[k], sums[k], sums[k]};
                    RgbaColor quad[4];
                    bool quadMade[4];
                    ASSERT_EQ(WideRuns::rgbQuads(&four[0].red, 4, quad, quadMade), 4u);
                    ASSERT_EQ(shownMade[k], quadMade[0]);
                    if (!quadMade[0]) continue;
                    ++made;
                    ASSERT_TRUE(sameBits(&shown[k].red, &quad[0].red, 4));
                }
                // Nothing past the run's bytes is written.
                ASSERT_EQ(bytes[3 * count], -7);
            }
    EXPECT_GT(made, 1000u);
    EXPECT_GT(repeated, 1000u);
}

}  // namespace
}  // namespace PlendraTest
