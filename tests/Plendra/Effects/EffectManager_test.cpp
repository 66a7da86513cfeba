#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "EffectTestSupport.h"
#include "Effects/EffectFactory.h"
#include "Effects/RainbowEffect.h"
#include "Effects/StoredLayerValues.h"
#include "Effects/WideRuns.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/ColorController.h"

namespace PlendraTest {
namespace {

class EffectManagerTest : public EffectTest {
protected:
    // One basic effect of one colour on the views.
    ColorEffect::Ref solid(int priority, ColorMix colour,
                           const std::vector<TessaroTouchMoveView::Ref>& on) {
        return play(layer(0, priority, {colour}), on);
    }
};

TEST_F(EffectManagerTest, TheHighestPriorityWritesAndAPausedTopHandsOver) {
    auto view = addFixture(0);
    auto low = solid(2, rgb(255, 0, 0), {view});
    auto high = solid(5, rgb(0, 255, 0), {view});
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 255, 0}));
    high->setPaused(true);
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(manager().topRunningEffectOnView(view.get()), low.get());
}

TEST_F(EffectManagerTest, EqualPrioritiesGoToTheLaterRunningEffect) {
    auto view = addFixture(0);
    auto first = solid(3, rgb(255, 0, 0), {view});
    auto second = solid(3, rgb(0, 0, 255), {view});
    frameAt(nowMs + 40);
    const auto running = manager().runningEffects();
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0], second) << "a new effect goes before equal ones";
    EXPECT_EQ(manager().topRunningEffectOnView(view.get()), first.get());
    EXPECT_EQ(manager().runningLayers()[1]->position, 3);
}

TEST_F(EffectManagerTest, PausedPlaybackWithoutPreviewComputesNothing) {
    auto view = addFixture(0);
    solid(1, rgb(9, 9, 9), {view});
    engine->timeViewModel.playMode = PlayMode::PAUSED;
    engine->dmxBuffers.buffer(0)->setValue(0, 77);
    const auto redraws = engine->fixturePainter.forcedRedrawCount.load();
    frameAt(nowMs + 40);
    EXPECT_EQ(dmx(0), 77);
    EXPECT_EQ(engine->fixturePainter.forcedRedrawCount, redraws);
}

// A scene of more layers than a frame's masks have bits: each view still shows the highest of
// the layers on it, and a paused top hands over to the next one on that view only.
TEST_F(EffectManagerTest, MoreThanSixtyFourLayersEachViewShowsItsTop) {
    constexpr int kLayers = 70, kViews = 5;
    for (int64_t k = 0; k < kViews; ++k) addFixture(k * 3);
    const auto colourOf = [](int p) { return std::vector<int>{p, 255 - p, 3 * p}; };
    // Layer p lies on view p mod 5, and the first sixty on view 0 as well.
    std::vector<int> top(kViews, 0), second(kViews, 0);
    std::vector<ColorEffect::Ref> effects(kLayers + 1);
    for (int p = 1; p <= kLayers; ++p) {
        std::vector<TessaroTouchMoveView::Ref> on = {views[size_t(p % kViews)]};
        if (p <= 60 && p % kViews != 0) on.push_back(views[0]);
        effects[size_t(p)] = solid(p, rgb(p, 255 - p, 3 * p), on);
        for (const auto& v : on) {
            const size_t k = size_t(std::find(views.begin(), views.end(), v) - views.begin());
            second[k] = top[k], top[k] = p;
        }
    }
    frameAt(nowMs + 40);
    ASSERT_EQ(manager().runningEffects().size(), size_t(kLayers));
    for (size_t k = 0; k < kViews; ++k)
        EXPECT_EQ(rgbAt(int64_t(k) * 3), colourOf(top[k])) << "view " << k;
    effects[size_t(top[2])]->setPaused(true);
    frameAt(nowMs + 40);
    for (size_t k = 0; k < kViews; ++k)
        EXPECT_EQ(rgbAt(int64_t(k) * 3), colourOf(k == 2 ? second[k] : top[k])) << "view " << k;
}

TEST_F(EffectManagerTest, OneMoreFrameAfterTheLastPauseThenNone) {
    auto view = addFixture(0);
    auto effect = solid(1, rgb(9, 9, 9), {view});
    frameAt(nowMs + 40);
    effect->setPaused(true);
    auto redraws = engine->fixturePainter.forcedRedrawCount.load();
    frameAt(nowMs + 40);
    EXPECT_EQ(engine->fixturePainter.forcedRedrawCount, redraws + 1);
    frameAt(nowMs + 40);
    frameAt(nowMs + 40);
    EXPECT_EQ(engine->fixturePainter.forcedRedrawCount, redraws + 1);
}

// A frame 1.5 periods after the period start moves it by exactly one period
// and tells the effect once.
TEST_F(EffectManagerTest, ALateFrameKeepsItsPhase) {
    auto view = addFixture(0);
    auto effect = play(layer(1, 1, {rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0)}), {view});
    const double start = effect->mSignal->mStartEffectTime;
    const double period = effect->mSignal->duration();
    ASSERT_GT(period, 0);
    effect->mIndexColor1 = 0;
    frameAt(start + 1.5 * period);
    EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, start + period);
    EXPECT_EQ(effect->mIndexColor1, 1);
}

// A scene looped late starts its layers' effects again one pass after they started: their
// period and their fade count from the loop, not from the late restart. Asked to start now,
// or with a last start no loop away, they start now.
TEST_F(EffectManagerTest, ALayerLoopedLateCountsFromTheLoop) {
    auto view = addFixture(0);
    auto effect = play(layer(1, 1, {rgb(1, 0, 0), rgb(2, 0, 0)}), {view});
    auto other = solid(2, rgb(9, 9, 9), {view});
    const auto layers = manager().runningLayers();
    const auto effects = manager().runningEffects();
    ASSERT_EQ(effects.size(), 2u);
    const ClockEffects::Layers mine = {layers[effects[0] == effect ? 0 : 1]};
    const double started = effect->startingTime;
    // As the playback clock asks it.
    ClockEffects& clockSide = *engine;
    frameAt(started + 5000 + 300);
    const double otherStart = other->mSignal->mStartEffectTime;
    clockSide.restartEffectsOfLayers(mine, 5000);
    EXPECT_DOUBLE_EQ(effect->startingTime, started + 5000);
    EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, started + 5000);
    EXPECT_DOUBLE_EQ(other->mSignal->mStartEffectTime, otherStart);
    // Seen by the clock before the engine's own pass has ended: not started ahead of now, where
    // its frames would be skipped until then.
    frameAt(effect->startingTime + 5000 - 30);
    clockSide.restartEffectsOfLayers(mine, 5000);
    EXPECT_DOUBLE_EQ(effect->startingTime, nowMs);
    EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, nowMs);
    for (const double loopMs : {0.0, 100.0}) {
        frameAt(nowMs + 1000);
        clockSide.restartEffectsOfLayers(mine, loopMs);
        EXPECT_DOUBLE_EQ(effect->startingTime, nowMs) << loopMs;
        EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, nowMs) << loopMs;
    }
}

