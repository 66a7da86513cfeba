#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Ground/ClockText.h"
#include "Plendra/Shell/PlayedShow.h"
#include "Plendra/Timeline/HeldQueue.h"
#include "Selection/SceneSelectionViewModel.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// The design screen's scene played on the test's clock: one RGB fixture, layers of one colour
// each over it, the frames the link would send read after each 40 ms tick.
class DesignScreenPlayback : public PlayedShow {
protected:
    void SetUp() override {
        PlayedShow::SetUp();
        fixtures = addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 1);
        ASSERT_EQ(fixtures.size(), 1u);
        main->sync([&] { address = size_t(fixtures[0]->address()); });
    }

    // A Basic layer of one colour over the fixture, from `start` to `end` (hundredths).
    TessaroLayer* solidLayer(double r, double g, double b, int64_t start, int64_t end) {
        TessaroLayer* layer = nullptr;
        main->sync([&] {
            ColorMix colour = ColorMix::rgb(r, g, b);
            colour.dimmer = 255;
            pm.defaultColorMix = colour;
            layer = newLayer(0, fixtures);
            layer->setStartTime(start);
            layer->setEndTime(end);
            layer->setDuration(float((end - start) * 10));
            pm.saveContext();
        });
        return layer;
    }

    // The scene opened on the design screen as the canvas opens one: every layer's effect
    // loaded again and scheduled, its start previewed.
    void openScene() {
        main->sync([&] {
            engine.fixtureViewModel.showDesignScreen = true;
            EffectManager& manager = engine.manager();
            manager.stopEffects();
            for (TessaroLayer* layer : pm.currentLayers) pm.loadLayerEffect(*layer);
            manager.scheduleEffects = manager.runningEffects();
            manager.scheduleLayers = manager.runningLayers();
            manager.startScheduledEffects();
        });
        engine.run();
    }

    // The design screen's play button.
    void playPause() {
        main->sync([&] { engine.manager().playPause(); });
    }

    std::vector<int> rgbOf(const Values& frame) const {
        return {frame[address], frame[address + 1], frame[address + 2]};
    }

    struct Tick {
        double t;
        std::vector<int> rgb;
        std::string image;
        std::string text;
    };
    // `count` DMX ticks 40 ms apart; the playback clock ticks with them while its timer runs.
    std::vector<Tick> ticks(size_t count) {
        std::vector<Tick> out;
        for (size_t k = 0; k < count; ++k) {
            Tick tick;
            main->sync([&] {
                auto& clock = engine.timeViewModel;
                if (clock.isTimerRunning()) clock.updateTime();
                tick.t = clock.timeElapsed;
                tick.image = clock.playPauseImageName;
                tick.text = clock.timePart1 + clock.timePart2;
            });
            engine.run();
            tick.rgb = rgbOf(universes());
            out.push_back(tick);
            nowMs += 40;
        }
        return out;
    }
    // The timeline's play head dragged to `ms` while no timer runs, held there or let go.
    void dragHead(int64_t ms, bool ended) {
        main->sync([&] {
            engine.timelineViewModel.moveCursor(ms, !ended);
            if (!ended) return;
            auto& clock = engine.timeViewModel;
            clock.playMode = clock.previousPlayMode;
            clock.applyPlayMode();
        });
    }

    // Red from 0 to 1 s under blue from 0.5 s to 1.5 s: what the fixture carries at t.
    static std::vector<int> redUnderBlueAt(double t) {
        if (t >= 50 && t < 150) return {0, 0, 200};
        if (t >= 0 && t < 100) return {200, 0, 0};
        return {0, 0, 0};
    }
    // Each tick's colour is the layers' at the clock's time, the button and the time texts its.
    void expectPlayedAtTheirTimes(const std::vector<Tick>& played, const std::string& image,
                                  const std::string& when) {
        for (const auto& k : played) {
            EXPECT_EQ(k.rgb, redUnderBlueAt(k.t)) << when << " at " << k.t;
            EXPECT_EQ(k.image, image) << when << " at " << k.t;
            EXPECT_EQ(k.text, clockHoursMinutesSeconds(int64_t(k.t * 10)) + "." +
                                  twoDigitHundredths(std::fmod(k.t, 100.0)))
                << when << " at " << k.t;
        }
    }

    void redUnderBlue() {
        solidLayer(200, 0, 0, 0, 100);
        solidLayer(0, 0, 200, 50, 150);
        engine.timeViewModel.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
        openScene();
        // The DMX clock ticks on while the scene stands open: its preview is the start's.
        expectPlayedAtTheirTimes(ticks(3), "play", "opened");
    }
    std::vector<TessaroFixture*> fixtures;
    size_t address = 0;
};

// Two passes of the scene with a pause of ten seconds, a rewind while playing and one while
// paused: every frame sent carries the layers at the clock's time, the top layer from the first
// tick past its start (not a dark frame), the scene starting again at its end.
TEST_F(DesignScreenPlayback, EveryFramePlaysTheLayersAtTheClocksTime) {
    redUnderBlue();
    playPause();
    auto played = ticks(20);
    expectPlayedAtTheirTimes(played, "stop", "played");
    EXPECT_EQ(played.back().t, 76);
    playPause();
    nowMs += 10000;
    auto paused = ticks(3);
    expectPlayedAtTheirTimes(paused, "play", "paused");
    EXPECT_EQ(paused.back().t, 76);
    playPause();
    auto resumed = ticks(30);
    expectPlayedAtTheirTimes(resumed, "stop", "resumed");
    EXPECT_EQ(resumed[1].t, 80) << "it plays on from where it paused";
    EXPECT_EQ(resumed[19].t, 0) << "the scene starts again at its end";
    main->sync([&] { engine.timeViewModel.stopPlayback(); });
    auto rewound = ticks(15);
    expectPlayedAtTheirTimes(rewound, "stop", "rewound while playing");
    EXPECT_EQ(rewound.front().t, 0);
    playPause();
    main->sync([&] { engine.timeViewModel.stopPlayback(); });
    auto stopped = ticks(2);
    expectPlayedAtTheirTimes(stopped, "play", "rewound while paused");
    EXPECT_EQ(stopped.back().t, 0);
}

