#include "Playback/TimeViewModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "ClockEffectsLog.h"
#include "Playback/PlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Plendra/Timeline/HeldQueue.h"

namespace {

using namespace Plendra;

using TimelineTest::HeldQueue;

class ClockTest : public ::testing::Test, ClockDisplay {
protected:
    void SetUp() override {
        clock.wallClock = [this] { return now; };
        clock.timerQueue = std::make_shared<HeldQueue>();
    }
    void updatePlayPauseImage() override { ++imageCalls; }
    void updatePlayTime() override {}
    void play(PlayMode mode) {
        clock.playMode = mode;
        clock.applyPlayMode();
    }

    double now = 1000;  // seconds
    int imageCalls = 0;
    PlaybackTest::ClockEffectsLog effects;
    StoreTest::TempStore store;
    TimeViewModel clock{effects, store.manager};
    ListenerSlot<ClockDisplay>::Registration displayLink{
        clock.attach(static_cast<ClockDisplay&>(*this))};
};

// A clock set back or forward an hour while a scene plays would move the position by as
// much, an hour of dark frames or a jump past the scene's end: the clock counts the
// monotonic time, which setting the date leaves alone.
TEST(PlaybackClockSource, CountsTheMonotonicTime) {
    PlaybackTest::ClockEffectsLog effects;
    StoreTest::TempStore store;
    TimeViewModel clock{effects, store.manager};
    using namespace std::chrono;
    const double before = duration<double>(steady_clock::now().time_since_epoch()).count();
    const double read = clock.wallClock();
    const double after = duration<double>(steady_clock::now().time_since_epoch()).count();
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
}

TEST(PlayModeRaw, ValuesOutsideTheModesGiveNone) {
    EXPECT_EQ(playModeFromRaw(0), PlayMode::PLAYING);
    EXPECT_EQ(playModeFromRaw(3), PlayMode::MOVING);
    EXPECT_FALSE(playModeFromRaw(-1));
    EXPECT_FALSE(playModeFromRaw(4));
}

TEST_F(ClockTest, TextsOfPositionsAndTotals) {
    struct Case {
        double elapsed;
        const char* part1;
        const char* part2;
    };
    for (const Case& c : {Case{6527.9, "00:01:05", ".27"}, Case{7, "00:00:00", ".07"},
                          Case{360000, "01:00:00", ".00"}, Case{NAN, "00:00:00", ".00"},
                          Case{-50, "00:00:00", ".00"}}) {
        clock.timeElapsed = c.elapsed;
        clock.updateTimeParts();
        EXPECT_EQ(clock.timePart1, c.part1) << c.elapsed;
        EXPECT_EQ(clock.timePart2, c.part2) << c.elapsed;
    }
    clock.updateTotalTimeParts();
    EXPECT_EQ(clock.timePart3, "/ 00:00:00.00");
}

TEST_F(ClockTest, EntryActionsOfEachMode) {
    play(PlayMode::PLAYING);
    EXPECT_EQ(clock.playPauseImageName, "stop");
    EXPECT_EQ(clock.previousPlayMode, PlayMode::PLAYING);
    EXPECT_TRUE(clock.isTimerRunning());

    clock.timeElapsed = 420;
    play(PlayMode::PAUSED);
    EXPECT_EQ(clock.playPauseImageName, "play");
    EXPECT_EQ(clock.pausedTime, 420);
    EXPECT_FALSE(clock.isTimerRunning());

    // Moving touches nothing, not even the mode to return to, and tells nobody.
    const int calls = imageCalls;
    play(PlayMode::MOVING);
    EXPECT_EQ(clock.previousPlayMode, PlayMode::PAUSED);
    EXPECT_EQ(clock.timeElapsed, 420);
    EXPECT_EQ(imageCalls, calls);

    play(PlayMode::STOPPED);
    EXPECT_EQ(clock.previousPlayMode, PlayMode::PAUSED);
    EXPECT_EQ(clock.timeElapsed, 0);
    EXPECT_EQ(clock.timePart1, "00:00:00");
    EXPECT_EQ(clock.timePart2, ".00");
    EXPECT_FALSE(clock.isTimerRunning());
}

TEST_F(ClockTest, PositionComesFromTheWallClockAndResumesFromThePause) {
    clock.timeElapsed = 1;
    play(PlayMode::STOPPED);
    play(PlayMode::PLAYING);
    now += 2.5;
    // A scene without layers ends at once: keep the end check out of the way.
    clock.playMode = PlayMode::MOVING;
    clock.updateTime();
    EXPECT_NEAR(clock.timeElapsed, 250, 1e-6);

    play(PlayMode::PAUSED);
    now += 100;  // time spent paused is not counted
    clock.startUpdateTimer(true);
    clock.playMode = PlayMode::MOVING;
    now += 1;
    clock.updateTime();
    EXPECT_NEAR(clock.timeElapsed, 350, 1e-6);
}

TEST_F(ClockTest, AStartReplacesTheRunningTimer) {
    clock.startUpdateTimer(false);
    clock.startUpdateTimer(false);
    EXPECT_TRUE(clock.isTimerRunning());
    play(PlayMode::PAUSED);
    EXPECT_FALSE(clock.isTimerRunning());
}

// Played scenes made on the clock are the ones it loops while they live, the newest of several:
// a newer one gone hands back to the one before it, and a gone one is looped no more.
TEST_F(ClockTest, TheNewestLivingPlayedScenesAreLooped) {
    struct Played : PlayedScenes {
        explicit Played(TimeViewModel& clock) : PlayedScenes(clock) {
            selectedScenes.push_back(std::make_shared<SelectedScene>());
        }
        std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t, int64_t,
                                                                    bool) override {
            return {};
        }
        void deselectScene(int64_t, int64_t) override {}
    };
    clock.playMode = PlayMode::PLAYING;
    auto older = std::make_unique<Played>(clock);
    {
        Played preview(clock);
        preview.selectedScenes.clear();
    }
    clock.loopSelectedScenes();
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"restart at zero"}));
    effects.calls.clear();
    {
        Played newer(clock);
        older.reset();
        clock.loopSelectedScenes();
        // The newer one's scene, without layers, restarts the effects starting at zero.
        EXPECT_EQ(effects.calls, (std::vector<std::string>{"restart at zero"}));
    }
    effects.calls.clear();
    clock.loopSelectedScenes();
    EXPECT_TRUE(effects.calls.empty());
}