TEST_F(EffectManagerTest, CompositionByFadeWeights) {
    auto view = addFixture(0);
    auto lower = solid(3, rgb(200, 0, 0), {view});
    auto upper = solid(5, rgb(0, 100, 0), {view});
    frameAt(nowMs + 40);
    lower->tessaroEffectFadeWeight = 0.5;
    upper->tessaroEffectFadeWeight = 1;
    ColorMix at5 = manager().blendedViewColor(view.get(), 5);
    EXPECT_EQ(at5.red, 0);
    EXPECT_EQ(at5.green, 100);
    ColorMix at4 = manager().blendedViewColor(view.get(), 4);
    EXPECT_EQ(at4.red, 100);
    EXPECT_EQ(at4.position, 0);
    upper->tessaroEffectFadeWeight = 0.25;
    ColorMix mixed = manager().blendedViewColor(view.get(), 5);
    EXPECT_DOUBLE_EQ(mixed.green, 25);
    EXPECT_DOUBLE_EQ(mixed.red, 200 * 0.5 * 0.75);
    lower->setPaused(true);
    upper->setPaused(true);
    ColorMix none = manager().blendedViewColor(view.get(), 5);
    EXPECT_EQ(none.position, -1);
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.red + none.green + none.blue + none.dimmer, 0);
}

// A frame's blend finds the lower effect's colour of a view where the writing effect lists
// the view, when the lower one lists it there too, and else by the view: under a top that gives
// its colours cell by cell (a plain colour, type 0) and one that makes them in runs (a rainbow,
// type 1), with the lower layer listing the views in the top's order or in another.
class FadingTopTest : public EffectManagerTest,
                      public testing::WithParamInterface<std::tuple<int16_t, bool>> {};

TEST_P(FadingTopTest, BlendsEachViewsOwnLowerColourInAnyOrder) {
    const auto [type, sameOrder] = GetParam();
    auto a = addFixture(0), b = addFixture(3), c = addFixture(6);
    auto low = layer(1, 3, {rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 255, 0)});
    low->phasing = 80;
    play(low, {a, b, c});
    auto top = layer(type, 5, {rgb(0, 100, 0)});
    top->fadeIn = 100;
    auto upper = play(top, sameOrder ? std::vector{a, b, c} : std::vector{c, b, a});
    frameAt(nowMs + 500);
    ASSERT_GT(upper->tessaroEffectFadeWeight, 0);
    ASSERT_LT(upper->tessaroEffectFadeWeight, 1);
    for (int64_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ColorMix blended = manager().blendedViewColor(views[size_t(k)].get(), 5);
        EXPECT_EQ(rgbAt(k * 3),
                  (std::vector<int>{channelByte(blended.red), channelByte(blended.green),
                                    channelByte(blended.blue)}));
    }
    EXPECT_NE(rgbAt(0), rgbAt(6));
}

INSTANTIATE_TEST_SUITE_P(TopTypesAndOrders, FadingTopTest,
                         testing::Combine(testing::Values<int16_t>(0, 1), testing::Bool()));

