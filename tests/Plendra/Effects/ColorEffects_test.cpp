#include <cmath>
#include <cstring>

#include "EffectTestSupport.h"
#include "Effects/BasicEffect.h"
#include "Effects/ChaserEffect.h"
#include "Effects/ColorInterpolation.h"
#include "Effects/CurveEffect.h"
#include "Effects/RainbowEffect.h"
#include "Effects/SparkleEffect.h"

namespace PlendraTest {
namespace {

class ColorEffectsTest : public EffectTest {
protected:
    std::vector<TessaroTouchMoveView::Ref> row(int count) {
        std::vector<TessaroTouchMoveView::Ref> on;
        for (int i = 0; i < count; ++i) on.push_back(addFixture(i * 3));
        return on;
    }
    // The red byte of each fixture of the row.
    std::vector<int> reds(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(dmx(i * 3));
        return out;
    }
    std::vector<ColorMix> steps(const std::vector<double>& redLevels) {
        std::vector<ColorMix> out;
        for (double r : redLevels) out.push_back(rgb(r, 0, 0));
        return out;
    }
    // A chaser of these colours, size, bounce and going outside, playing on the given views.
    std::shared_ptr<ChaserEffect> chaser(std::vector<ColorMix> colours, int size, int bounce,
                                         int goOutside,
                                         const std::vector<TessaroTouchMoveView::Ref>& on) {
        auto l = layer(2, 1, std::move(colours));
        l->size = int16_t(size);
        l->bounce = int16_t(bounce);
        l->goOutside = int16_t(goOutside);
        return std::dynamic_pointer_cast<ChaserEffect>(play(l, on));
    }
    // A rainbow of two steps playing on the given views, phased so that each gets a colour of
    // its own.
    std::shared_ptr<ColorEffect> rainbowOverEach(const std::vector<TessaroTouchMoveView::Ref>& on) {
        auto l = layer(1, 1, steps({0, 100}));
        l->fade = 100;
        auto effect = play(l, on);
        effect->setPhasing(100);
        return effect;
    }
};

TEST_F(ColorEffectsTest, BasicPatterns) {
    struct Row {
        int pattern, fixtures, fade;
        std::vector<double> levels;
        std::vector<int> expected;
    };
    const Row rows[] = {
        {0, 7, 100, {10, 20, 30}, {10, 20, 30, 10, 20, 30, 10}},
        {1, 5, 0, {0, 200}, {0, 0, 200, 200, 200}},
        {1, 5, 100, {0, 200}, {0, 50, 100, 150, 200}},
        {2, 5, 100, {0, 200}, {200, 150, 100, 50, 0}},
        {3, 5, 100, {10, 20, 30}, {30, 20, 10, 20, 30}},
        {4, 5, 100, {10, 20, 30}, {10, 20, 30, 20, 10}},
        {9, 4, 100, {10, 20}, {10, 20, 10, 20}},
        {1, 1, 100, {77, 20}, {77}},
        {3, 3, 100, {66}, {66, 66, 66}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "pattern " << r.pattern << " on " << r.fixtures);
        SetUp();
        auto l = layer(0, 1, steps(r.levels));
        l->pattern = int16_t(r.pattern);
        l->fade = int16_t(r.fade);
        play(l, row(r.fixtures));
        frameAt(nowMs + 40);
        EXPECT_EQ(reds(r.fixtures), r.expected);
        TearDown();
    }
    EXPECT_EQ(basicEffectPatternFromText("First to Last"), BasicEffectPattern::FirstToLast);
    EXPECT_FALSE(basicEffectPatternFromText("first to last"));
}

TEST_F(ColorEffectsTest, BasicSignalIsSixtyFivePercentOfTheLogScale) {
    BasicEffect effect(*engine);
    EXPECT_NEAR(effect.mSignal->mDuration, 3140.927, 1e-3);
    EXPECT_EQ(effect.signalValue(), -1);
}

TEST_F(ColorEffectsTest, ChaserLayouts) {
    struct Row {
        int fixtures, size, bounce, goOutside, colours;
        double start, end, positions, distance, shiftDivisor;
    };
    const Row rows[] = {
        {10, 20, 0, 0, 2, 0, 9, 10, 10, 10},  {10, 20, 0, 1, 2, 0, 11, 12, 12, 12},
        {10, 20, 1, 0, 2, -1, 9, 11, 20, 20}, {12, 10, 0, 0, 3, 0, 11, 12, 6, 12},
        {4, 0, 0, 0, 2, 0, 3, 4, 4, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fixtures << " fixtures, bounce " << r.bounce);
        SetUp();
        auto colours = steps({0, 100, 200});
        colours.resize(size_t(r.colours));
        auto effect = chaser(colours, r.size, r.bounce, r.goOutside, row(r.fixtures));
        ASSERT_TRUE(effect);
        EXPECT_GE(effect->fixtureSize, 1);
        EXPECT_EQ(effect->startPosition, r.start);
        EXPECT_EQ(effect->endPosition, r.end);
        EXPECT_EQ(effect->numberOfIndexArrays, r.positions);
        EXPECT_EQ(effect->distanceBetweenColors, r.distance);
        EXPECT_DOUBLE_EQ(effect->shiftTime, effect->totalLoopDuration / r.shiftDivisor);
        TearDown();
    }
}

// A bar of two fixtures walks the row step by step and wraps; with go-outside it leaves the row.
TEST_F(ColorEffectsTest, ChaserBarWalksAndWraps) {
    auto l = layer(2, 1, steps({0, 200}));
    l->size = 20;
    auto effect = std::dynamic_pointer_cast<ChaserEffect>(play(l, row(10)));
    const double start = effect->mSignal->mStartEffectTime;
    const double shift = effect->shiftTime;
    frameAt(start + shift * 0.5);
    EXPECT_EQ(reds(10), (std::vector<int>{200, 200, 0, 0, 0, 0, 0, 0, 0, 0}));
    frameAt(start + shift * 3.5);
    EXPECT_EQ(reds(10), (std::vector<int>{0, 0, 0, 200, 200, 0, 0, 0, 0, 0}));
    frameAt(start + shift * 9.5);
    EXPECT_EQ(reds(10), (std::vector<int>{200, 0, 0, 0, 0, 0, 0, 0, 0, 200}));

    effect->setGoOutside(1);
    effect->setParameter(EffectParameterName::Speed, 50);
    const double s2 = effect->mSignal->mStartEffectTime;
    frameAt(s2 + effect->shiftTime * 10.5);
    EXPECT_EQ(reds(10), std::vector<int>(10, 0)) << "the bar is wholly outside";
}

TEST_F(ColorEffectsTest, ChaserBounceScalesTheLoopAndSingleStepsDrawNothing) {
    auto l = layer(2, 1, steps({50}));
    auto effect = std::dynamic_pointer_cast<ChaserEffect>(play(l, row(3)));
    const float loop = effect->mSignal->mDuration;
    effect->setBounce(1);
    EXPECT_FLOAT_EQ(effect->mSignal->mDuration, loop * 1.5f);
    effect->setBounce(0);
    EXPECT_FLOAT_EQ(effect->mSignal->mDuration, loop * 1.5f * 0.6666666f);
    engine->dmxBuffers.buffer(0)->setValue(0, 99);
    views[0]->effectColor = RgbaColor::white();
    frameAt(nowMs + 40);
    // Nothing is drawn with one step: the fixtures go out dark, as their views show.
    EXPECT_EQ(dmx(0), 0);
    EXPECT_EQ(views[0]->effectColor, RgbaColor::black());
}

// Each cell's colour worked out on its own, every bar asked at the cell's place: the pass's
// stretches of cells give these same bits.
ColorEffect::ViewColour chaserCellAlone(const ChaserEffect& e, size_t k) {
    const auto& bars = e.coloredPositionsArraysToUse;
    const bool bounce = e.bounce == 1;
    const double shift = e.shiftTime, m = std::fmod(e.timePoint, shift);
    const double half = shift * e.fixtureSize * 0.5, v = e.feather / 100;
    const auto halfBar = int64_t(std::floor(e.fixtureSize / 2));
    const auto size = int64_t(e.fixtureSize);
    const ColorMix& ground = e.mColors[0];
    ColorMix colour = ground;
    double weight = 1;
    bool found = false;
    for (size_t j = 0; j < bars.size(); ++j) {
        if (!(j < e.comingBack.size() && j + 1 < e.mColors.size())) continue;
        int64_t place = int64_t(k) - int64_t(e.startPosition) - bars[j];
        if (!bounce) place = ((place % e.barPositions) + e.barPositions) % e.barPositions;
        if (place < 0 || place >= size) continue;
        double sj = double(place - halfBar);
        if (bounce && e.comingBack[j]) sj = -sj;
        double u = (half - sj * shift + m) / half;
        if (u > 1) u = 1 - std::fabs(1 - u);
        if (std::isnan(u)) u = 1;
        weight *= (1 - u) * v;
        colour = found ? blendColorMixRGB(e.mColors[j + 1], colour, v * u) : e.mColors[j + 1];
        found = true;
    }
    if (std::isnan(weight)) weight = 0;
    ColorEffect::ViewColour out;
    blendChannelsRGB(ground, colour, found ? weight : 1.0, out);
    return out;
}

TEST_F(ColorEffectsTest, ChaserStretchesGiveEachCellsOwnColour) {
    struct Row {
        int fixtures, size, bounce, goOutside, colours, feather;
    };
    const Row rows[] = {
        {23, 20, 0, 0, 3, 100}, {23, 20, 0, 1, 3, 60},   {23, 20, 1, 0, 4, 100},
        {23, 30, 1, 1, 3, 40},  {17, 100, 0, 0, 2, 100}, {17, 100, 1, 1, 3, 100},
        {16, 0, 0, 1, 4, 0},    {16, 50, 1, 0, 2, 100},  {1, 100, 1, 0, 3, 100},
        {9, 10, 0, 0, 5, 100},
    };
    const std::vector<ColorMix> palette = {rgb(10, 20, 30), rgb(250, 0, 40), rgb(0, 200, 90),
                                           rgb(120, 60, 255), rgb(255, 255, 0)};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.fixtures << " fixtures, size " << r.size << ", bounce " << r.bounce
                     << ", outside " << r.goOutside << ", " << r.colours << " colours");
        SetUp();
        const auto on = row(r.fixtures);
        auto effect = chaser({palette.begin(), palette.begin() + r.colours}, r.size, r.bounce,
                             r.goOutside, on);
        ASSERT_TRUE(effect);
        effect->setFeather(r.feather);
        const double start = effect->mSignal->mStartEffectTime;
        // Over two whole loops, on and between the steps, so bars wrap, leave and come back.
        for (int step = 0; step < 6 * r.fixtures + 8; ++step) {
            frameAt(start + effect->shiftTime * (step * 0.5 + (step % 3) * 0.1));
            for (size_t k = 0; k < size_t(r.fixtures); ++k) {
                const auto read = effect->currentViewColor(on[k].get());
                ASSERT_TRUE(read);
                const auto shown = read.colour();
                const auto alone = chaserCellAlone(*effect, k);
                // All nine channels, the other five's kind in the slot too.
                ASSERT_EQ(std::memcmp(&shown, &alone, sizeof shown), 0)
                    << "cell " << k << " at step " << step << ": " << shown.red << " " << alone.red
                    << ", dimmer " << shown.dimmer << " " << alone.dimmer;
            }
        }
        TearDown();
    }
}

