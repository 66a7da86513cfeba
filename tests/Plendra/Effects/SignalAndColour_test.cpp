/*
 * Checks the arithmetic beneath the effects: saw-tooth levels, remainders, colour mixing, the
 * clock, random numbers and the sparkle order. Fast or batched forms run beside a plain or
 * one-by-one form on the same input and are compared byte by byte, so even the sign of a zero
 * counts. The clock's zero, the rejection thresholds, the uniformity of draws and the tints are
 * instead held against date, python3 or scipy, and those tests skip when the tool is absent. The
 * lane limit set through SlotRows::limit() outlasts the loop that sets it, so the batch test puts
 * the former one back.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "EffectTestSupport.h"
#include "Effects/ChannelRamp.h"
#include "Effects/ColorInterpolation.h"
#include "Effects/EffectRandom.h"
#include "Effects/ExactRemainder.h"
#include "Effects/RgbBlend.h"
#include "Effects/SawTooth.h"
#include "Effects/SlotRows.h"
#include "Effects/SparkleOrderTable.h"
#include "Ground/EffectClock.h"
#include "support/ToolRun.h"

namespace PlendraTest {
namespace {

// The system's python, whose Debian modules (scipy) the tests use.
std::string python() { return toolAvailable("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

TEST(SawToothTest, RampsOverTheFadeThenHolds) {
    struct Row {
        float fade;
        double intoPeriod;
        float level;
    };
    // The fade is a share of the period: 0.5 of 1000 ms ramps for 500 ms, so 250 ms gives 0.5 and
    // 600 ms already holds 1. A fade of 0 has no ramp, so the level is 1 even at the very start.
    const Row rows[] = {{0.5f, 250, 0.5f}, {0.5f, 600, 1}, {0.5f, 0, 0},
                        {0, 250, 1},       {0, 0, 1},      {1, 999, 0.999f}};
    for (const auto& row : rows) {
        SawTooth saw;
        saw.mDuration = 1000;
        saw.mFade = row.fade;
        saw.mStartEffectTime = 10000;
        EXPECT_NEAR(saw.value(10000 + row.intoPeriod, 0), row.level, 1e-6)
            << row.fade << " " << row.intoPeriod;
    }
}

TEST(SawToothTest, PhaseCountsWholePeriodsAndRestartsAfterOne) {
    SawTooth saw;
    saw.mDuration = 1000;
    saw.mStartEffectTime = 10000;
    // A phase counts in periods: 2.5 of them, asked 200 ms into the period, makes two whole loops.
    saw.value(10200, 2.5f);
    EXPECT_EQ(saw.phaseLoop(), 2);
    // 1500 ms after the start is past the 1000 ms period, so the start moves to the time of the
    // call, 11500, and not to the period's end at 11000.
    saw.value(11500, 0);
    EXPECT_EQ(saw.mStartEffectTime, 11500) << "a full period restarts it";
    // The rate is one period per duration: 1 / 1000 for each millisecond.
    EXPECT_DOUBLE_EQ(saw.mOmega, 0.001);
}

// A frame's levels in one call are the levels asked one by one, bit for bit, with the loops
// and the period's start they leave: periods started long ago, never or just now, fades
// down to none, and phases negative, whole, past int's loops and not a number.
TEST(SawToothTest, ValuesAtOnceAreValuesOneByOne) {
    struct Row {
        float duration, fade;
        double start, t;
    };
    const Row rows[] = {{1000, 1, 10000, 10250},    {1300, 0.5f, 5000, 5000}, {1300, 0.005f, 0, 7},
                        {1000, 0.3f, 10000, 12500}, {1000, 0, 10000, 10500},  {461.5f, 1, 1, 0}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // -3e9 lies below the range of a 32-bit int, while 1e9 still fits. The tiny phases and both
    // zeros show up rounding or signs that differ between the two paths.
    std::vector<float> phases = {0,    0.25f, -0.5f,  2.5f, 1, -3e9f,  1e9f, nan,  0.75f,
                                 0.8f, 4e-8f, 1e-30f, 3.1f, 7, -1e-3f, 0,    -0.0f};
    // Then a long run of phases from 0 to 3, ended so that none to three are left past the
    // fours the batch takes together, and a batch too short for any.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(0, 3);
    // With the 17 above this makes 57 phases, so the counts 57, 56, 55 and 54 leave 1, 0, 3 and 2
    // after whole fours.
    for (int k = 0; k < 40; ++k) phases.push_back(spread(random));
    // Each lane width the processor has, then the widest again.
    const SlotRows::Lanes was = SlotRows::limit(SlotRows::Lanes::Avx512);
    for (const auto lanes : {SlotRows::Lanes::Plain, SlotRows::Lanes::Avx512})
        for (const auto& row : rows)
            for (size_t count : {phases.size(), phases.size() - 1, phases.size() - 2,
                                 phases.size() - 3, size_t(4), size_t(9)}) {
                SlotRows::limit(lanes);
                SawTooth batch, single;
                for (SawTooth* saw : {&batch, &single}) {
                    saw->mDuration = row.duration;
                    saw->mFade = row.fade;
                    saw->mStartEffectTime = row.start;
                    // Both begin at the same odd count, so a batch that fails to store its last
                    // loop ends at 11 and differs from the single calls.
                    saw->mPhaseLoop = 11;
                }
                std::vector<float> levels(count);
                std::vector<int> loops(count);
                batch.values(row.t, phases.data(), count, levels.data(), loops.data());
                // The single saw carries its state from call to call. With start 10000, duration
                // 1000 and time 12500 the first call moves the start, and the later phases count
                // from there; the batch has to match that too.
                for (size_t k = 0; k < count; ++k) {
                    const float level = single.value(row.t, phases[k]);
                    // There is no exception for not-a-number here: those levels must have the same
                    // bits as well.
                    EXPECT_EQ(std::memcmp(&level, &levels[k], sizeof level), 0)
                        << row.duration << " " << row.fade << " at " << phases[k];
                    EXPECT_EQ(single.phaseLoop(), loops[k]) << row.duration << " at " << phases[k];
                }
                EXPECT_EQ(batch.phaseLoop(), single.phaseLoop());
                EXPECT_EQ(batch.mStartEffectTime, single.mStartEffectTime);
                EXPECT_EQ(batch.mOmega, single.mOmega);
            }
    SlotRows::limit(was);
}

// The remainder without the library's loop is the library's, bit for bit: over whole
// multiples and their neighbours, quotients up to and past its bound, divisors that are no
// float's value, and values it leaves to the library.
TEST(ExactRemainderTest, MatchesTheLibraryBitForBit) {
    // Comparing bytes tells the zeros apart: the remainder of -1300 by 1300 is -0.0, which ==
    // would take for 0.0. Two not-a-numbers match whatever their bits.
    const auto same = [](double x, double d) {
        const double a = exactRemainder(x, d), b = std::fmod(x, d);
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Multiplying by 1.0 widens a float to double with its value kept, so 0.1f and 0.1 are two
    // different divisors here. Zero as a divisor gives not a number.
    for (const double d : {1300.0, 0.1f * 1.0, 461.53845f * 1.0, 3e-30f * 1.0, 0.1, -5.0, 0.0})
        for (const double x : {0.0, -0.0, 1e-300, 7.0, 1300.0, 2600.0, -1300.0, 1e8, 1e12, 1e30,
                               inf, -inf, std::nan("")}) {
            EXPECT_TRUE(same(x, d)) << x << " % " << d;
            // One step above 2600 the remainder by 1300 is nearly 0, one step below it is nearly
            // 1300, so a quotient off by one shows at once.
            EXPECT_TRUE(same(std::nextafter(x, inf), d)) << x << "+ % " << d;
            EXPECT_TRUE(same(std::nextafter(x, -inf), d)) << x << "- % " << d;
        }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(0, 1);
    for (int k = 0; k < 200000; ++k) {
        // Going through float leaves at most 24 significant bits, which the products below rely
        // on.
        const double d = double(float(std::ldexp(spread(random), int(random() % 40) - 10)));
        // A whole quotient of at most 29 bits. Times a 24-bit divisor it fits a double's 53 bits,
        // so q * d is an exact multiple.
        const double q = std::floor(std::ldexp(spread(random), int(random() % 30)));
        // The cases take turns: an exact multiple, one with a random part of the divisor added,
        // and one that lies above the multiple by at most a billionth of the divisor.
        const double x = k % 3 == 0 ? q * d : q * d + spread(random) * d * (k % 3 == 1 ? 1 : 1e-9);
        ASSERT_TRUE(same(x, d)) << x << " % " << d;
        // Moves an exact multiple to just below itself, where the remainder jumps from 0 to almost
        // the whole divisor.
        ASSERT_TRUE(same(std::nextafter(x, 0.0), d)) << x << "- % " << d;
    }
}

TEST(ColorHelpersTest, InterpolateClampsTheFractionAndScalesTemperature) {
    ColorMix a = rgb(10, 20, 30);
    ColorMix b = rgb(110, 120, 130);
    b.colorTemperature = 100;
    // -0.5 counts as 0 and gives a's red, 2 counts as 1 and gives b's blue.
    EXPECT_EQ(interpolateColorMix(a, b, -0.5).red, 10);
    EXPECT_EQ(interpolateColorMix(a, b, 2).blue, 130);
    // The step in temperature is scaled by 255 / 100, so going from 0 to 100 ends at 255 and not
    // at b's own value.
    EXPECT_EQ(interpolateColorMix(a, b, 1).colorTemperature, 255);
    EXPECT_EQ(interpolateColorMix(a, b, 0.5).green, 70);
}

// The channel clamp and the temperature's step are the plain forms' bits: zeros of both
// signs, not-a-number, infinities, the bounds and a step between equal temperatures.
TEST(ColorHelpersTest, ClampAndTemperatureAreThePlainFormsBits) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const auto same = [](double a, double b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    const double values[] = {0.0, -0.0, nan, inf, -inf, 255, 255.5, -1e-300, 1e-300, 12.75, -3};
    for (const double v : values) {
        // std::clamp would hand a not-a-number back, so the plain form turns it into 0 first. A
        // negative zero is not below 0.0 and keeps its sign.
        const double plain = std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0);
        EXPECT_TRUE(same(ColorBlend::channelClamp(v), plain)) << v;
        // Not-a-number fails v < 0 and passes through unchanged, unlike in the clamp above.
        EXPECT_TRUE(same(nonNegativeChannel(v), v < 0 ? 0 : v)) << v;
    }
    // Equal ends are no reason to return from unchanged: infinity minus itself is not a number,
    // and -0.0 to -0.0 at 0.3 adds a positive zero and gives 0.0.
    for (const double from : values)
        for (const double to : {from, 0.0, -0.0, 40.0})
            for (const double f : {0.0, -0.0, 0.3, 1.0, nan}) {
                ColorMix a, b;
                a.colorTemperature = from;
                b.colorTemperature = to;
                const ColorMix mix = interpolateColorMix(a, b, f);
                // A not-a-number fraction fails both comparisons, stays as it is and makes the
                // temperature not a number.
                const double g = f < 0 ? 0 : f > 1 ? 1 : f;
                const double plain = (to - from) * g * 255 / 100 + from;
                EXPECT_TRUE(same(mix.colorTemperature, plain)) << from << " " << to << " " << f;
            }
}

// A pair's ramp gives every channel interpolateChannels() then the non-negative copy gives,
// and its blend what blendChannelsRGB() gives, bit for bit (a not-a-number as one): each
// channel rising, falling, held and negative, temperatures equal and apart, steps not a number
// or infinite, fractions past both ends.
TEST(ColorHelpersTest, RampAndBlendAreThePlainFormsBits) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // The order here must match the one mix() reads below. The failure message prints this index,
    // so channel 7 is the temperature and 8 the dimmer.
    const auto channels = [](const auto& c) {
        return std::vector<double>{c.red,       c.green,     c.blue,  c.white,
                                   c.coldWhite, c.warmWhite, c.amber, c.colorTemperature,
                                   c.dimmer};
    };
    const auto mix = [](std::vector<double> v) {
        ColorMix c;
        c.red = v[0], c.green = v[1], c.blue = v[2], c.white = v[3], c.coldWhite = v[4];
        c.warmWhite = v[5], c.amber = v[6], c.colorTemperature = v[7], c.dimmer = v[8];
        return c;
    };
    // Each step is also paired with itself, which holds all its channels still, and with the
    // others in both directions, so a rise in one pair is a fall in its reverse.
    const std::vector<ColorMix> steps = {
        rgb(255, 0, 0),
        rgb(0, 255, 0),
        mix({10, 200, -30, 0, 255, 7.5, -0.0, 40, 255}),
        mix({250, 3, 90, 128, 0, 7.5, 0.0, 40, 0}),
        mix({-5, 1e300, nan, inf, -inf, 0, 12, 3000, 128}),
        mix({0, -1e300, 4, -inf, inf, 0, 12, -2.5, 128}),
    };
    const double fractions[] = {0, -0.0, 1e-300, 0.25, 0.5, 0.999, 1, -2, 7, nan, inf};
    for (const auto& a : steps)
        for (const auto& b : steps) {
            // Built once for a pair and then used for all the fractions, so whatever the
            // constructors work out ahead must hold at both ends and past them.
            const ChannelRamp ramp(a, b);
            const RgbBlend blend(a, b);
            for (const double f : fractions) {
                ColorMix plain, ramped, blended, made;
                interpolateChannels(a, b, f, plain);
                // Source and target are the same object, so the plain path works in place, while
                // the ramp does both steps in one call.
                copyNonNegativeChannels(plain, plain);
                ramp.at(f, ramped);
                blendChannelsRGB(a, b, f, blended);
                blend.at(f, made);
                for (const auto& [want, got] : {std::pair{channels(plain), channels(ramped)},
                                                std::pair{channels(blended), channels(made)}})
                    for (size_t k = 0; k < want.size(); ++k)
                        EXPECT_TRUE(std::memcmp(&want[k], &got[k], sizeof(double)) == 0 ||
                                    (std::isnan(want[k]) && std::isnan(got[k])))
                            << "channel " << k << " at " << f << ": " << want[k] << " " << got[k];
            }
        }
}

TEST(ColorHelpersTest, BlendsClampEveryChannel) {
    ColorMix c = rgb(200, 200, 200);
    // Green and blue lie outside 0 to 255 on purpose, one on each side.
    ColorMix base = rgb(200, -10, 400);
    base.white = -10;
    ColorMix full = blendColorMix(c, base, 0.5);
    EXPECT_EQ(full.red, 200);
    // At fraction 0 the base alone remains, and it is still clamped: white -10 becomes 0 and blue
    // 400 becomes 255.
    EXPECT_EQ(blendColorMix(c, base, 0).white, 0);
    EXPECT_EQ(blendColorMix(c, base, 0).blue, 255);
    ColorMix nan = rgb(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    // At fraction 1 only the first colour counts, and its not-a-number red ends as 0.
    EXPECT_EQ(blendColorMixRGB(nan, base, 1).red, 0);
    // The RGB blend mixes three channels only: white comes out 0, the dimmer full, and three
    // channel types are listed.
    ColorMix onlyRgb = blendColorMixRGB(c, base, 0.25);
    EXPECT_EQ(onlyRgb.white, 0);
    EXPECT_EQ(onlyRgb.dimmer, 255);
    EXPECT_EQ(onlyRgb.allFYXChannelTypes->size(), 3u);
}

// The clock's zero is what date(1) calls 2001-01-01 00:00:00 UTC.
TEST(EffectClockTest, ZeroIsTheReferenceDate) {
    if (!toolAvailable("date")) GTEST_SKIP() << "no date";
    bool ok = false;
    // date works out the calendar text by itself, so the number of seconds is checked apart from
    // the clock's own conversion.
    std::string text = runTool("date -u -d @978307200 +%Y-%m-%dT%H:%M:%S", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, "2001-01-01T00:00:00\n");
    EXPECT_EQ(EffectClock::fromUnixSeconds(978307200), 0);
    std::string nowText = runTool("date -u +%s", &ok);
    const double unixNow = std::stod(nowText);
    // date gives whole seconds, so it can lag by almost 1000 ms, and starting it takes time too;
    // 2000 ms leaves room for both.
    EXPECT_NEAR(EffectClock::nowMs(), EffectClock::fromUnixSeconds(unixNow), 2000);
    const double a = EffectClock::nowMs();
    // Two readings close together may be equal, so only a step backwards fails.
    EXPECT_GE(EffectClock::nowMs(), a) << "monotonic";
}

TEST(EffectRandomTest, RejectionThresholdsAreTwoToTheSixtyFourModBound) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    bool ok = false;
    // 2**64 is one more than a uint64_t can hold, while python's integers have no such bound.
    std::string text = runTool(python() + " -c 'print(2**64%1500, 2**64%100)'", &ok);
    ASSERT_TRUE(ok);
    std::istringstream in(text);
    uint64_t forFifteenHundred = 0, forHundred = 0;
    in >> forFifteenHundred >> forHundred;
    // 2^64 is 616 more than a multiple of 1500: setting aside that many raw values leaves each
    // remainder equally frequent.
    EXPECT_EQ(EffectRandom::rejectionThreshold(1500), forFifteenHundred);
    EXPECT_EQ(EffectRandom::rejectionThreshold(100), forHundred);
    // The written numbers keep a misread tool output, which would leave zeros, from passing as the
    // expected value.
    EXPECT_EQ(forFifteenHundred, 616u);
    EXPECT_EQ(forHundred, 16u);
}

// Draws below 10 and the place element 0 lands after shuffles of 8 both pass
// a chi-square test of uniformity computed by scipy.
TEST(EffectRandomTest, DrawsAndShufflesAreUniform) {
    if (runTool(python() + " -c 'import scipy.stats' 2>/dev/null && echo yes") != "yes\n")
        GTEST_SKIP() << "no scipy";
    // With a fixed seed the counts, and so the p-values, repeat from run to run, and the test does
    // not fail now and then by chance.
    EffectRandom random(7);
    std::vector<int> draws(10, 0), places(8, 0);
    // About 2000 draws are expected for each of the ten values, and below about 1000 landings for
    // each of the eight places.
    for (int i = 0; i < 20000; ++i) ++draws[random.below(10)];
    for (int i = 0; i < 8000; ++i) {
        // Refilled each round, so each shuffle starts from the same order and element 0 always
        // sets out from place 0.
        std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7};
        random.shuffle(values);
        ++places[std::find(values.begin(), values.end(), 0) - values.begin()];
    }
    auto pValue = [](const std::vector<int>& counts) {
        std::string list;
        for (int c : counts) list += std::to_string(c) + ",";
        bool ok = false;
        // Given counts alone, chisquare takes equal frequencies as expected. Python accepts the
        // comma left at the list's end.
        std::string out = runTool(
            python() + " -c 'import scipy.stats as s; print(s.chisquare([" + list + "]).pvalue)'",
            &ok);
        EXPECT_TRUE(ok) << out;
        return std::stod(out);
    };
    EXPECT_GT(pValue(draws), 0.001);
    EXPECT_GT(pValue(places), 0.001);
    // A bound of 0 has no value below it; the answer is 0 and no division by zero.
    EXPECT_EQ(random.below(0), 0u);
}

TEST(EffectRandomTest, SeedsRepeatAndTheSystemSourceDiffers) {
    EffectRandom a(99), b(99);
    // Equal seeds must give equal sequences, so the draws are compared pair by pair and not just
    // the first.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.next(), b.next());
    EffectRandom s1, s2;
    EXPECT_NE(s1.next(), s2.next());
}

TEST(SparkleOrderTableTest, IsAFixedPermutationWithTheKnownStart) {
    const auto& table = sparkleOrderTable();
    const std::vector<int> head = {170, 331, 13, 453, 24, 112, 459, 171, 139, 44};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), table.begin()));
    // Sorts a copy, as the table is shared and const. Finding each i at place i then rules out
    // gaps and repeats among 0 to 511.
    std::vector<int> sorted(table.begin(), table.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 512; ++i) ASSERT_EQ(sorted[size_t(i)], i);
    // The same address twice: the calls share one table and do not build a new one each time.
    EXPECT_EQ(&table, &sparkleOrderTable());
}

// The tint channels add the reference colour with its HSV value scaled, as python's colorsys
// does, each part read back as a whole number of 255 and the sums not limited.
TEST(ColorMixTest, UiColorTintsAgainstColorsys) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const ColorTints model;
    ColorMix c = rgb(40, 80, 0);
    // White is added to each channel before dimming, and the result is cut to a whole number: red
    // is 40 + 20 = 60, times 200 / 255 is 47.06, so 47. Green gives 78 and blue 15.
    c.white = 20;
    c.dimmer = 200;
    // The three tints are scaled by their own level over 255 alone; the dimmer of 200 does not
    // lower them.
    c.amber = 100;
    c.warmWhite = 50;
    c.coldWhite = 30;
    RgbaColor ours = c.uiColor(model);
    // snprintf cuts off what does not fit, so a longer script needs a larger buffer. The nine
    // numbers use %.17g, enough digits for python to read back the same doubles.
    char script[1024];
    std::snprintf(script, sizeof script,
                  "%s -c 'import colorsys as c\n"
                  "import math\n"
                  "def t(r,g,b,k):\n h,s,v=c.rgb_to_hsv(r,g,b); return c.hsv_to_rgb(h,s,v*k)\n"
                  "base=[math.trunc(min(x+20,255)/255*200/255*255) for x in (40,80,0)]\n"
                  "for ref,k in (((%.17g,%.17g,%.17g),100/255),((%.17g,%.17g,%.17g),50/255),"
                  "((%.17g,%.17g,%.17g),30/255)):\n"
                  " base=[a+math.trunc(b*255) for a,b in zip(base,t(*ref,k))]\n"
                  "print(*[x/255 for x in base])'",
                  python().c_str(), model.amber.red, model.amber.green, model.amber.blue,
                  model.warmWhite.red, model.warmWhite.green, model.warmWhite.blue,
                  model.coldWhite.red, model.coldWhite.green, model.coldWhite.blue);
    bool ok = false;
    std::istringstream in(runTool(script, &ok));
    ASSERT_TRUE(ok);
    double r = 0, g = 0, b = 0;
    in >> r >> g >> b;
    // The script divides its whole-number sums by 255, so both sides are on a scale where 1 is
    // full.
    EXPECT_NEAR(ours.red, r, 1e-9);
    EXPECT_NEAR(ours.green, g, 1e-9);
    EXPECT_NEAR(ours.blue, b, 1e-9);
    EXPECT_EQ(ours.alpha, 1);
    // Extreme channels must still give a colour in range: not-a-number red ends as 0 and a blue of
    // 1e9 as 1.
    ColorMix bad = rgb(std::numeric_limits<double>::quiet_NaN(), -4, 1e9);
    bad.dimmer = 255;
    RgbaColor bounded = bad.uiColor(model);
    EXPECT_EQ(bounded.red, 0);
    EXPECT_EQ(bounded.blue, 1);
}

}  // namespace
}  // namespace PlendraTest