// A run of views blended a layer at a time sums each view's channels as the view blended alone
// does, bit for bit: whatever the weights and values (zeros of either sign, not-a-number,
// infinities, huge ones), with a layer that lists the views in another order or lacks one, and
// a view whose place is not given.
// The timeline sets fades as long as the layer; a ten-minute fade-in from the store is half-way
// after five minutes, in the preview as in the show made from it.
TEST_F(EffectManagerTest, ALongStoredFadeRunsItsWholeLength) {
    auto view = addFixture(0);
    TessaroLayer stored;
    stored.setEndTime(360'000);
    stored.setDuration(3'600'000);
    stored.setFadeIn(60'000);
    stored.setFadeOut(45'000);
    auto values = std::make_shared<EffectLayerValues>(layerValuesOf(stored));
    EXPECT_EQ(values->fadeIn, 60'000);
    EXPECT_EQ(values->fadeOut, 45'000);
    values->colorMixes = {rgb(255, 0, 0)};
    auto effect = play(values, {view});
    frameAt(nowMs + 300'000);
    EXPECT_NEAR(effect->tessaroEffectFadeWeight, 0.5, 0.01);
    // Five minutes before the end of a fade-out of seven and a half: two thirds left.
    frameAt(nowMs + 3'300'000 - 300'000);
    EXPECT_NEAR(effect->tessaroEffectFadeWeight, 2.0 / 3, 0.01);
}

TEST_F(EffectManagerTest, ARunBlendedALayerAtATimeSumsAsEachViewAlone) {
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int64_t k = 0; k < 7; ++k) on.push_back(addFixture(k * 3));
    std::vector<TessaroTouchMoveView::Ref> backwards(on.rbegin(), on.rend() - 1);
    // Fading in, so that each layer shows and is computed.
    const auto fading = [this](int priority, ColorMix colour,
                               const std::vector<TessaroTouchMoveView::Ref>& views) {
        auto l = layer(0, priority, {colour});
        l->fadeIn = 100;
        return play(l, views);
    };
    auto low = fading(2, rgb(200, 0, 0), on);
    auto middle = fading(3, rgb(0, 90, 0), backwards);
    auto high = fading(4, rgb(0, 0, 70), on);
    auto top = fading(5, rgb(10, 20, 30), on);
    frameAt(nowMs + 500);
    ASSERT_TRUE(low->currentViewColor(on[1].get()));
    ASSERT_TRUE(middle->currentViewColor(on[1].get()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double odd[] = {0, -0.0, nan, inf, -inf, 1e300, -1e-300, 255, 1.0 / 3};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> any(-300, 300), share(0, 1);
    ColorEffect* const effects[] = {low.get(), middle.get(), high.get(), top.get()};
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // The slots' other five now and then all +0, or +0 with the dimmer 255, as a blend of
        // red, green and blue leaves them, and otherwise any.
        for (ColorEffect* effect : effects)
            for (const auto& view : on) {
                ColorEffect::ViewColour c;
                double* channels = &c.red;
                const int kind = int(random() % 3);
                for (int k = 0; k < 9; ++k)
                    channels[k] = k >= 4 && kind < 2 ? (k == 8 && kind == 1 ? 255 : 0)
                                  : random() % 5     ? any(random)
                                                     : odd[random() % std::size(odd)];
                // A layer without the view has no slot for it.
                if (!effect->setViewColour(view.get(), c)) continue;
                const ColorEffect::ViewColour kept = effect->currentViewColor(view.get()).colour();
                ASSERT_EQ(std::memcmp(&kept, &c, sizeof c), 0) << "as put";
            }
        // Now and then a layer at full weight, cutting off those below it.
        low->tessaroEffectFadeWeight = share(random);
        // And now and then one not finite: a layer lacking a view then still adds nothing.
        middle->tessaroEffectFadeWeight = round % 7 ? (round % 4 ? share(random) : inf) : 1;
        high->tessaroEffectFadeWeight = share(random);
        top->tessaroEffectFadeWeight = round % 5 ? share(random) : 1;
        ViewBlendPlan plan;
        EffectManager::planBlend(manager().effectsOnView(on[1].get()), 5, plan);
        ASSERT_TRUE(plan.any);
        std::vector<EffectManager::BlendCell> cells;
        for (size_t k = 0; k < on.size(); ++k)
            cells.push_back(
                {on[k].get(), top->currentViewColor(on[k].get()), k == 3 ? size_t(-1) : k});
        // Both forms of the run's sums, the plain and the wide one where the processor has it.
        std::vector<ColorEffect::ViewColour> sums(cells.size());
        const bool wide = round % 2 == 0;
        const bool was = WideRuns::use(wide);
        EffectManager::blendRun(plan, top.get(), cells.data(), cells.size(), sums.data());
        WideRuns::use(was);
        SCOPED_TRACE(wide ? "wide" : "plain");
        for (size_t k = 0; k < cells.size(); ++k) {
            ColorMix alone = rgb(0, 0, 0);
            const ColorEffect::ViewColour own = cells[k].own.colour();
            ASSERT_TRUE(
                EffectManager::blendInto(plan, cells[k].view, top.get(), &own, cells[k].at, alone));
            ColorEffect::ViewColour expected;
            copyChannels(alone, expected);
            // Not-a-number's sign is whichever operand the processor meets first, an order the
            // compiler picks for each path: every output reads either as 0.
            const double* got = &sums[k].red;
            const double* want = &expected.red;
            for (int c = 0; c < 9; ++c)
                EXPECT_TRUE(std::memcmp(got + c, want + c, sizeof(double)) == 0 ||
                            (std::isnan(got[c]) && std::isnan(want[c])))
                    << "view " << k << " channel " << c << ": " << got[c] << ", " << want[c];
        }
    }
}

// A layer under a full-weight one on all its views computes nothing, and when the top pauses it
// shows what it would have shown had it played all along: what its twin on other views, started
// with it, shows. A layer that keeps state from frame to frame, or one the top could blend
// before its own pass, plays every frame.
// A scene's layers are registered one by one before they join the running list: a frame in
// between computes the new one, whose views are not known to be covered yet.
TEST_F(EffectManagerTest, AnEffectRegisteredButNotYetRunningIsComputed) {
    auto under = addFixture(0);
    auto top = solid(5, rgb(0, 100, 0), {under});
    auto fresh = makeEffect(*engine, 1);
    fresh->setColors({rgb(255, 0, 0), rgb(0, 0, 255)});
    fresh->priorityNumber = 1;
    fresh->addFixture(manager().sdkFixtureOfView(under.get()));
    fresh->addFixtureView(under);
    fresh->refreshFixtureLayout();
    fresh->registerEffect();
    fresh->start();
    fresh->setPaused(false);
    frameAt(nowMs + 40);
    EXPECT_TRUE(fresh->currentViewColor(under.get()));
}

TEST_F(EffectManagerTest, ALayerCoveredByAFullWeightTopIsLeftOutUntilItShows) {
    struct Case {
        const char* name;
        int type;
        bool bounce;
        bool topFirst;
        bool leftOut;
    };
    const Case cases[] = {
        {"rainbow", 1, false, false, true},
        {"chaser", 2, false, false, true},
        {"curve", 3, false, false, true},
        {"bouncing chaser", 2, true, false, false},
        {"rainbow under a top", 1, false, true, false},
    };
    const std::vector<ColorMix> colours{rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 255, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine([this] { return nowMs; });
        views.clear();
        fixtures.clear();
        std::vector<TessaroTouchMoveView::Ref> under, twin;
        for (int64_t k = 0; k < 4; ++k) {
            under.push_back(addFixture(k * 3));
            twin.push_back(addFixture(12 + k * 3));
        }
        ColorEffect::Ref top;
        if (c.topFirst) top = solid(5, rgb(0, 100, 0), under);
        auto covered = play(layer(c.type, 1, colours), under);
        auto other = play(layer(c.type, 1, colours), twin);
        if (c.bounce)
            for (const auto& e : {covered, other}) e->setBounce(1);
        if (!c.topFirst) top = solid(5, rgb(0, 100, 0), under);
        // Long enough for the layers' periods to end while covered.
        for (int frame = 0; frame < 100; ++frame) frameAt(nowMs + 40);
        EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 100, 0}));
        EXPECT_EQ(!covered->currentViewColor(under[0].get()), c.leftOut);
        top->setPaused(true);
        for (int frame = 0; frame < 3; ++frame) {
            frameAt(nowMs + 40);
            for (int64_t k = 0; k < 4; ++k) EXPECT_EQ(rgbAt(k * 3), rgbAt(12 + k * 3)) << k;
        }
        EXPECT_NE(rgbAt(0), (std::vector<int>{0, 100, 0}));
    }
}

// The fault mended: resuming an effect positionEffect cannot place keeps the
// time it had into the layer when paused.
TEST_F(EffectManagerTest, ResumeKeepsTheElapsedTimeOfAnEffectThatCannotBePlaced) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(1, 2, 3)});
    l->endTime = l->startTime;  // no span: positionEffect leaves it alone
    auto effect = play(l, {view});
    const double started = effect->startingTime;
    nowMs += 3000;
    manager().playPause();
    EXPECT_EQ(engine->timeViewModel.playMode, PlayMode::PAUSED);
    nowMs += 60000;
    manager().playPause();
    EXPECT_EQ(engine->timeViewModel.playMode, PlayMode::PLAYING);
    EXPECT_DOUBLE_EQ(nowMs - effect->startingTime, 3000) << started;
}

TEST_F(EffectManagerTest, PlayPauseKeepsThePositionAndMovingDoesNothing) {
    engine->timeViewModel.timeElapsed = 420;
    manager().playPause();
    EXPECT_EQ(engine->timeViewModel.playMode, PlayMode::PAUSED);
    EXPECT_EQ(engine->timeViewModel.pausedTime, 420);
    engine->timeViewModel.playMode = PlayMode::MOVING;
    manager().playPause();
    EXPECT_EQ(engine->timeViewModel.playMode, PlayMode::MOVING);
}

TEST_F(EffectManagerTest, PositioningARainbowAlignsItsColourIndex) {
    auto view = addFixture(0);
    auto l = layer(1, 1, {rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0)});
    l->endTime = 1000000;
    auto effect = play(l, {view});
    effect->mSignal->mDuration = 1000;
    struct Row {
        double loops;
        int index;
    };
    for (const Row& row : {Row{2.5, 2}, Row{9.2, 1}, Row{0, 0}}) {
        manager().positionEffect(effect, row.loops * 100);  // hundredths: loops × 1000 ms
        EXPECT_EQ(effect->mIndexColor1, row.index) << row.loops;
    }
}

