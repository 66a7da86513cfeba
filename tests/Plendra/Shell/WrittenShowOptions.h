#pragma once

#include <functional>

#include "Plendra/Shell/PlayedShow.h"

namespace Plendra::DesignerPathTest {

// A project of fixtures of many letters, of several cells and on two universes, and a scene for
// each case: effects of every kind over them, with the options that change their output, and
// layers stacked with weights below full or ending before the scene does. Every scene is played
// from its tap and then written with Write All; each written step must be the frame played.
class WrittenShowOptions : public PlayedShow {
protected:
    using Tweak = std::function<void(TessaroLayer&)>;
    // The fixture sets of the project.
    enum Set {
        kRgbw,
        kRgba,
        kDimmers,
        kWhitesAndDimmer,
        kRgbwMatrix,
        kStrip,
        kFiller,
        kSecondRgb,
        kSecondMatrix
    };
    static constexpr int kColourFixtures =
        -1;  // RGBW, RGBA, dimmers, dimmed whites, RGB on two universes

    struct LayerCase {
        EffectType type;
        int fixtures;
        Tweak tweak;  // the timeline's and editor's changes after the chooser's values
    };
    struct SceneCase {
        std::string name;
        std::vector<LayerCase> layers;
        size_t steps = 125;  // its 40 ms steps: to the end of its last layer
    };

    explicit WrittenShowOptions(
        const MatrixPainterFactory& painterFactory = MatrixPainterFactory::blank())
        : PlayedShow(painterFactory) {}

    void SetUp() override {
        PlayedShow::SetUp();
        using C = CHANNEL_TYPE;
        sets.push_back(
            addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 3));
        sets.push_back(
            addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::AMBER}, 3));
        sets.push_back(addFixtures(AddFixtureType::MONO, {C::DIMMER}, 3));
        sets.push_back(addFixtures(AddFixtureType::CUSTOM,
                                   {C::DIMMER, C::RED, C::GREEN, C::BLUE, C::COLD_WHITE,
                                    C::WARM_WHITE, C::AMBER, C::COLOR_TEMPERATURE},
                                   2));
        sets.push_back(
            addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 1, 6, 4));
        sets.push_back(addFixtures(AddFixtureType::STRIP, {C::RED, C::GREEN, C::BLUE}, 1, 8, 1));
        // All but two channels of the first universe: the next fixtures are patched on the second.
        sets.push_back(addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 29, 4));
        sets.push_back(addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4));
        sets.push_back(addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 4, 4));
        for (const auto& s : sets) ASSERT_FALSE(s.empty());
        main->sync([&] {
            ASSERT_NE(sets[kSecondRgb].front()->universe(), sets[kRgbw].front()->universe());
        });
    }

    // The layer as the timeline leaves it when moved or shortened: start, end (and length),
    // fades (hundredths of a second).
    static Tweak timed(int64_t start, int64_t end, int64_t fadeIn, int64_t fadeOut) {
        return [=](TessaroLayer& l) {
            l.setStartTime(start);
            l.setEndTime(end);
            l.setDuration(float((end - start) * 10));
            l.setFadeIn(fadeIn);
            l.setFadeOut(fadeOut);
        };
    }

    // The editor's speed raised; its direction turned and set to change at each end.
    static Tweak faster() {
        return [](TessaroLayer& l) { l.setSpeedPercent(250); };
    }
    static Tweak turned() {
        return [](TessaroLayer& l) {
            l.setDirection(int16_t(l.direction() ? 0 : 1));
            l.setChangeDirection(1);
        };
    }

    // The editor's other sliders and switches moved off their starting values.
    static Tweak moved() {
        return [](TessaroLayer& l) {
            l.setSize(int16_t(l.size() > 50 ? 20 : 80));
            l.setFade(int16_t(l.fade() > 50 ? 20 : 80));
            l.setFeather(int16_t(l.feather() > 50 ? 10 : 70));
            l.setGradient(int16_t(l.gradient() > 50 ? 30 : 70));
            l.setBounce(int16_t(l.bounce() ? 0 : 1));
            l.setColorWidth(int16_t(l.colorWidth() > 50 ? 30 : 70));
            l.setAmplitude(int16_t(l.amplitude() > 50 ? 30 : 80));
            l.setOffset(int16_t(l.offset() > 50 ? 20 : 60));
            l.setPhasing(int16_t(l.phasing() > 50 ? 20 : 60));
            l.setCurve(int16_t(l.curve() ? 0 : 1));
            l.setClockwise(int16_t(l.clockwise() ? 0 : 1));
            l.setAngle(int16_t(l.angle() > 90 ? 45 : 135));
            l.setOneWayOnly(int16_t(l.oneWayOnly() ? 0 : 1));
            l.setNumber(int16_t(l.number() > 3 ? l.number() / 2 : 5));
            l.setTrailSize(int16_t(l.trailSize() > 50 ? 20 : 70));
            l.setNumberOfFlames(int16_t(l.numberOfFlames() > 3 ? 2 : 6));
            l.setCollide(int16_t(l.collide() ? 0 : 1));
        };
    }

    // Every case made, played and written; each scene's written steps against its frames, and
    // each lights some channel (on the second universe too where it plays there).
    void expectWrittenAsPlayed(const std::vector<SceneCase>& cases) {
        for (const auto& c : cases) addCase(c);
        openPlayWrite();
        std::map<Key, std::vector<Values>> played;
        for (size_t k = 0; k < scenes.size(); ++k)
            played[scenes[k]] = playLive(scenes[k], cases[k].steps + 2);
        const auto written = writeAll();
        for (size_t k = 0; k < scenes.size(); ++k) {
            const Key& scene = scenes[k];
            SCOPED_TRACE(names.at(scene));
            auto w = written.find(scene);
            ASSERT_NE(w, written.end()) << "not written";
            EXPECT_EQ(w->second.size(), cases[k].steps);
            const auto result = PlayedSteps::compare(w->second, played.at(scene));
            EXPECT_TRUE(result.equal) << result.difference;
            bool lit = false, litSecond = false;
            for (const auto& step : w->second)
                for (size_t ch = 0; ch < step.size(); ++ch) {
                    lit = lit || step[ch];
                    litSecond = litSecond || (ch >= 512 && step[ch]);
                }
            EXPECT_TRUE(lit) << "dark throughout";
            if (playsOnSecond(cases[k])) {
                EXPECT_TRUE(litSecond) << "dark on the second universe";
            }
        }
    }

    std::vector<std::vector<TessaroFixture*>> sets;