TEST_F(ColorEffectsTest, RainbowFlowsAndMirrors) {
    auto l = layer(1, 1, steps({0, 100}));
    l->fade = 100;
    auto effect = play(l, row(3));
    EXPECT_EQ(effect->mColors[0].red, 100) << "the last step is stored first";
    const double start = effect->mSignal->mStartEffectTime;
    const double d = effect->mSignal->duration();
    frameAt(start + d * 0.25);
    EXPECT_EQ(reds(3), (std::vector<int>{75, 75, 75})) << "phasing 0: the same everywhere";

    effect->setPhasing(100);
    effect->setDirection(1);
    frameAt(start + d * 0.25);
    // Phases (N − 1 − i) × n / N: 4/3, 2/3, 0 periods ahead.
    const std::vector<int> forward = reds(3);
    effect->setDirection(0);
    frameAt(start + d * 0.25);
    std::vector<int> mirrored = reds(3);
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(mirrored, forward);
    effect->phasing = 150;
    frameAt(start + d * 0.25);
    EXPECT_EQ(effect->phasing, 100);
    effect->setFade(0);
    EXPECT_FLOAT_EQ(effect->mSignal->mFade, 0.0001f);
}

// A pass keeps the phases of the pass before only while the spread holds: a new phasing over
// the same cells spreads them as a scene begun with it does, and back again.
TEST_F(ColorEffectsTest, RainbowPhasesFollowThePhasing) {
    const auto redsOf = [](ColorEffect& effect, const std::vector<TessaroTouchMoveView::Ref>& on) {
        std::vector<double> out;
        for (const auto& view : on) {
            const auto shown = effect.currentViewColor(view.get());
            out.push_back(shown ? shown.colour().red : -1);
        }
        return out;
    };
    // Each phasing's colours in a scene begun with it, then in one whose phasing moves.
    std::vector<std::vector<double>> fresh;
    for (const int phasing : {0, 100, -1}) {
        SetUp();
        const auto on = row(5);
        auto l = layer(1, 1, steps({0, 100}));
        l->fade = 100;
        auto effect = play(l, on);
        const double at = effect->mSignal->mStartEffectTime + effect->mSignal->duration() * 0.25;
        if (phasing >= 0) {
            effect->setPhasing(phasing);
            frameAt(at);
            fresh.push_back(redsOf(*effect, on));
        } else {
            frameAt(at);
            EXPECT_EQ(redsOf(*effect, on), fresh[0]) << "no phasing";
            for (const int again : {100, 0, 100}) {
                effect->setPhasing(again);
                frameAt(at);
                EXPECT_EQ(redsOf(*effect, on), fresh[again ? 1 : 0]) << "phasing " << again;
            }
        }
        TearDown();
    }
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_NE(fresh[1][0], fresh[1][4]) << "the phasing spreads the cells";
}