// A store's times may lie anywhere in 64 bits: a layer whose span does not fit them is placed.
TEST_F(EffectManagerTest, ALayerWiderThan64BitsIsPlaced) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(1, 2, 3)});
    l->startTime = -1000;
    l->endTime = INT64_MAX;
    auto effect = play(l, {view});
    effect->mSignal->mDuration = 700;
    engine->timeViewModel.playMode = PlayMode::MOVING;
    engine->setEffectsWereRunning(true);
    manager().scenePosition = 0;  // 10000 ms into the layer
    manager().advanceRunningEffects();
    EXPECT_FALSE(effect->paused());
    EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, nowMs - 200);
    EXPECT_DOUBLE_EQ(effect->startingTime, nowMs - 10000);
}

TEST_F(EffectManagerTest, ScrubbingPausesOutsideTheWindowAndRestartsInside) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(1, 2, 3)});
    l->startTime = 100;
    l->endTime = 300;
    auto effect = play(l, {view});
    effect->mSignal->mDuration = 700;
    engine->timeViewModel.playMode = PlayMode::MOVING;
    engine->setEffectsWereRunning(true);
    for (double position : {50.0, 300.0, 400.0}) {
        manager().scenePosition = position;
        manager().advanceRunningEffects();
        EXPECT_TRUE(effect->paused()) << position;
    }
    manager().scenePosition = 200;  // 1000 ms into the layer
    manager().advanceRunningEffects();
    EXPECT_FALSE(effect->paused());
    EXPECT_DOUBLE_EQ(effect->mSignal->mStartEffectTime, nowMs - 300);
    EXPECT_DOUBLE_EQ(effect->startingTime, nowMs - 1000);
    manager().scenePosition = std::nan("");
    manager().advanceRunningEffects();
    EXPECT_FALSE(effect->paused()) << "a position that is not a number does nothing";
}

TEST_F(EffectManagerTest, PlaybackPausesAfterTheEndGenerationAtTheEnd) {
    auto view = addFixture(0);
    auto l = layer(0, 1, {rgb(1, 2, 3)});
    l->endTime = 500;
    auto effect = play(l, {view});
    manager().scheduleEffects = {effect};
    manager().scheduleLayers = {l};
    engine->timeViewModel.timeElapsed = 500;
    manager().seekScheduledEffects();
    EXPECT_FALSE(effect->paused()) << "t = end pauses nothing during playback";
    engine->timeViewModel.timeElapsed = 501;
    manager().seekScheduledEffects();
    EXPECT_TRUE(effect->paused());

    engine->showData.currentTotalShowChannels = 12;
    nowMs = 250000;  // the generator's clock, which the engine reads meanwhile
    manager().seekScheduledEffectsForGeneration(100);
    EXPECT_FALSE(effect->paused());
    EXPECT_EQ(effect->startingTime, 250000) << "started as a tapped layer starts";
    EXPECT_EQ(effect->mSignal->mStartEffectTime, 250000);
    manager().seekScheduledEffectsForGeneration(500);
    EXPECT_TRUE(effect->paused());
    EXPECT_EQ(engine->showData.stepValues, std::vector<uint8_t>(12, 0));
}

// A layer placed ahead of the clock waits paused, its start still ahead, while a layer below it
// plays; the tick that reaches its start starts it, and that frame is already its own colour,
// not the dark of a skip left from the frames it waited through.
TEST_F(EffectManagerTest, ALayerReachedWhilePlayingWritesItsFirstFrame) {
    auto view = addFixture(0);
    auto below = solid(1, rgb(200, 0, 0), {view});
    auto l = layer(0, 2, {rgb(0, 0, 200)});
    l->startTime = 50;
    l->endTime = 150;
    auto top = play(l, {view});
    manager().scheduleEffects = {top, below};
    manager().scheduleLayers = {l, below->tessaroLayer};
    engine->setEffectsWereRunning(true);
    manager().scenePosition = 0;
    manager().positionEffect(top, 0);  // as play does at 0: paused, 500 ms ahead
    ASSERT_TRUE(top->paused());
    for (double t : {4.0, 8.0, 48.0}) {
        engine->timeViewModel.timeElapsed = t;
        manager().seekScheduledEffects();
        frameAt(nowMs + 40);
        EXPECT_EQ(rgbAt(0), (std::vector<int>{200, 0, 0})) << t;
    }
    engine->timeViewModel.timeElapsed = 52;
    manager().seekScheduledEffects();
    ASSERT_FALSE(top->paused());
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 200}));
}

