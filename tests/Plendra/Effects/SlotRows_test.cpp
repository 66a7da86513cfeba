#include "Effects/SlotRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "Effects/ExactRemainder.h"
#include "Plendra/Effects/EveryLaneWidth.h"

namespace PlendraTest {
namespace {

using namespace Plendra;

ColorMix mixOf(std::vector<double> v) {
    ColorMix c;
    c.red = v[0], c.green = v[1], c.blue = v[2], c.white = v[3], c.coldWhite = v[4];
    c.warmWhite = v[5], c.amber = v[6], c.colorTemperature = v[7], c.dimmer = v[8];
    return c;
}

// A row of slots, each holding what a frame before left: a colour of odd bits with its other
// five kept, or (`clear`) all +0.
ColourSlots slotsOf(size_t count, bool clear) {
    ColorEffect::ViewColour odd;
    std::memset(static_cast<void*>(&odd), 0x5a, sizeof odd);
    ColourSlots slots;
    for (size_t k = 0; k < count; ++k) {
        slots.add();
        if (!clear) slots.at(k).put(odd);
    }
    return slots;
}

// Every lane width the processor has fills a row of slots with the bits ramp.at() and
// blend.at() give each cell (a not-a-number's too), read back whole: steps rising, falling,
// negative, huge, infinite and not a number, temperatures equal and apart, the other five all
// +0, +0 with the dimmer 255, or −0 and not a number among them, levels and factors past both
// ends, zeros of both signs, for rows of every length up to a few registers' worth. Each slot
// holds nothing of what it held before, whether its other five were kept or all +0.
TEST(SlotRowsTest, RowsAreEachCellsPlainFormBitForBit) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const std::vector<ColorMix> steps = {
        ColorMix::rgb(255, 0, 0),
        ColorMix::rgb(0, 255, 0),
        mixOf({10, 200, -30, 0, 255, 7.5, -0.0, 40, 255}),
        mixOf({250, 3, 90, 128, 0, 7.5, 0.0, 40, 0}),
        mixOf({-5, 1e300, nan, inf, -inf, 0, 12, 3000, 128}),
        mixOf({0, -1e300, 4, -inf, inf, 0, 12, -2.5, 128}),
        mixOf({9, 8, 7, 0, 0, 0, 0, 0, 255}),
        mixOf({1, 2, 3, 4, 0, 0, 0, 0, 0}),
        mixOf({1, 2, 3, 4, -0.0, nan, 0, 0, -0.0}),
    };
    std::vector<double> factors = {0, -0.0, 1e-300, 0.25, 0.5, 0.999, 1, -2, 7, nan, inf, -inf};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> any(-0.5, 1.5);
    for (int k = 0; k < 20; ++k) factors.push_back(any(random));
    std::vector<float> levels;
    for (const double f : factors) levels.push_back(float(f));
    const size_t n = factors.size();
    // Bit for bit, but for a not-a-number's sign: the optimised plain form gives either, and
    // every reader of a colour takes both alike.
    const auto same = [](const ColorEffect::ViewColour& a, const ColorEffect::ViewColour b) {
        double x[9], y[9];
        static_assert(sizeof x == sizeof a);
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        for (int c = 0; c < 9; ++c)
            if (std::memcmp(&x[c], &y[c], sizeof x[c]) != 0 &&
                !(std::isnan(x[c]) && std::isnan(y[c])))
                return false;
        return true;
    };
    atEveryWidth([&](SlotRows::Lanes lanes) {
        for (const auto& a : steps)
            for (const auto& b : steps) {
                const ChannelRamp ramp(a, b);
                const RgbBlend blend(a, b);
                // Rows begun on and off a cache line's start, so that the wide forms'
                // slots before a line's start, their lines and the slots after all meet.
                for (size_t shift = 0; shift < 8; ++shift)
                    for (size_t count = 1; count <= n; ++count) {
                        const bool clear = (count + shift) % 2;
                        ColourSlots ramped = slotsOf(shift + count + 1, clear),
                                    blended = slotsOf(shift + count + 1, clear);
                        const ColorEffect::ViewColour untouched = ramped.colour(0);
                        SlotRows::ramp(ramp, levels.data() + n - count, count, ramped.row(shift));
                        SlotRows::blend(blend, factors.data() + n - count, count,
                                        blended.row(shift));
                        for (size_t k = 0; k < count; ++k) {
                            ColorEffect::ViewColour wantRamp, wantBlend;
                            ramp.at(std::fabs(double(levels[n - count + k])), wantRamp);
                            blend.at(factors[n - count + k], wantBlend);
                            EXPECT_TRUE(same(wantRamp, ramped.colour(shift + k)))
                                << "ramp, lanes " << int(lanes) << ", cell " << k << " of " << count
                                << " from " << shift;
                            EXPECT_TRUE(same(wantBlend, blended.colour(shift + k)))
                                << "blend, lanes " << int(lanes) << ", cell " << k << " of "
                                << count << " from " << shift;
                        }
                        for (const size_t k : {shift + count, shift ? shift - 1 : shift + count})
                            EXPECT_TRUE(same(untouched, ramped.colour(k)) &&
                                        same(untouched, blended.colour(k)))
                                << "lanes " << int(lanes) << ", the slot " << k << " beside "
                                << count << " from " << shift;
                    }
            }
    });
}

// The curve's places eight at a time are each cell's i × shift × c + start, its remainder by
// the period where past it, bit for bit; the wide form stops where a cell would leave the
// remainder's short way, and the cells from there are the caller's. Even and random phases,
// periods a float's value and not, starts before, in and far past the period, shifts that
// carry cells past 2^28 periods, not-a-number and infinite starts.
TEST(SlotRowsTest, CurvePlacesAreEachCellsPlainPlaceBitForBit) {
    using Lanes = SlotRows::Lanes;
    const Lanes was = SlotRows::limit(Lanes::Avx512);
    if (SlotRows::widest() != Lanes::Avx512) GTEST_SKIP() << "the processor has no AVX-512";
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    constexpr size_t kCells = 203;
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> any(0, 3);
    std::vector<double> phases(kCells);
    for (double& p : phases) p = any(random);
    const double periods[] = {1000, 7.1875, 0.1, 2500.0 / 3, 1e-30, inf};
    const double starts[] = {0, -0.0, -5, 3.25, 999.9, 1e12, 1e300, nan, inf};
    const double shifts[] = {0, 12.5, 1000.0 / 203, 1e9, -3};
    size_t wide = 0;
    for (const double period : periods)
        for (const double start : starts)
            for (const double shift : shifts)
                for (const bool randomly : {false, true}) {
                    const double even = 0.8;
                    const double* c = randomly ? phases.data() : nullptr;
                    std::vector<double> places(kCells, -1);
                    for (const size_t first : {size_t(0), size_t(3)}) {
                        const size_t stop = SlotRows::curvePlaces(first, kCells, c, even, shift,
                                                                  start, period, places.data());
                        wide += stop - first;
                        ASSERT_LE(stop, kCells);
                        for (size_t i = first; i < stop; ++i) {
                            double g = double(i) * shift * (c ? c[i] : even) + start;
                            if (g > period) g = exactRemainder(g, period);
                            EXPECT_EQ(std::memcmp(&g, &places[i], sizeof g), 0)
                                << "cell " << i << " period " << period << " start " << start
                                << " shift " << shift << ": " << g << " " << places[i];
                        }
                    }
                }
    EXPECT_GT(wide, 0u);
    SlotRows::limit(was);
}

// The curve's shares of its period, eight at a time, are each place's plain quotient bit for
// bit at every width: places and periods of both signs, zeros of both signs, the smallest,
// huge, infinite and not a number (one with a payload of its own), rows of every length up to
// a few registers' worth.
TEST(SlotRowsTest, SharesAreEachPlacesPlainQuotientBitForBit) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double tiny = std::numeric_limits<double>::denorm_min();
    double payload;
    const uint64_t bits = 0x7ff4000000000123ull;
    std::memcpy(&payload, &bits, sizeof payload);
    std::vector<double> places = {0,    -0.0,  tiny, -tiny, 1e-310, 0.5, 1.0 / 3, 999.9,
                                  1e12, 1e300, -7,   inf,   -inf,   nan, payload};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-2000, 2000);
    for (int k = 0; k < 12; ++k) places.push_back(any(random));
    const double periods[] = {
        1818.1817626953125, 1000, 7.1875, -3, 0, -0.0, tiny, 1e-300, inf, nan};
    atEveryWidth([&](SlotRows::Lanes lanes) {
        for (const double period : periods)
            for (size_t count = 0; count <= places.size(); ++count) {
                std::vector<double> row(places.end() - long(count), places.end());
                SlotRows::shares(row.data(), count, period);
                for (size_t k = 0; k < count; ++k) {
                    const double want = places[places.size() - count + k] / period;
                    EXPECT_EQ(std::memcmp(&want, &row[k], sizeof want), 0)
                        << "lanes " << int(lanes) << ", period " << period << ", place "
                        << places[places.size() - count + k] << ", cell " << k << " of " << count;
                }
            }
    });
}