// A view an effect lists twice: the cell made first still writes its fixture the colour made
// for it, not the one the later cell of the same view made, in either direction (the middle
// fixture's view is then listed by none, so it goes out dark).
TEST_F(ColorEffectsTest, AViewListedTwiceLeavesEachCellItsOwnColour) {
    const auto cells = row(3);
    auto effect = rainbowOverEach(cells);
    const double start = effect->mSignal->mStartEffectTime;
    const double d = effect->mSignal->duration();
    for (const int direction : {0, 1}) {
        effect->setDirection(direction);
        effect->setFixtureViews(cells);
        frameAt(start + d * 0.25);
        const std::vector<int> apart = reds(3);
        ASSERT_NE(apart[0], apart[1]);
        ASSERT_NE(apart[1], apart[2]);
        // Made last to first (direction 0), the third cell's colour is made before the second's.
        effect->setFixtureViews(direction == 0 ? std::vector{cells[0], cells[2], cells[2]}
                                               : std::vector{cells[0], cells[0], cells[2]});
        // The second frame finds the slots the first kept for each index.
        for (int frame = 0; frame < 2; ++frame) {
            frameAt(start + d * 0.25);
            const std::vector<int> shared = reds(3);
            EXPECT_EQ(shared[0], apart[0]) << direction << " frame " << frame;
            EXPECT_EQ(shared[2], apart[2]) << direction << " frame " << frame;
        }
    }
}