TEST_F(EffectManagerTest, StartingWithNothingScheduledResetsOutputs) {
    auto view = addFixture(0);
    view->effectColor = RgbaColor::white();
    manager().startScheduledEffects();
    EXPECT_FALSE(manager().effectPreview);
    EXPECT_EQ(manager().previewEffectTotal, 0);
    EXPECT_EQ(view->effectColor, RgbaColor::black());
}

// Every frame blackens every view; a fixture's controllers are switched off once it is
// known, also when it joins after the first frames.
TEST_F(EffectManagerTest, EveryFrameResetsViewsAndNewFixturesControllers) {
    auto colourOf = [](const Tarnwick::Fixture::Ref& f) {
        for (const auto& c : f->getControllers())
            if (auto colour = std::dynamic_pointer_cast<Tarnwick::ColorController>(c))
                return colour->getRgb();
        return std::array<double, 3>{-1, -1, -1};
    };
    auto idle = addFixture(0);
    auto lit = addFixture(3);
    solid(1, rgb(0, 0, 90), {lit});
    frameAt(nowMs + 40);
    idle->effectColor = RgbaColor::white();
    auto late = make("RGB", rgbLibrary(), 0, 6);
    for (const auto& c : late->getControllers())
        if (auto colour = std::dynamic_pointer_cast<Tarnwick::ColorController>(c))
            colour->setRGB(255, 0, 0, false);
    ASSERT_EQ(colourOf(late)[0], 1.0);
    manager().setSdkFixture(TessaroTouchMoveView::make(), late);
    frameAt(nowMs + 40);
    EXPECT_EQ(idle->effectColor, RgbaColor::black());
    EXPECT_EQ(colourOf(late), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(rgbAt(3), (std::vector<int>{0, 0, 90}));
}

// The preview shows one frame of each effect that starts at 0, then holds.
TEST_F(EffectManagerTest, ThePreviewComputesOneFrameEvenWhilePaused) {
    auto view = addFixture(0);
    auto effect = solid(1, rgb(0, 0, 200), {view});
    manager().scheduleEffects = {effect};
    manager().scheduleLayers = {effect->tessaroLayer};
    engine->timeViewModel.playMode = PlayMode::PAUSED;
    manager().startScheduledEffects();
    EXPECT_TRUE(manager().effectPreview);
    EXPECT_FALSE(effect->paused());
    frameAt(nowMs + 40);
    EXPECT_EQ(dmx(2), 200);
    EXPECT_FALSE(manager().effectPreview);
    EXPECT_TRUE(effect->paused());
}

// The layer list can hold a layer the schedule lacks (made since the scene was scheduled): a move
// of the list moves the moved layer's own effect, so the frame plays the list's order.
TEST_F(EffectManagerTest, AMovedLayerMovesItsOwnEffect) {
    pm.createProject("P");
    for (int i = 0; i < 4; ++i) pm.createLayer(0);
    ASSERT_EQ(pm.currentLayers.size(), 4u);
    const auto list = pm.currentLayers;  // top first: D, C, B, A
    auto view = addFixture(0);
    std::vector<ColorEffect::Ref> effects;  // C, B, A: the top layer was made since
    for (int k = 1; k < 4; ++k) {
        auto values = layer(0, 4 - k, {rgb(k == 1 ? 90 : 0, k == 2 ? 90 : 0, k == 3 ? 90 : 0)});
        values->storedLayer = list[size_t(k)];
        effects.push_back(play(values, {view}));
    }
    const auto c = effects[0], b = effects[1], a = effects[2];
    manager().scheduleEffects = effects;
    manager().scheduleLayers = {c->tessaroLayer, b->tessaroLayer, a->tessaroLayer};
    manager().startScheduledEffects();
    frameAt(nowMs + 40);
    ASSERT_EQ(rgbAt(0), (std::vector<int>{90, 0, 0}));
    pm.moveLayer(0, 2);  // D below B: C, B, D, A
    EXPECT_EQ(manager().runningEffects(), (std::vector<ColorEffect::Ref>{c, b, a}));
    pm.moveLayer(0, 3);  // C to the bottom: B, D, A, C
    EXPECT_EQ(manager().runningEffects(), (std::vector<ColorEffect::Ref>{b, a, c}));
    EXPECT_EQ(manager().scheduleEffects, (std::vector<ColorEffect::Ref>{b, a, c}));
    EXPECT_EQ(b->priorityNumber, 3);
    EXPECT_EQ(c->priorityNumber, 1);
}

// Two layers of one priority (an imported project can hold them) run in an order of their own:
// a row retimed on the timeline retimes its own layer's running effect, not the one at its row.
TEST_F(EffectManagerTest, ARetimedRowRetimesItsOwnLayersEffect) {
    pm.createProject("P");
    for (int i = 0; i < 2; ++i) pm.createLayer(0);
    ASSERT_EQ(pm.currentLayers.size(), 2u);
    const auto list = pm.currentLayers;
    auto view = addFixture(0);
    std::vector<ColorEffect::Ref> effects;
    for (size_t k = 0; k < 2; ++k) {
        auto values = layer(0, 1, {rgb(90, 0, 0)});
        values->storedLayer = list[k];
        effects.push_back(play(values, {view}));
    }
    ASSERT_NE(manager().runningEffects().front(), effects[0]) << "equal priorities reorder";
    auto& timeline = engine->timelineViewModel;
    timeline.reloadTimeline();
    for (size_t row = 0; row < 2; ++row) {
        timeline.setEndTime(row, int64_t(300 + 100 * row));
        EXPECT_EQ(manager().currentEffect, effects[row]) << row;
        EXPECT_EQ(effects[row]->tessaroLayer->endTime, int64_t(300 + 100 * row)) << row;
        EXPECT_EQ(effects[1 - row]->tessaroLayer->endTime, row == 0 ? 1000 : 300) << row;
    }
}

TEST_F(EffectManagerTest, LimitsDoNothingAndAreLogged) {
    engine->currentLayer = nullptr;
    manager().createEffect(0, 1);
    EXPECT_TRUE(manager().runningEffects().empty());
    manager().removeRunningEffect(3);
    manager().setEffectColor(rgb(1, 1, 1), 5);
    manager().positionEffect(std::make_shared<ColorEffect>(*engine), 10);
    EXPECT_EQ(logs.size(), 4u);
    auto l = layer(0, 1, {});
    engine->currentLayer = l;
    engine->fixtureViewModel.editMode = true;
    auto orphan = TessaroTouchMoveView::make();
    manager().addFixtureToCurrentLayer(*orphan);
    EXPECT_EQ(logs.size(), 6u) << "no library fixture, no stored fixture";
}

TEST_F(EffectManagerTest, StopAndRemoveTakeEffectsOutOfTheFrame) {
    auto view = addFixture(0);
    auto a = solid(1, rgb(1, 1, 1), {view});
    auto b = solid(2, rgb(2, 2, 2), {view});
    manager().scheduleEffects = {b, a};
    manager().scheduleLayers = {b->tessaroLayer, a->tessaroLayer};
    manager().removeRunningEffect(0);
    EXPECT_FALSE(engine->isRegistered(b.get()));
    EXPECT_EQ(manager().runningEffects(), std::vector<ColorEffect::Ref>{a});
    manager().stopEffects();
    EXPECT_FALSE(engine->isRegistered(a.get()));
    EXPECT_TRUE(manager().runningEffects().empty());
    EXPECT_EQ(engine->timeViewModel.playMode, PlayMode::STOPPED);
}

// What the device receives is what the canvas shows: a fixture no running effect writes goes
// out dark, and when the last effect goes (a deleted layer, a wizard preview withdrawn, every
// effect stopped) the universes and the views go dark at once, with no frame to follow.
TEST_F(EffectManagerTest, OutputsGoDarkWhereNoEffectWrites) {
    auto lit = addFixture(0), unlit = addFixture(3);
    engine->dmxBuffers.buffer(0)->setValue(3, 77);  // a stale frame of an earlier scene
    // No fixture is patched there: the first channel past the fixtures, one between, the last.
    for (int64_t channel : {6, 40, 511}) engine->dmxBuffers.buffer(0)->setValue(channel, 90);
    unlit->effectColor = RgbaColor::white();
    int stored = 0;  // the stored layer the values were read from
    auto l = layer(0, 1, {rgb(255, 0, 0)});
    l->storedLayer = &stored;
    auto effect = play(l, {lit});
    manager().scheduleEffects = {effect};
    manager().scheduleLayers = {l};
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgbAt(3), (std::vector<int>{0, 0, 0}));
    for (int64_t channel : {6, 40, 511}) EXPECT_EQ(dmx(channel), 0) << channel;
    EXPECT_EQ(unlit->effectColor, RgbaColor::black());

    manager().dropStoredLayer(&stored);
    EXPECT_FALSE(engine->isRegistered(effect.get()));
    EXPECT_TRUE(manager().scheduleEffects.empty());
    EXPECT_TRUE(manager().runningEffects().empty());
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(lit->effectColor, RgbaColor::black());

    // A fixture re-patched to the second universe leaves nothing lit where it was.
    auto moved = play(layer(0, 1, {rgb(0, 255, 0)}), {lit});
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 255, 0}));
    fixtures[0]->setUniverse(1);
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgbAt(0, 1), (std::vector<int>{0, 255, 0}));
    manager().stopEffects();
    fixtures[0]->setUniverse(0);

    // Stopped while paused (no frame runs after): dark too.
    auto again = play(layer(0, 1, {rgb(0, 0, 255)}), {lit});
    frameAt(nowMs + 40);
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 255}));
    again->setPaused(true);
    manager().stopEffects();
    EXPECT_EQ(rgbAt(0), (std::vector<int>{0, 0, 0}));
}

