#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include "../Effects/EffectTestSupport.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "PickedDevice.h"
#include "Platform/DispatchQueue.h"
#include "ProgressTap.h"

using namespace Plendra;

namespace {

// The generator over the fixture's engine; the fixture answers for the play and write model.
class Generation : public PlendraTest::EffectTest, public NSADataCreator::ShowSource {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        red = addFixture(0);
        blue = addFixture(3);
        // As the canvas does: a selected view joins the current layer's effect.
        for (const auto& view : {red, blue})
            view->updateEffectFixtureSelection = [this](TessaroTouchMoveView& v) {
                manager().addFixtureToCurrentLayer(v);
            };
        creator = std::make_unique<NSADataCreator>(*engine, writer, main);
        creator->logSink = [](const std::string&) {};
        writer.logSink = [](const std::string&) {};
        creator->switchTimers = [this](bool on) { timers.push_back(on); };
        source.reset(new Attached{creator->attach(*this)});
        creator->showData.currentTotalShowChannels = 8;
    }
    void TearDown() override {
        writer.waitForWrite();
        source.reset();
        creator.reset();
        EffectTest::TearDown();
    }
    // The marked layers of the scene, or what `onSelect` answers.
    std::vector<std::shared_ptr<EffectLayerValues>> select(int64_t area, int64_t scene) override {
        if (onSelect) return onSelect();
        std::lock_guard<std::mutex> lock(mutex);
        selected.emplace_back(area, scene);
        return layers[{area, scene}];
    }
    void release(int64_t area, int64_t scene) override {
        std::lock_guard<std::mutex> lock(mutex);
        released.emplace_back(area, scene);
    }
    SceneSettings settings(int64_t, int64_t) override { return {}; }
    void writeResult(const std::string& t, const std::string& m) override {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(t + ": " + m);
    }
    void askEraseFirst(const std::string&, const std::string&) override {}
    void generationEnded() override {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    }

    // A layer lighting one fixture for the whole scene.
    std::shared_ptr<EffectLayerValues> lit(const TessaroTouchMoveView::Ref& view, ColorMix colour,
                                           int64_t lengthMs, int position) {
        auto l = layer(0, position, {colour});
        l->endTime = lengthMs / 10;
        for (const auto& entry : engine->fixtureModel.fixturesDictionary)
            if (entry.view == view) l->fixtures.push_back(entry.storedFixture);
        return l;
    }
    void mark(int64_t area, int64_t scene, int64_t lengthMs,
              std::vector<std::shared_ptr<EffectLayerValues>> sceneLayers) {
        creator->showData.addShowScene(
            area, scene, "Area", std::string("S").append(std::to_string(scene)), double(lengthMs));
        layers[{area, scene}] = std::move(sceneLayers);
    }
    bool run() {
        areas = creator->showData.showAreas;
        std::sort(areas.begin(), areas.end(),
                  [](const auto& a, const auto& b) { return a->areaIndex < b->areaIndex; });
        bool started = false;
        main->sync([&] { started = creator->startGeneration(); });
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return ended; }) && started;
    }

    TessaroTouchMoveView::Ref red, blue;
    std::shared_ptr<Platform::DispatchQueue> main =
        Platform::DispatchQueue::makeSerial("test-main");
    PlayWriteTest::PickedDevice none;
    QorStandAloneManager writer{none};
    std::unique_ptr<NSADataCreator> creator;
    struct Attached {
        ListenerSlot<NSADataCreator::ShowSource>::Registration link;
    };
    std::unique_ptr<Attached> source;
    std::function<std::vector<std::shared_ptr<EffectLayerValues>>()> onSelect;
    std::map<std::pair<int64_t, int64_t>, std::vector<std::shared_ptr<EffectLayerValues>>> layers;
    std::vector<NSAArea::Ref> areas;
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::vector<bool> timers;
    std::vector<std::string> alerts;
    std::vector<int64_t> progress;
    PlayWriteTest::ProgressTap progressTap{writer, [this](int64_t p) {
                                               std::lock_guard<std::mutex> lock(mutex);
                                               progress.push_back(p);
                                           }};
    std::vector<std::pair<int64_t, int64_t>> selected, released;
};