// The play head dragged over the scene while it does not play, then let go: the fixture and
// its view carry the layers at the head, as the timeline shows them there, and hold them.
TEST_F(DesignScreenPlayback, TheHeadDraggedWhileStoppedShowsTheLayersThere) {
    redUnderBlue();
    for (const int64_t ms : {300, 600, 1200, 1400}) {
        dragHead(ms, false);
        for (const auto& k : ticks(2)) {
            EXPECT_EQ(k.t, double(ms / 10));
            EXPECT_EQ(k.rgb, redUnderBlueAt(k.t)) << "head at " << ms << " ms";
        }
    }
    EXPECT_EQ(canvasAgainst(universes()), "");
    dragHead(1200, true);
    const auto held = ticks(3);
    EXPECT_EQ(engine.timeViewModel.playMode, PlayMode::PAUSED);
    expectPlayedAtTheirTimes(held, "play", "let go at 1.2 s");
    EXPECT_EQ(held.back().t, 120);
    EXPECT_EQ(canvasAgainst(universes()), "");
    // Played from there, the scene goes on from the head.
    playPause();
    const auto played = ticks(10);
    expectPlayedAtTheirTimes(played, "stop", "played from the head");
    EXPECT_EQ(played.front().t, 120);
}

// A fade in given to the top layer on the timeline's editor, then played: the layer fades in over
// the one below from its start as the timeline shows and the written show holds it.
TEST_F(DesignScreenPlayback, AFadeEditedOnTheTimelinePlays) {
    redUnderBlue();
    main->sync([&] {
        engine.timelineViewModel.reloadTimeline();
        engine.timelineViewModel.selectEffect(0);
        engine.timelineViewModel.setFadeIn(0, 20);  // blue over 0.2 s from 0.5 s
    });
    playPause();
    double started = -1;  // the tick that reaches the layer's start starts it
    for (const auto& k : ticks(20)) {
        if (started < 0 && k.t >= 50) started = k.t;
        const double w = std::clamp((k.t - started) / 20, 0.0, 1.0);
        const auto expected =
            k.t < 50 ? redUnderBlueAt(k.t) : std::vector<int>{int(200 * (1 - w)), 0, int(200 * w)};
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(k.rgb[c], expected[c], 1) << "at " << k.t << ", channel " << c;
    }
}

// Blue moved on the timeline over red while the scene plays: the scene starts again from zero in
// the new order, and the frame in which blue, now on top, begins is blue, not dark.
TEST_F(DesignScreenPlayback, ALayerMovedWhilePlayingPlaysTheNewOrderFromTheStart) {
    solidLayer(0, 0, 200, 50, 150);
    solidLayer(200, 0, 0, 0, 100);
    engine.timeViewModel.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
    openScene();
    playPause();
    for (const auto& k : ticks(16))
        EXPECT_EQ(k.rgb, (std::vector<int>{200, 0, 0})) << "red on top at " << k.t;
    main->sync([&] {
        engine.timelineViewModel.reloadTimeline();
        engine.timelineViewModel.moveEffect(1, 0);
    });
    const auto moved = ticks(20);
    EXPECT_EQ(moved.front().t, 0);
    expectPlayedAtTheirTimes(moved, "stop", "blue moved on top");
}

// Another scene chosen from the scene list while one plays: its start shows at once, and played
// it plays itself, not the scene chosen before.
TEST_F(DesignScreenPlayback, AnotherSceneChosenWhileOnePlaysIsTheOneThatPlays) {
    solidLayer(200, 0, 0, 0, 100);
    main->sync([&] { pm.addScene("Two"); });
    solidLayer(0, 0, 200, 0, 100);
    engine.timeViewModel.timerQueue = std::make_shared<TimelineTest::HeldQueue>();
    SceneSelectionViewModel scenes(pm, *layerList, engine);
    auto choose = [&](int64_t scene) {
        main->sync([&] {
            scenes.sceneIndex = scene;
            scenes.loadSelectedScene();
            engine.timelineViewModel.reloadTimeline();
        });
    };
    main->sync([&] { engine.fixtureViewModel.showDesignScreen = true; });
    choose(0);
    playPause();
    for (const auto& k : ticks(4)) EXPECT_EQ(k.rgb, (std::vector<int>{200, 0, 0})) << k.t;
    choose(1);
    for (const auto& k : ticks(3)) {
        EXPECT_EQ(k.rgb, (std::vector<int>{0, 0, 200})) << "shown at " << k.t;
        EXPECT_EQ(k.image, "play");
    }
    playPause();
    for (const auto& k : ticks(4)) {
        EXPECT_EQ(k.rgb, (std::vector<int>{0, 0, 200})) << "played at " << k.t;
        EXPECT_EQ(k.image, "stop");
    }
    EXPECT_EQ(engine.registeredCount(), 1u) << "the scene chosen before left the engine";
}

}  // namespace