// Views given again in another order while the effect plays: each index's colour still
// reaches its own fixture, and each view shows the colour of the index it now lies at.
TEST_F(ColorEffectsTest, ViewsGivenInAnotherOrderTakeTheColoursOfTheirNewPlaces) {
    const auto cells = row(3);
    auto effect = rainbowOverEach(cells);
    const double at = effect->mSignal->mStartEffectTime + effect->mSignal->duration() * 0.25;
    frameAt(at);
    const std::vector<int> before = reds(3);
    ASSERT_NE(before[0], before[2]);
    std::vector<RgbaColor> shown;
    for (const auto& cell : cells) shown.push_back(cell->fixtureFillColor);
    effect->setFixtureViews({cells[2], cells[1], cells[0]});
    frameAt(at);
    EXPECT_EQ(reds(3), before);
    EXPECT_EQ(cells[2]->fixtureFillColor, shown[0]);
    EXPECT_EQ(cells[0]->fixtureFillColor, shown[2]);
}

TEST_F(ColorEffectsTest, RainbowLoopIsAStepOfTheLayer) {
    engine->currentLayer = nullptr;
    RainbowEffect effect(*engine);
    effect.setColors(steps({1, 2, 3, 4}));
    effect.numberOfLoops = 2;
    EXPECT_FLOAT_EQ(effect.loopDurationMillis(), 5000.0f / 2 / 4);
}