TEST_F(Generation, Concurrency_EveryScenePlaysFromZeroIntoOneStepPer40Ms) {
    // Marked out of order; generated by area, then scene.
    mark(1, 0, 40, {lit(blue, PlendraTest::rgb(0, 0, 255), 40, 1)});
    mark(0, 1, 1000, {lit(blue, PlendraTest::rgb(0, 0, 255), 1000, 2)});
    mark(0, 0, 450, {lit(red, PlendraTest::rgb(255, 0, 0), 450, 1)});
    ASSERT_TRUE(run());
    EXPECT_EQ(selected, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(released, selected);
    ASSERT_EQ(areas.size(), 2u);
    const auto& first = areas[0]->scenes;
    ASSERT_EQ(first.size(), 2u);
    // ⌈450 / 40⌉, ⌈1000 / 40⌉, ⌈40 / 40⌉: the later scene starts at 0 like the first.
    EXPECT_EQ(first[0]->generatedSceneData.size(), 12u);
    EXPECT_EQ(first[1]->generatedSceneData.size(), 25u);
    EXPECT_EQ(areas[1]->scenes[0]->generatedSceneData.size(), 1u);
    for (const auto& step : first[0]->generatedSceneData)
        EXPECT_EQ(step, (NSAScene::Step{255, 0, 0, 0, 0, 0, 0, 0}));
    for (const auto& step : first[1]->generatedSceneData)
        EXPECT_EQ(step, (NSAScene::Step{0, 0, 0, 0, 0, 255, 0, 0}));
    // The clock as the last scene, of 40 ms, left it: one step at 0, its end reached at 40;
    // each step worth 25 points over the 1490 ms of all three.
    const NSATimer& clock = creator->nsaTimer();
    EXPECT_EQ(clock.timeStep, 40);
    EXPECT_EQ(clock.stepCounter, 1);
    EXPECT_EQ(clock.currentTime, 40);
    EXPECT_DOUBLE_EQ(clock.progressIncrement, 25 / (1490.0 / 40));
    // Live output stopped, then back; no device, so the write failed and said so.
    EXPECT_EQ(timers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(creator->generatingNSAData());
    EXPECT_FALSE(engine->showData.generatingNSAData);
    EXPECT_EQ(alerts, std::vector<std::string>{"Warning: Writing show has failed"});
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(*std::find_if(progress.rbegin(), progress.rend(), [](int64_t p) { return p < 100; }),
              24);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(creator->showData.showAreas.empty());
}

// A scene's closing tick adds a step's share beyond its time: with short scenes the ticks and
// the building would pass the half, the popover's 99 among them, before anything is written.
TEST_F(Generation, ShortScenesFillNoMoreThanTheFirstHalfBeforeTheWrite) {
    for (int64_t scene = 0; scene < 3; ++scene)
        mark(0, scene, 50, {lit(red, PlendraTest::rgb(255, 0, 0), 50, 1)});
    ASSERT_TRUE(run());
    ASSERT_EQ(areas.size(), 1u);
    for (const auto& scene : areas[0]->scenes) EXPECT_EQ(scene->generatedSceneData.size(), 2u);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // No device: the attempt ends at 100 right after the building.
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(progress[progress.size() - 2], 50);
}

// Playing while show data is generated starts no playback timer, which would move
// the effects under the generator; afterwards it starts again.
TEST_F(Generation, ThePlaybackClockStartsNoTimerWhileGenerating) {
    auto& clock = engine->timeViewModel;
    clock.timerQueue = main;
    bool ranDuringGeneration = true;
    onSelect = [&] {
        clock.playMode = PlayMode::PLAYING;
        clock.applyPlayMode();
        ranDuringGeneration = clock.isTimerRunning();
        return std::vector<std::shared_ptr<EffectLayerValues>>{};
    };
    mark(0, 0, 40, {});
    ASSERT_TRUE(run());
    EXPECT_FALSE(ranDuringGeneration);
    main->sync([&] {
        clock.startTimer(false);
        EXPECT_TRUE(clock.isTimerRunning());
        clock.invalidateTimer();
    });
}

// While a show is generated the effects read its clock, which starts where the live one
// stood; a live tick meanwhile computes no frame on it. Afterwards the live clock again.
TEST_F(Generation, TheEffectsFollowTheGenerationClockAndNoLiveTickComputesOnIt) {
    nowMs = 500000;
    double during = 0, stampedByLiveTick = -1;
    onSelect = [&] {
        nowMs = 900000;  // the live clock moves on
        during = engine->now();
        play(layer(0, 1, {PlendraTest::rgb(255, 0, 0)}), {red});
        const double stamped = engine->effectClock();
        engine->run();
        stampedByLiveTick = engine->effectClock() - stamped;
        manager().stopEffects();
        return std::vector<std::shared_ptr<EffectLayerValues>>{};
    };
    mark(0, 0, 40, {});
    ASSERT_TRUE(run());
    EXPECT_EQ(during, 500000);
    EXPECT_EQ(stampedByLiveTick, 0);
    EXPECT_EQ(engine->now(), 900000);
    EXPECT_EQ(engine->liveNow(), 900000);
}

TEST_F(Generation, AScenesLayersWithoutFixturesLoadAtOnceAndOnesThatNeverLoadFailInTime) {
    auto empty = layer(0, 1, {PlendraTest::rgb(9, 9, 9)});
    empty->endTime = 8;
    mark(0, 0, 80, {empty});
    ASSERT_TRUE(run());
    EXPECT_EQ(areas[0]->scenes[0]->generatedSceneData.size(), 2u);

    ended = false;
    alerts.clear();
    creator->loadTimeout = std::chrono::milliseconds(100);
    manager().loadLayerEffect = [](const auto&) {};  // the effect never appears
    mark(0, 0, 400, {lit(red, PlendraTest::rgb(255, 0, 0), 400, 1)});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The alert names the scene: the designer can find the one that holds the write up.
    EXPECT_EQ(alerts, std::vector<std::string>{"Warning: Writing show has failed\nThe scene \"S0\" "
                                               "could not be prepared: its effects did not load "
                                               "in time"});
    EXPECT_FALSE(creator->generatingNSAData());

    // Nothing marked: refused at once.
    ended = false;
    alerts.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Warning: Writing show has failed\nNo scene is marked to be written"});
}

}  // namespace