// The frame that last wrote a view is kept in a count that comes round: a view left unwritten
// goes dark in every frame after, those where the count comes back to the frame that last wrote
// it among them, while the view still written keeps its colour.
TEST_F(EffectManagerTest, AViewLeftUnwrittenGoesDarkInEveryFrameAfter) {
    auto lit = addFixture(0), left = addFixture(3);
    auto effect = solid(1, rgb(255, 0, 0), {lit, left});
    for (int k = 0; k < 300; ++k) frameAt(nowMs + 40);
    ASSERT_EQ(rgbAt(3), (std::vector<int>{255, 0, 0}));
    effect->removeFixtureView(left);
    effect->removeFixture(fixtures[1]);
    for (int k = 0; k < 600; ++k) {
        left->effectColor = RgbaColor::white();
        engine->dmxBuffers.buffer(0)->setValue(3, 90);
        frameAt(nowMs + 40);
        ASSERT_EQ(left->effectColor, RgbaColor::black()) << "frame " << k;
        ASSERT_EQ(dmx(3), 0) << "frame " << k;
        ASSERT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0})) << "frame " << k;
    }
}

TEST_F(EffectManagerTest, RegisteringTwiceKeepsOneEntryAndRestartsThePeriod) {
    auto effect = std::make_shared<ColorEffect>(*engine);
    effect->registerEffect();
    nowMs += 500;
    effect->registerEffect();
    EXPECT_EQ(engine->registeredCount(), 1u);
    EXPECT_EQ(effect->mSignal->mStartEffectTime, nowMs);
    effect->unregisterEffect();
    effect->unregisterEffect();
    EXPECT_EQ(engine->registeredCount(), 0u);
}

