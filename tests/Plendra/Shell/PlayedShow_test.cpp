#include "Plendra/Shell/PlayedShow.h"

#include <set>

#include "HardwareLink/CalendarViewModel.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// A project of two areas: Global with four RGB fixtures and an 8 x 4 RGB matrix, Zone 1 with
// four RGBW fixtures. Global has a scene for each effect kind (a Basic one over the fixtures
// of both areas), Zone 1 a Rainbow and a Sparkler; the last layer made is one of Zone 1's.
class WrittenShowIsPlayedShow : public PlayedShow {
protected:
    void SetUp() override {
        PlayedShow::SetUp();
        rgb = addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4);
        matrix = addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 8, 4);
        main->sync([&] { pm.addArea("Zone 1", 0); });
        rgbw = addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 4);
        ASSERT_EQ(rgb.size(), 4u);
        ASSERT_EQ(matrix.size(), 1u);
        ASSERT_EQ(rgbw.size(), 4u);
        auto all = rgb;
        all.insert(all.end(), rgbw.begin(), rgbw.end());
        addScene(0, "Basic", EffectType::BASIC, all);
        addScene(0, "Chaser", EffectType::CHASER, rgb);
        addScene(0, "Rainbow", EffectType::RAINBOW, rgb);
        addScene(0, "Sparkler", EffectType::SPARKLER, rgb);
        addScene(0, "Curve", EffectType::CURVE, rgb);
        for (auto type :
             {EffectType::SWEEP_MATRIX, EffectType::BURST_MATRIX, EffectType::BUTTERFLY_MATRIX,
              EffectType::KNIGHTRIDER_MATRIX, EffectType::RANDOMFILL_MATRIX,
              EffectType::RAIN_MATRIX, EffectType::GRAPH_MATRIX, EffectType::BOUNCING_MATRIX,
              EffectType::FIRE_MATRIX, EffectType::MATRIX})
            addScene(0, EffectTypes::name(type), type, matrix);
        // A Chaser shortened on the timeline to 2.5 s (its length and duration stored), and a
        // Rainbow faded in and out over a second each.
        addScene(0, "Chaser shortened", EffectType::CHASER, rgb);
        retime(250, 0, 0);
        stepsOf[scenes.back()] = 63;
        addScene(0, "Rainbow faded", EffectType::RAINBOW, rgb);
        retime(500, 100, 100);
        addScene(1, "Zone Rainbow", EffectType::RAINBOW, rgbw);
        addScene(1, "Zone Sparkler", EffectType::SPARKLER, rgbw);
    }

    // The last scene's layer as the timeline leaves it: its end (and length), its fades.
    void retime(int64_t end, int64_t fadeIn, int64_t fadeOut) {
        main->sync([&] {
            TessaroLayer* layer = pm.currentScene->layers().front();
            layer->setEndTime(end);
            layer->setDuration(float(end * 10));
            layer->setFadeIn(fadeIn);
            layer->setFadeOut(fadeOut);
            pm.saveContext();
        });
    }

    // Every scene played in turn from its tap, its frames kept.
    std::map<Key, std::vector<Values>> playEveryScene() {
        std::map<Key, std::vector<Values>> played;
        for (const auto& scene : scenes) played[scene] = playLive(scene, steps(scene) + 2);
        return played;
    }

    void expectWrittenAsPlayed(const std::map<Key, std::vector<Values>>& written,
                               const std::map<Key, std::vector<Values>>& played,
                               const std::string& when) {
        for (const auto& scene : scenes) {
            auto w = written.find(scene);
            ASSERT_NE(w, written.end()) << names.at(scene) << " not written";
            EXPECT_EQ(w->second.size(), steps(scene)) << names.at(scene);
            const auto result = PlayedSteps::compare(w->second, played.at(scene));
            EXPECT_TRUE(result.equal)
                << names.at(scene) << " " << when << ": " << result.difference;
        }
    }

    // A scene's 40 ms steps: 5 s unless set.
    size_t steps(const Key& scene) const {
        auto at = stepsOf.find(scene);
        return at == stepsOf.end() ? 125 : at->second;
    }

    std::vector<TessaroFixture*> rgb, matrix, rgbw;
    std::map<Key, size_t> stepsOf;
};