// Every lane width gives each of a row's slots the colour's bits, read back whole, and leaves
// the slots beside the row as they were, for rows of every length up to a few registers' worth
// over slots whose other five were kept or all +0: colours whose other five are all +0, +0
// with the dimmer 255, or apart from those by a −0, a not-a-number's payload or a value.
TEST(SlotRowsTest, StampedRowsHoldTheColoursBitsAndNoMore) {
    double payload;
    const uint64_t bits = 0x7ff4000000000123ull;
    std::memcpy(&payload, &bits, sizeof payload);
    const double inf = std::numeric_limits<double>::infinity();
    const ColorMix mixes[] = {
        mixOf({-0.0, payload, 255, 0, -1e300, std::nan(""), 7.5, inf, -0.0}),
        mixOf({10, 20, 30, 10, 0, 0, 0, 0, 255}),
        mixOf({10, 20, 30, -0.0, 0, 0, 0, 0, 0}),
        mixOf({10, 20, 30, 0, 0, 0, 0, 0, -0.0}),
        mixOf({10, 20, 30, 0, 0, -0.0, 0, 0, 255}),
        mixOf({10, 20, 30, 0, 0, 0, payload, 0, 0}),
        mixOf({10, 20, 30, 0, 0, 0, 0, 3, 254}),
    };
    atEveryWidth([&](SlotRows::Lanes lanes) {
        for (const ColorMix& mix : mixes) {
            ColorEffect::ViewColour colour;
            colour.store(mix);
            // Rows begun on and off a cache line's start, a few lines long.
            for (size_t shift = 0; shift < 8; ++shift)
                for (size_t count = 0; count <= 40; ++count) {
                    ColourSlots row = slotsOf(shift + count + 1, (count + shift) % 2);
                    const ColorEffect::ViewColour past = row.colour(shift + count);
                    SlotRows::stamp(colour, count, row.row(shift));
                    for (size_t k = 0; k < count; ++k) {
                        const ColorEffect::ViewColour got = row.colour(shift + k);
                        EXPECT_EQ(std::memcmp(&colour, &got, sizeof colour), 0)
                            << "lanes " << int(lanes) << ", cell " << k << " of " << count
                            << " from " << shift << ", dimmer " << mix.dimmer;
                    }
                    for (size_t k = 0; k < shift; ++k) {
                        const ColorEffect::ViewColour got = row.colour(k);
                        EXPECT_EQ(std::memcmp(&past, &got, sizeof past), 0)
                            << "lanes " << int(lanes) << ", the slot " << k << " before the row";
                    }
                    const ColorEffect::ViewColour got = row.colour(shift + count);
                    EXPECT_EQ(std::memcmp(&past, &got, sizeof past), 0)
                        << "lanes " << int(lanes) << ", the slot past " << count;
                }
        }
    });
}