TEST_F(ColorEffectsTest, SparkleThresholdsAndFeather) {
    struct Row {
        float loop;
        double factor;
    };
    for (const Row& r : {Row{2000, 0.9985}, Row{400, 0.975}, Row{5000, 0.9996}}) {
        auto l = layer(4, 1, steps({0, 200}));
        engine->currentLayer = l;
        SparkleEffect effect(*engine);
        effect.setColors(l->colorMixes);
        effect.setLoopDuration(r.loop);
        EXPECT_NEAR(effect.shouldSparkleFactor, r.factor, 1e-12) << r.loop;
    }
    row(6);
    auto l = layer(4, 1, steps({0, 200}));
    l->size = 50;
    l->feather = 100;
    auto effect = std::dynamic_pointer_cast<SparkleEffect>(play(l, views));
    EXPECT_EQ(effect->fixturesSize, 3);
    EXPECT_EQ(effect->featherValues, (std::vector<double>{0.5, 1, 0.5, 0}));
    EXPECT_EQ(effect->sparkleIndexes.size(), 6u) << "slots fixed at creation, one fixture each";
}

// Hard flashes: with both fades 0 a fixture rests in step 0 except at its wave's crest.
TEST_F(ColorEffectsTest, SparkleFlashesOnlyNearTheCrest) {
    auto on = row(4);
    auto l = layer(4, 1, {rgb(10, 0, 0), rgb(200, 0, 0)});
    auto effect = std::dynamic_pointer_cast<SparkleEffect>(play(l, on));
    effect->setLoopDuration(2000);
    const double start = effect->mSignal->mStartEffectTime;
    int flashes = 0, rests = 0;
    for (double t = 0; t < 2000; t += 5) {
        frameAt(start + t);
        for (int v : reds(4)) {
            EXPECT_TRUE(v == 10 || v == 200) << v;
            (v == 200 ? flashes : rests)++;
        }
    }
    EXPECT_GT(flashes, 0);
    EXPECT_GT(rests, flashes * 10);
}

TEST_F(ColorEffectsTest, SparkleSlotsAreCappedAtTheTable) {
    for (int i = 0; i < 600; ++i)
        engine->fixtureModel.fixturesDictionary.push_back({TessaroTouchMoveView::make(), nullptr});
    SparkleEffect effect(*engine);
    EXPECT_EQ(effect.sparkleIndexes.size(), 512u);
    EXPECT_EQ(effect.sparkleRandomMap.size(), 512u);
    EXPECT_FALSE(logs.empty());
}

TEST_F(ColorEffectsTest, CurveShapes) {
    struct Row {
        int curve;
        double at;  // fraction of the loop
        double factor;
    };
    const Row rows[] = {{0, 0, 0.5},   {1, 0.25, 0.25}, {2, 0.25, 0.75}, {3, 0.4, 0},
                        {3, 0.6, 1},   {4, 0.25, 0.5},  {4, 0.75, 0.5},  {6, 0.5, 1},
                        {6, 0.455, 0}, {6, 0.465, 1}};
    auto on = row(1);
    auto l = layer(3, 1, steps({0, 200}));
    auto effect = std::dynamic_pointer_cast<CurveEffect>(play(l, on));
    effect->setLoopDuration(1000);
    for (const auto& r : rows) {
        effect->setCurve(r.curve);
        effect->computeCurveFactor(0, r.at * 1000);
        EXPECT_NEAR(effect->color2Factor, r.factor, 1e-3) << r.curve << " at " << r.at;
    }
    effect->setCurve(1);
    effect->setCurve(9);
    EXPECT_EQ(effect->signalType, CurveEffectSignal::Saw) << "an unknown curve keeps the shape";
    effect->setCurve(-1);
    EXPECT_EQ(effect->signalType, CurveEffectSignal::Saw);
}

TEST_F(ColorEffectsTest, CurveAmplitudeOffsetAndRandomPhases) {
    auto on = row(3);
    auto l = layer(3, 1, steps({0, 200}));
    l->curve = 1;
    l->amplitude = 50;
    l->offset = 25;
    auto effect = std::dynamic_pointer_cast<CurveEffect>(play(l, on));
    effect->setLoopDuration(1000);
    const double start = effect->mSignal->mStartEffectTime;
    frameAt(start + 0);
    EXPECT_EQ(reds(3), (std::vector<int>{50, 50, 50}));
    frameAt(start + 999);
    EXPECT_EQ(dmx(0), 149);
    effect->setPhasing(100);
    effect->setRandomPhasing(1);
    std::vector<double> sorted = effect->randomPhaseValues;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.size(), 4u);
    for (size_t k = 0; k < sorted.size(); ++k) EXPECT_NEAR(sorted[k], double(k) * 50.4, 1e-9);
}