TEST_F(WrittenShowIsPlayedShow, EverySceneOnTheCardIsTheSceneAsPlayed) {
    openPlayWrite();
    const auto played = playEveryScene();
    const auto written = writeAll();
    // The Basic scene lights every fixture of both areas, though a Zone 1 layer was loaded last.
    const auto& basic = written.at(scenes[0]);
    ASSERT_GT(basic.size(), 10u);
    for (auto* f : rgb)
        EXPECT_GT(basic[10][size_t(f->address())] + basic[10][size_t(f->address()) + 1] +
                      basic[10][size_t(f->address()) + 2],
                  0)
            << "RGB fixture at " << f->address();
    for (auto* f : rgbw)
        EXPECT_GT(basic[10][size_t(f->address())] + basic[10][size_t(f->address()) + 3], 0)
            << "RGBW fixture at " << f->address();
    // The faded Rainbow starts dark and is lit once faded in.
    for (const auto& [scene, name] : names)
        if (name == "Rainbow faded") {
            const auto& faded = written.at(scene);
            const auto lit = [&](size_t k) {
                return std::any_of(faded[k].begin(), faded[k].end(), [](uint8_t v) { return v; });
            };
            EXPECT_FALSE(lit(0));
            EXPECT_TRUE(lit(50));
        }
    expectWrittenAsPlayed(written, played, "played before the write");
    // Played again after the write, the scenes still are what was written.
    expectWrittenAsPlayed(written, playEveryScene(), "played after the write");
    EXPECT_EQ(canvasMismatch, "");
}

// Played past its end, a scene starts again from its first written step: twice round, the
// frames are the written steps twice over (a Sparkler's fades too), also where the timer fires
// a little late and the clock is past the end when the loop comes round. (A Fire's random draws
// go on and a 2.5 s scene ends between two steps: those do not repeat step for step; a
// Sparkler's flash moves by more than a level in a millisecond, so it is not played late.)
TEST_F(WrittenShowIsPlayedShow, ALoopingScenePlaysItsWrittenStepsAgain) {
    openPlayWrite();
    const auto written = writeAll();
    const std::set<std::string> unrepeated = {"Fire", "Chaser shortened"};
    const std::set<std::string> steep = {"Sparkler", "Zone Sparkler"};
    for (double lateMs : {0.0, 1.0})
        for (const auto& scene : scenes) {
            if (unrepeated.count(names.at(scene)) || (lateMs > 0 && steep.count(names.at(scene))))
                continue;
            const auto& once = written.at(scene);
            auto twice = once;
            twice.insert(twice.end(), once.begin(), once.end());
            const auto result =
                PlayedSteps::compare(twice, playLive(scene, twice.size() + 2, lateMs));
            EXPECT_TRUE(result.equal) << names.at(scene) << " twice round, " << lateMs
                                      << " ms late: " << result.difference;
        }
    EXPECT_EQ(canvasMismatch, "");
}

// Tapped after another scene played, a scene plays (device and canvas) what was written;
// tapped again, both go dark. The calendar played past a trigger plays the triggered scene.
TEST_F(WrittenShowIsPlayedShow, ReplaysAndTheCalendarPlayTheWrittenScenes) {
    openPlayWrite();
    const auto written = writeAll();
    const Key chaser = scenes[1], zoneRainbow = scenes[scenes.size() - 2];
    ASSERT_EQ(names.at(zoneRainbow), "Zone Rainbow");
    for (const Key& before : {scenes[0], scenes[2], zoneRainbow}) {
        playLive(before, 20);
        EXPECT_TRUE(allDark()) << names.at(before) << " tapped again";
        const auto result = PlayedSteps::compare(written.at(chaser), playLive(chaser, 127));
        EXPECT_TRUE(result.equal) << "after " << names.at(before) << ": " << result.difference;
    }

    CalendarViewModel calendar{pm, model, engine.timeViewModel, picked};
    CalendarTriggerRule tenOClock;
    tenOClock.triggerTime = 10 * 3'600'000;
    calendar.triggerSource = [&] {
        return std::vector<CalendarViewModel::SceneTriggers>{
            {{zoneRainbow.first, zoneRainbow.second}, {tenOClock}}};
    };
    playLive(scenes[0], 20);
    engine.random.seed(++seed);
    main->sync([&] {
        calendar.setYear(2026);
        calendar.setTime(tenOClock.triggerTime - 60'000, false);
        // The time cursor dragged past the trigger.
        calendar.setTime(tenOClock.triggerTime + 60'000, true);
        engine.timeViewModel.invalidateTimer();
    });
    const auto result = PlayedSteps::compare(written.at(zoneRainbow), runFrames(127));
    EXPECT_TRUE(result.equal) << "from the calendar: " << result.difference;
    main->sync([&] { calendar.setTime(0, false); });
    engine.run();
    EXPECT_TRUE(allDark()) << "the calendar moved back before the trigger";
    EXPECT_EQ(canvasMismatch, "");
}

}  // namespace