// Every lane width ends a run of one colour at the first cell whose red, green or blue is not
// == the colour's, as a cell-by-cell compare does: zeros of both signs alike, not-a-number
// equal to nothing (the colour's own too), alpha not asked, a cell apart in one channel only,
// at every place of runs up to a few registers long.
TEST(SlotRowsTest, ColourRunsEndWhereTheCellByCellCompareEnds) {
    const double nan = std::nan("");
    const auto rgba = [](double r, double g, double b, double a) {
        RgbaColor c;
        c.red = r, c.green = g, c.blue = b, c.alpha = a;
        return c;
    };
    const std::vector<RgbaColor> colours = {rgba(0, 0.5, 1, 1), rgba(-0.0, 0.5, 1, 0.25),
                                            rgba(0, 0.5, 1, nan), rgba(nan, 0.5, 1, 1)};
    const std::vector<RgbaColor> others = {rgba(1e-300, 0.5, 1, 1), rgba(0, 0.5000001, 1, 1),
                                           rgba(0, 0.5, -1, 1), rgba(0, 0.5, nan, 1),
                                           rgba(0, -0.5, 1, 1)};
    const auto plainEnd = [](const std::vector<RgbaColor>& cells, const RgbaColor& c) {
        size_t k = 0;
        while (k < cells.size() && cells[k].red == c.red && cells[k].green == c.green &&
               cells[k].blue == c.blue)
            ++k;
        return k;
    };
    atEveryWidth([&](SlotRows::Lanes lanes) {
        for (const RgbaColor& colour : colours)
            for (const RgbaColor& alike : colours)
                for (const RgbaColor& other : others)
                    for (size_t count = 0; count <= 20; ++count)
                        for (size_t apart = 0; apart <= count; ++apart) {
                            std::vector<RgbaColor> cells(count, alike);
                            if (apart < count) cells[apart] = other;
                            EXPECT_EQ(SlotRows::endOfColour(cells.data(), count, colour),
                                      plainEnd(cells, colour))
                                << "lanes " << int(lanes) << ", " << count << " cells, apart at "
                                << apart;
                        }
    });
}