// Editing: a layer's stored fixtures select their views and fill the new effect.
TEST_F(EffectManagerTest, LoadingALayerSelectsItsViewsAndFillsTheEffect) {
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int64_t a : {0, 3, 6, 9}) on.push_back(addFixture(a));
    int callbacks = 0;
    for (auto& view : on)
        view->updateEffectFixtureSelection = [&](TessaroTouchMoveView& v) {
            ++callbacks;
            if (v.tessaroSelectedMode == TessaroSelectedMode::Unselected)
                manager().removeFixtureFromCurrentLayer(v);
            else
                manager().addFixtureToCurrentLayer(v);
        };
    auto l = layer(0, 4, {rgb(1, 2, 3)});
    const auto& entries = engine->fixtureModel.fixturesDictionary;
    l->fixtures = {entries[2].storedFixture, entries[0].storedFixture, entries[2].storedFixture};
    engine->currentLayer = l;
    manager().editLayerEffect(0, 4);
    auto effect = manager().currentEffect;
    EXPECT_EQ(effect->tessaroFixtureViews, (std::vector<TessaroTouchMoveView::Ref>{on[2], on[0]}));
    EXPECT_EQ(effect->mFixtures, (std::vector<Tarnwick::Fixture::Ref>{fixtures[2], fixtures[0]}));
    EXPECT_EQ(callbacks, 2) << "unselected views report nothing";
    EXPECT_EQ(on[1]->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    EXPECT_FALSE(engine->fixtureViewModel.editMode);
    EXPECT_EQ(manager().scheduleEffects, std::vector<ColorEffect::Ref>{effect});

    manager().addFixtureToCurrentLayer(*on[1]);
    EXPECT_EQ(effect->mFixtures.size(), 2u) << "outside edit mode nothing changes";
    engine->fixtureViewModel.editMode = true;
    manager().removeFixtureFromCurrentLayer(*on[0]);
    EXPECT_EQ(effect->tessaroFixtureViews, std::vector<TessaroTouchMoveView::Ref>{on[2]});
    EXPECT_EQ(std::count(l->fixtures.begin(), l->fixtures.end(), entries[0].storedFixture), 0);
}

// A layer over many fixtures, its list naming some twice and one the canvas does not show,
// opens on its views in its list's order, each once with its fixture, the others unselected.
TEST_F(EffectManagerTest, ALargeLayerOpensOnItsViewsInItsOrderEachOnce) {
    constexpr size_t kViews = 1500;
    for (size_t a = 0; a < kViews; ++a) addFixture(int64_t(a % 170) * 3, int64_t(a / 170));
    const auto& entries = engine->fixtureModel.fixturesDictionary;
    auto l = layer(0, 4, {rgb(1, 2, 3)});
    std::vector<TessaroTouchMoveView::Ref> expected;
    std::vector<Tarnwick::Fixture::Ref> expectedFixtures;
    for (size_t k = 0; k < kViews; k += 2) {
        const size_t i = (k * 7) % kViews;  // out of the canvas's order
        l->fixtures.push_back(entries[i].storedFixture);
        if (k % 10 == 0) l->fixtures.push_back(entries[i].storedFixture);
        expected.push_back(views[i]);
        expectedFixtures.push_back(fixtures[i]);
    }
    l->fixtures.push_back(std::make_shared<int>(0));
    for (const auto& view : views) {
        view->tessaroSelectedMode = TessaroSelectedMode::Selected;
        view->updateEffectFixtureSelection = [&](TessaroTouchMoveView& v) {
            manager().addFixtureToCurrentLayer(v);
        };
    }
    engine->currentLayer = l;
    manager().editLayerEffect(0, 4);
    auto effect = manager().currentEffect;
    EXPECT_EQ(effect->tessaroFixtureViews, expected);
    EXPECT_EQ(effect->mFixtures, expectedFixtures);
    size_t selected = 0;
    for (const auto& view : views)
        selected += view->tessaroSelectedMode == TessaroSelectedMode::Selected;
    EXPECT_EQ(selected, expected.size());
    for (const auto& view : expected)
        EXPECT_EQ(view->tessaroSelectedMode, TessaroSelectedMode::Selected);
}

TEST_F(EffectManagerTest, EditorValuesAndStyles) {
    auto l = layer(1, 1, {rgb(1, 0, 0)});
    engine->currentLayer = l;
    manager().createEffect(1, 1);
    auto& m = manager();
    EXPECT_EQ(m.currentEffectParameterValue(EffectParameterName::Speed),
              m.currentEffectParameterValue(EffectParameterName::Duration));
    EXPECT_EQ(m.currentEffectParameterValue(EffectParameterName::Time), 0);
    m.currentEffect->mSignal->mDuration = std::nanf("");
    EXPECT_EQ(m.currentEffectParameterValue(EffectParameterName::Speed), 0);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Fade), 0);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Bounce), 2);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Pattern), 1);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Direction), 3);
    m.createEffect(0, 2);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Fade), 2);
    EXPECT_EQ(m.currentEffectParameterValue(EffectParameterName::Size), -1);
    // The sweep's direction is a slider, the knight rider's feather a switch.
    m.createEffect(5, 3);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Direction), 0);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Feather), 0);
    m.createEffect(8, 4);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Direction), 3);
    EXPECT_EQ(m.parameterStyle(EffectParameterName::Feather), 2);
}

TEST_F(EffectManagerTest, PlayWriteAreaLists) {
    auto f = make("RGB", rgbLibrary());
    auto g = make("RGB", rgbLibrary());
    auto first = std::make_shared<int>(0);
    auto area = std::make_shared<int>(1);
    manager().firstCurrentArea = first;
    manager().areaPlayWriteFixtures[first] = {f, g};
    manager().addFixturesToPlayWriteArea(first, {f});
    manager().removeFixturesFromPlayWriteArea(first, {f});
    EXPECT_EQ(manager().areaPlayWriteFixtures[first].size(), 2u) << "the first area lists all";
    manager().addFixturesToPlayWriteArea(area, {f, f});
    manager().removeFixturesFromPlayWriteArea(area, {g});
    EXPECT_EQ(manager().areaPlayWriteFixtures[area].size(), 2u);
    manager().addPlayWriteArea(area);
    manager().addPlayWriteArea(area);
    manager().removePlayWriteArea(area);
    // Listed twice: each selection adds two entries, each deselection takes two.
    EXPECT_EQ(manager().fixtureAreasCopy(f).size(), 2u);
    manager().removePlayWriteArea(std::make_shared<int>(5));
    EXPECT_EQ(manager().fixtureAreasCopy(f).size(), 2u);
}