// A tick that sees a scene's end late loops it from where the clock passed the end: its effects
// start again one pass after they started, so the replay keeps the written scene's steps.
TEST_F(ClockTest, ALateTickLoopsASceneFromItsEnd) {
    struct Played : PlayedScenes {
        explicit Played(TimeViewModel& clock) : PlayedScenes(clock) {
            auto scene = std::make_shared<SelectedScene>();
            scene->endTime = 500;
            scene->layers.push_back(layer);
            layer->endTime = 500;
            selectedScenes.push_back(scene);
        }
        std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t, int64_t,
                                                                    bool) override {
            return {};
        }
        void deselectScene(int64_t, int64_t) override {}
        std::shared_ptr<EffectLayerValues> layer = std::make_shared<EffectLayerValues>();
    } played(clock);
    clock.playMode = PlayMode::PLAYING;
    for (const double elapsed : {530.0, 1000.0}) {
        effects.calls.clear();
        clock.timeElapsed = elapsed;
        clock.loopSelectedScenes();
        EXPECT_EQ(effects.calls, (std::vector<std::string>{"restart layers"})) << elapsed;
        EXPECT_EQ(effects.restartLoopMs, 5000) << elapsed;
    }
    EXPECT_EQ(played.layer->startTime, 1000);
    EXPECT_EQ(played.layer->endTime, 1500);
    EXPECT_EQ(played.selectedScenes[0]->startTime, 1000);
}

TEST_F(ClockTest, NoTimerWhileShowDataIsGenerated) {
    clock.generatingShowData = true;
    clock.timeElapsed = 77;
    clock.pausedTime = 77;
    play(PlayMode::PLAYING);
    EXPECT_EQ(clock.playPauseImageName, "stop");
    EXPECT_FALSE(clock.isTimerRunning());
    EXPECT_EQ(clock.timeElapsed, 77);
}

TEST_F(ClockTest, ASceneWithoutLayersRewindsOnEveryTick) {
    play(PlayMode::PLAYING);
    now += 3;
    clock.updateTime();
    EXPECT_EQ(clock.timeElapsed, 0);
    EXPECT_EQ(clock.playMode, PlayMode::PLAYING);
    EXPECT_TRUE(clock.isTimerRunning());
    // The effects are sought where the clock is, then rewound with it and restarted.
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"seek", "scene position", "restart at zero",
                                                       "scene position", "advance",
                                                       "restart at zero", "position"}));
    EXPECT_EQ(effects.scenePosition, 0);

    // The play and write screen's scenes loop on their own: the clock runs on past its end.
    effects.calls.clear();
    effects.playAndWrite = true;
    now += 3;
    clock.updateTime();
    EXPECT_NEAR(clock.timeElapsed, 300, 1e-6);
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"seek", "scene position"}));
}

TEST_F(ClockTest, RewindWhilePausedStaysPausedWithThePlayImage) {
    play(PlayMode::PLAYING);
    clock.timeElapsed = 900;
    play(PlayMode::PAUSED);
    clock.stopPlayback();
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    EXPECT_EQ(clock.timeElapsed, 0);
    EXPECT_EQ(clock.playPauseImageName, "play");
    EXPECT_FALSE(clock.isTimerRunning());
}

TEST_F(ClockTest, AMoveHoldsTheModeToReturnTo) {
    struct Head : TimeViewModel::PlayHead {
        int moves = 0;
        void updateHeadTimeView() override { ++moves; }
    } head;
    auto link = clock.attach(head);
    play(PlayMode::STOPPED);
    clock.moveToTime(1234);
    EXPECT_EQ(clock.playMode, PlayMode::MOVING);
    EXPECT_EQ(clock.timeElapsed, 1234);
    EXPECT_EQ(clock.timePart1, "00:00:12");
    EXPECT_GT(head.moves, 0);

    // The drag ends: a drag from stopped ends paused at the new place.
    clock.playMode = clock.previousPlayMode;
    clock.applyPlayMode();
    EXPECT_EQ(clock.playMode, PlayMode::PAUSED);
    EXPECT_EQ(clock.timeElapsed, 1234);

    clock.moveToTime(NAN);
    EXPECT_EQ(clock.timeElapsed, 1234);
}

}  // namespace