// A pass's cells take the colour each cell's own factor gives, bit for bit: every shape, even
// and random phases, no phasing (every cell at one place), a loop whose duration is no float's,
// clock times before the start (the time point moved on cell by cell), inside the loop, many
// loops on and past 2^28 loops.
TEST_F(ColorEffectsTest, CurvePassGivesEachCellsOwnFactor) {
    struct Row {
        int curve, random, phasing;
        float loop;
    };
    const Row rows[] = {{0, 0, 80, 3000}, {0, 1, 40, 3000}, {1, 0, 100, 461.5f}, {2, 1, 80, 1000},
                        {3, 0, 30, 1000}, {4, 0, 80, 777},  {4, 1, 100, 2500},   {5, 0, 60, 1000},
                        {6, 1, 80, 1000}, {0, 0, 0, 1e-3f}, {0, 0, 0, 3000},     {1, 0, 0, 461.5f},
                        {5, 0, 0, 1000}};
    const double times[] = {-2.5, -0.3, 0, 0.125, 0.99, 1, 7.3, 5e3, 3e8, 1e9};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "curve " << r.curve << ", random " << r.random
                                        << ", phasing " << r.phasing << ", loop " << r.loop);
        SetUp();
        const auto on = row(13);
        auto l = layer(3, 1, {rgb(250, 10, 0), rgb(3, 200, 90)});
        l->amplitude = 80;
        l->offset = 15;
        auto effect = std::dynamic_pointer_cast<CurveEffect>(play(l, on));
        ASSERT_TRUE(effect);
        effect->setCurve(r.curve);
        effect->setPhasing(r.phasing);
        effect->setRandomPhasing(r.random);
        effect->setLoopDuration(r.loop);
        for (const double loops : times) {
            // The pass alone, the signal's start put that far before the clock (ahead of it for
            // times before the start): a frame would start a new loop first.
            effect->mSignal->mStartEffectTime = nowMs - loops * double(r.loop);
            effect->updateFixtures(nowMs);
            double point = nowMs - effect->mSignal->mStartEffectTime;
            std::vector<ColorMix> alone;
            for (size_t k = 0; k < on.size(); ++k) {
                if (point < 0) point += effect->totalLoopDuration;
                effect->computeCurveFactor(k, point);
                double factor =
                    effect->amplitude / 100 * effect->color2Factor + effect->offset / 100;
                if (std::isnan(factor)) factor = 0;
                alone.push_back(blendColorMixRGB(effect->mColors[1], effect->mColors[0], factor));
            }
            for (size_t k = 0; k < on.size(); ++k) {
                const auto read = effect->currentViewColor(on[k].get());
                ASSERT_TRUE(read);
                const auto shown = read.colour();
                EXPECT_EQ(std::memcmp(&shown.red, &alone[k].red, 3 * sizeof(double)), 0)
                    << "cell " << k << " at " << loops << " loops: " << shown.red << " "
                    << alone[k].red;
            }
        }
        TearDown();
    }
}

// The same clock and seed give the same bytes for every colour effect.
TEST_F(ColorEffectsTest, SameClockAndSeedGiveTheSameBytes) {
    auto runOnce = [this] {
        SetUp();
        auto on = row(8);
        for (int type = 0; type < 5; ++type) {
            auto l = layer(type, type + 1, steps({10, 120, 250}));
            l->phasing = 40;
            l->randomPhasing = 1;
            l->size = 30;
            l->effectFadeIn = 50;
            play(l, {on.begin() + type, on.begin() + type + 4});
        }
        std::vector<std::array<uint8_t, 512>> frames;
        for (int i = 0; i < 50; ++i) {
            frameAt(nowMs + 37);
            frames.push_back(engine->dmxBuffers.buffer(0)->snapshot());
        }
        TearDown();
        return frames;
    };
    const auto a = runOnce();
    const auto b = runOnce();
    EXPECT_EQ(a, b);
    EXPECT_NE(a.front(), a.back()) << "the effects move";
}

}  // namespace
}  // namespace PlendraTest