private:
    void addCase(const SceneCase& c) {
        const LayerCase& first = c.layers.front();
        addScene(0, c.name, first.type, fixturesOf(first.fixtures));
        main->sync([&] {
            if (first.tweak) first.tweak(*pm.currentScene->layers().front());
            pm.saveContext();
            for (size_t k = 1; k < c.layers.size(); ++k) {
                const LayerCase& l = c.layers[k];
                TessaroLayer* layer =
                    newLayer(EffectTypes::storedIndex(l.type), fixturesOf(l.fixtures));
                EffectSelectionViewModel chooser(engine, pm, *layerList);
                chooser.applyDefaultParameters(l.type);
                if (l.tweak) l.tweak(*layer);
                pm.saveContext();
            }
            engine.manager().stopEffects();
        });
    }

    static bool playsOnSecond(const SceneCase& c) {
        return std::any_of(c.layers.begin(), c.layers.end(), [](const LayerCase& l) {
            return l.fixtures == kColourFixtures || l.fixtures >= kSecondRgb;
        });
    }

    std::vector<TessaroFixture*> fixturesOf(int which) const {
        if (which != kColourFixtures) return sets[size_t(which)];
        std::vector<TessaroFixture*> all;
        for (int k : {kRgbw, kRgba, kDimmers, kWhitesAndDimmer, kSecondRgb})
            all.insert(all.end(), sets[size_t(k)].begin(), sets[size_t(k)].end());
        return all;
    }
};

}  // namespace Plendra::DesignerPathTest