// The store's first area lists every fixture: one moved out of it or into it stays listed once,
// so playing a scene of another area and then one of the first gives the fixture to the first.
TEST_F(EffectManagerTest, TheFirstAreaOfTheStoreKeepsItsListAsFixturesMove) {
    pm.createProject("Hall");
    pm.addArea("Stage", 1);
    pm.reloadCurrentAreas();
    ASSERT_EQ(pm.currentAreas.size(), 2u);
    auto areaOf = [this](size_t i) {
        return EffectArea(EffectArea(), static_cast<const void*>(pm.currentAreas[i]));
    };
    const auto first = areaOf(0), stage = areaOf(1);
    auto f = make("RGB", rgbLibrary());
    auto g = make("RGB", rgbLibrary());
    manager().areaPlayWriteFixtures[first] = {f, g};
    manager().removeFixturesFromPlayWriteArea(first, {f});
    manager().addFixturesToPlayWriteArea(stage, {f});
    EXPECT_EQ(manager().areaPlayWriteFixtures[first].size(), 2u);
    manager().addPlayWriteArea(stage);
    manager().addPlayWriteArea(first);
    EXPECT_EQ(manager().fixtureAreasCopy(f), (std::vector<EffectArea>{stage, first}));
    manager().removeFixturesFromPlayWriteArea(stage, {f});
    manager().addFixturesToPlayWriteArea(first, {f});
    EXPECT_EQ(manager().areaPlayWriteFixtures[first].size(), 2u);
    EXPECT_EQ(manager().fixtureAreasCopy(f), std::vector<EffectArea>{first});
}

// Areas played and stopped, fixtures attached and detached, as projects open and close: what
// the lists keep of a fixture goes with it.
TEST_F(EffectManagerTest, PlayWriteCyclesKeepNoDetachedFixture) {
    auto first = std::make_shared<int>(0);
    manager().firstCurrentArea = first;
    std::vector<std::weak_ptr<Tarnwick::Fixture>> gone;
    for (int cycle = 0; cycle < 200; ++cycle) {
        auto area = std::make_shared<int>(cycle + 1);
        auto f = make("RGB", rgbLibrary());
        manager().addFixturesToPlayWriteArea(area, {f});
        manager().addPlayWriteArea(area);
        // Half the views are detached while their area plays, half after it stopped.
        if (cycle % 2) manager().removePlayWriteArea(area);
        manager().removeFixturesFromPlayWriteArea(area, {f});
        EXPECT_TRUE(manager().fixtureAreasCopy(f).empty()) << "cycle " << cycle;
        if (cycle % 2 == 0) manager().removePlayWriteArea(area);
        gone.push_back(f);
    }
    // The framework's own list goes as the app switches screens.
    Tarnwick::Fixture::deleteAll();
    for (const auto& fixture : gone) EXPECT_TRUE(fixture.expired());
    EXPECT_TRUE(manager().areaPlayWriteFixtures.empty());
}

// Many fixtures taken out of a playing area at once, as a delete takes them: each loses its
// first listings, one a time asked, and leaves the area's play only with its last listing.
TEST_F(EffectManagerTest, FixturesTakenOutTogetherLeaveTheAreaByTheirListings) {
    auto area = std::make_shared<int>(1);
    auto once = make("RGB", rgbLibrary()), twice = make("RGB", rgbLibrary()),
         kept = make("RGB", rgbLibrary()), never = make("RGB", rgbLibrary());
    manager().addFixturesToPlayWriteArea(area, {twice, once, kept, twice});
    manager().addPlayWriteArea(area);
    // `twice` asked once keeps its second listing; `never` was not listed.
    manager().removeFixturesFromPlayWriteArea(area, {once, twice, never, once});
    EXPECT_EQ(manager().areaPlayWriteFixtures[area],
              (std::vector<EffectManager::FixtureRef>{kept, twice}));
    EXPECT_TRUE(manager().fixtureAreasCopy(once).empty());
    EXPECT_FALSE(manager().fixtureAreasCopy(twice).empty());
    EXPECT_EQ(manager().fixtureAreasCopy(kept), std::vector<EffectArea>{area});
    manager().removeFixturesFromPlayWriteArea(area, {twice, kept});
    EXPECT_TRUE(manager().fixtureAreasCopy(twice).empty());
    EXPECT_TRUE(manager().fixtureAreasCopy(kept).empty());
    EXPECT_FALSE(manager().areaPlayWriteFixtures.contains(area));
}

// A fixture moved out of a playing area is no longer driven by it, and after that area
// stopped by no area at all.
TEST_F(EffectManagerTest, FixtureMovedOutOfAPlayingAreaLeavesIt) {
    auto f = make("RGB", rgbLibrary());
    auto from = std::make_shared<int>(1);
    auto to = std::make_shared<int>(2);
    manager().addFixturesToPlayWriteArea(from, {f});
    manager().addPlayWriteArea(from);
    ASSERT_EQ(manager().fixtureAreasCopy(f), std::vector<EffectArea>{from});
    manager().removeFixturesFromPlayWriteArea(from, {f});
    manager().addFixturesToPlayWriteArea(to, {f});
    EXPECT_TRUE(manager().fixtureAreasCopy(f).empty());
    manager().removePlayWriteArea(from);
    manager().addPlayWriteArea(to);
    EXPECT_EQ(manager().fixtureAreasCopy(f), std::vector<EffectArea>{to});
    manager().removePlayWriteArea(to);
    EXPECT_TRUE(manager().fixtureAreasCopy(f).empty());
}

// A fixture deleted from the canvas while a layer plays over it leaves the layer's effect:
// the effect kept writing its channels, so the device went on lighting a fixture gone.
TEST_F(EffectManagerTest, ADeletedFixtureGoesDarkWhileItsLayerPlays) {
    auto kept = addFixture(0), deleted = addFixture(3);
    auto effect = solid(1, rgb(255, 0, 0), {kept, deleted});
    manager().scheduleEffects = {effect};
    frameAt(nowMs + 40);
    ASSERT_EQ(rgbAt(3), (std::vector<int>{255, 0, 0}));
    engine->fixtureModel.removeView(deleted.get());
    manager().removeSdkFixture(deleted.get());
    for (int k = 0; k < 3; ++k) {
        frameAt(nowMs + 40);
        EXPECT_EQ(rgbAt(3), (std::vector<int>{0, 0, 0})) << "frame " << k;
        EXPECT_EQ(rgbAt(0), (std::vector<int>{255, 0, 0})) << "frame " << k;
    }
    ASSERT_EQ(effect->tessaroFixtureViews.size(), 1u);
    EXPECT_EQ(effect->tessaroFixtureViews[0], kept);
    ASSERT_EQ(effect->mFixtures.size(), 1u);
    EXPECT_EQ(effect->mFixtures[0], fixtures[0]);
}

}  // namespace
}  // namespace PlendraTest
