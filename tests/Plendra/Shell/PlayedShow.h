#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DesignerModels.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "Plendra/HardwareLink/ShowSourceTap.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Shell/SharedFixtureProperties.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/Fixture.h"
#include "support/Nsa/PlayedSteps.h"

namespace Plendra::DesignerPathTest {

// The design app's models on a clock of the test's own: scenes played on the play and write
// screen one 40 ms frame after the other, the universe buffers the hardware link sends read
// after each frame, and Write All generating the show the writer would put on the card (no
// device here, so the write itself fails once the steps are made).
class PlayedShow : public ::testing::Test, protected DesignerModels {
protected:
    using Values = PlayedSteps::Values;
    using Key = std::pair<int64_t, int64_t>;  // area, scene

    explicit PlayedShow(const MatrixPainterFactory& painterFactory = MatrixPainterFactory::blank())
        : DesignerModels(painterFactory) {}

    void SetUp() override {
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        testClock = [this] { return nowMs; };
        engine.timeViewModel.wallClock = [this] { return nowMs / 1000; };
        engine.dmxBuffers.resize(2);
        pm.createProject("Hall");
        device.alwaysOpen = true;
        screen.message = [this](const std::string& title, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back(title + ": " + text);
        };
    }
    void TearDown() override {
        writer.waitForWrite();
        main->sync([] {});
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
    }