// The chaser's weights under one bar eight at a time are each cell's plain weight bit for bit:
// places from below to above zero (so zeros of both signs where a bar runs back), at both ends
// of an int and past them (left to the caller), halves, shifts, offsets and feathers zero of
// both signs, tiny, huge, infinite and not a number, so u folds past 1 and turns not a number.
TEST(SlotRowsTest, ChaserWeightsAreEachCellsPlainWeightBitForBit) {
    using Lanes = SlotRows::Lanes;
    const Lanes was = SlotRows::limit(Lanes::Avx512);
    if (SlotRows::widest() != Lanes::Avx512) GTEST_SKIP() << "the processor has no AVX-512";
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const auto plain = [](int64_t place, bool back, double half, double shift, double m, double v) {
        double s = double(place);
        if (back) s = -s;
        double u = (half - s * shift + m) / half;
        if (u > 1) u = 1 - std::fabs(1 - u);
        if (std::isnan(u)) u = 1;
        const double weight = (1 - u) * v;
        return std::isnan(weight) ? 0 : weight;
    };
    const int64_t firsts[] = {-9, 0, 3, INT32_MIN, int64_t(INT32_MAX) - 20, int64_t(1) << 40};
    const double halves[] = {10, 2.5, -0.0, 0, 1e-300, inf, nan};
    const double shifts[] = {1, 0.37, -0.0, 1e300, nan};
    const double offsets[] = {0, -0.0, 3.3, -50, nan};
    const double feathers[] = {1, 0.5, 0, -0.0, inf};
    size_t wide = 0;
    for (const int64_t first : firsts)
        for (const bool back : {false, true})
            for (const double half : halves)
                for (const double shift : shifts)
                    for (const double m : offsets)
                        for (const double v : feathers)
                            for (const size_t count :
                                 {size_t(0), size_t(7), size_t(8), size_t(19)}) {
                                double weights[19];
                                std::fill(std::begin(weights), std::end(weights), -1.0);
                                const size_t stop = SlotRows::chaserWeights(
                                    first, count, back, half, shift, m, v, weights);
                                ASSERT_LE(stop, count);
                                wide += stop;
                                for (size_t k = 0; k < stop; ++k) {
                                    const double want =
                                        plain(first + int64_t(k), back, half, shift, m, v);
                                    EXPECT_EQ(std::memcmp(&want, &weights[k], sizeof want), 0)
                                        << "place " << first + int64_t(k) << (back ? " back" : "")
                                        << " half " << half << " shift " << shift << " m " << m
                                        << " v " << v << ": " << want << " " << weights[k];
                                }
                            }
    EXPECT_GT(wide, 0u);
    SlotRows::limit(was);
}

}  // namespace
}  // namespace PlendraTest