    // The add screen's Add in the current area; the fixtures it made.
    std::vector<TessaroFixture*> addFixtures(AddFixtureType kind, std::vector<CHANNEL_TYPE> type,
                                             int64_t count, int64_t width = 1, int64_t height = 1) {
        std::vector<TessaroFixture*> before, after;
        const int wanted = addsFinished.load() + 1;
        main->sync([&] { before = pm.allFixturesOfCurrentAreas(); });
        EXPECT_TRUE(startAdd(kind, std::move(type), count, width, height));
        for (int i = 0; i < 2000 && addsFinished.load() < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(addsFinished.load(), wanted);
        main->sync([&] {
            for (auto* f : pm.allFixturesOfCurrentAreas())
                if (std::find(before.begin(), before.end(), f) == before.end()) after.push_back(f);
        });
        return after;
    }

    // A scene of its own in an area with one layer of a type over fixtures, given the
    // starting values the effect chooser gives a new effect of that type; main queue.
    void addScene(int64_t area, const std::string& name, EffectType type,
                  const std::vector<TessaroFixture*>& fixtures) {
        main->sync([&] {
            pm.selectArea(area);
            if (!(pm.scenesOfCurrentArea().size() == 1 && pm.currentScene->layers().empty()))
                pm.addScene(name);
            newLayer(EffectTypes::storedIndex(type), fixtures);
            EffectSelectionViewModel chooser(engine, pm, *layerList);
            chooser.applyDefaultParameters(type);
            pm.saveContext();
            engine.manager().stopEffects();
            scenes.push_back({area, int64_t(pm.scenesOfCurrentArea().size()) - 1});
            names[scenes.back()] = name;
        });
    }

    // The fixtures moved through the fixture properties into the area at `index`, wired to the
    // engine as the canvas wires them; main queue.
    void moveToArea(const std::vector<TessaroFixture*>& fixtures, size_t index) {
        main->sync([&] {
            SceneSelectionViewModel scenes(pm, *layerList, engine);
            AreaSelectorViewModel areas(pm, scenes, engine.fixtureModel);
            auto neighbours = fixturePropertyNeighbours(engine, areas, light, Idiom::Tablet);
            neighbours.selectedFixtures = [&] {
                std::vector<FixturePropertyViewModel::Selected> out;
                for (auto* f : fixtures)
                    for (const auto& e : engine.fixtureModel.fixturesDictionary)
                        if (FixtureViewModel::storedFixtureOf(e.storedFixture) == f)
                            out.push_back({e.view, f});
                return out;
            };
            neighbours.isTablet = nullptr;
            FixturePropertyViewModel properties(pm, neighbours);
            properties.selectedFixturesArea = pm.currentAreas[index];
            properties.moveSelectedFixturesToArea();
        });
        for (auto* f : fixtures) ASSERT_EQ(f->area(), pm.currentAreas[index]);
    }

    // The play and write screen shown, as its navigation shows it.
    void openPlayWrite() {
        main->sync([&] {
            engine.fixtureViewModel.showPlayAndWriteScreen = true;
            model.openScreen();
        });
    }

    // The universes as the link would send them.
    Values universes() const {
        Values out;
        for (size_t u = 0; u < engine.dmxBuffers.size(); ++u) {
            const auto values = engine.dmxBuffers.buffer(u)->snapshot();
            out.insert(out.end(), values.begin(), values.end());
        }
        return out;
    }

    // `count` frames 40 ms apart, from now; the universes after each.
    std::vector<Values> runFrames(size_t count) {
        std::vector<Values> out;
        for (size_t k = 0; k < count; ++k) {
            main->sync([&] { engine.timeViewModel.updateTime(); });
            engine.run();
            out.push_back(universes());
            if (canvasMismatch.empty()) canvasMismatch = canvasAgainst(out.back());
            nowMs += 40;
        }
        return out;
    }

    // Where an RGB fixture's view shows another colour than its channels carry ("": nowhere).
    std::string canvasAgainst(const Values& frame) const {
        for (const auto& entry : engine.fixtureModel.fixturesDictionary) {
            const auto* f = FixtureViewModel::storedFixtureOf(entry.storedFixture);
            if (!f || f->channel().size() != 3 || f->rows() * f->columns() != 1) continue;
            const RgbaColor shown = entry.view->effectColor;
            const double rgb[] = {shown.red, shown.green, shown.blue};
            for (size_t k = 0; k < 3; ++k) {
                const size_t channel = size_t(f->address()) + k;
                if (channel < frame.size() && std::abs(rgb[k] * 255 - frame[channel]) <= 2)
                    continue;
                return "channel " + std::to_string(channel) + " carries " +
                       std::to_string(channel < frame.size() ? frame[channel] : -1) +
                       ", its view shows " + std::to_string(rgb[k] * 255);
            }
        }
        return {};
    }

    // A scene tapped on the play and write screen and played for `frames` frames, 40 ms
    // apart from `lateMs` after the tap (a timer firing late), then tapped again; the universes
    // after each frame.
    std::vector<Values> playLive(const Key& scene, size_t frames, double lateMs = 0) {
        // Draws made before the tap are another sequence each time: the scene makes its own.
        engine.random.seed(++seed);
        main->sync([&] {
            model.selectScene(scene.second, scene.first, false);
            // The test's clock moves the playback clock; no timer of its own.
            engine.timeViewModel.invalidateTimer();
        });
        nowMs += lateMs;
        auto out = runFrames(frames);
        main->sync([&] { model.deselectScene(scene.second, scene.first); });
        engine.run();
        return out;
    }

    // Whether every channel goes out as 0 and every view of the canvas shows black.
    bool allDark() {
        const Values values = universes();
        if (std::any_of(values.begin(), values.end(), [](uint8_t v) { return v != 0; }))
            return false;
        for (const auto& entry : engine.fixtureModel.fixturesDictionary)
            for (const auto& cell : entry.view->effectViews())
                if (!(cell->effectColor == RgbaColor::black())) return false;
        return true;
    }

    // Write All: the steps generated for every scene.
    std::map<Key, std::vector<Values>> writeAll() {
        std::vector<NSAArea::Ref> areas;
        {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.clear();
        }
        // Whatever was drawn before each scene is generated, it draws as when it was played.
        std::optional<PlayWriteTest::ShowSourceTap> tap;
        tap.emplace(creator, model);
        tap->beforeSelect = [this] { engine.random.seed(++seed); };
        main->sync([&] {
            model.writeAll();
            areas = creator.showData.showAreas;
        });
        for (int i = 0; i < 12000; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!alerts.empty()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        writer.waitForWrite();
        main->sync([&] { tap.reset(); });
        std::map<Key, std::vector<Values>> steps;
        for (const auto& a : areas)
            for (const auto& s : a->scenes)
                steps[{a->areaIndex, s->sceneIndex}] = s->generatedSceneData;
        return steps;
    }

    double nowMs = 900000000000.0;
    uint64_t seed = 7;
    std::string canvasMismatch;
    std::shared_ptr<LayerSelectorViewModel> layerList =
        std::make_shared<LayerSelectorViewModel>(pm, engine, model);
    std::vector<Key> scenes;
    std::map<Key, std::string> names;
    std::mutex mutex;
    std::vector<std::string> alerts;
};

}  // namespace Plendra::DesignerPathTest
