// The play-and-write screen's clock: selected scenes loop their count, then
// hand over to their jump-to scene in the same area.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayWriteClockFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"

using namespace Plendra;

namespace {

class SceneLoops : public PlayWriteTest::PlayWriteOnClock {
protected:
    void SetUp() override {
        PlayWriteOnClock::SetUp();
        attached.emplace(model.screens(), reloading);
    }
    // Back to zero, so the next selected scene starts there.
    void stop() {
        clock.playMode = PlayMode::STOPPED;
        clock.applyPlayMode();
    }
    TessaroScene* scene(int64_t area, int64_t index) {
        return pm.scenesOfArea(size_t(area))[size_t(index)];
    }
    std::vector<int64_t> selectedCells(int64_t area) const {
        std::vector<int64_t> out;
        for (const auto& c : model.areaCellViewModels[size_t(area)].scenes)
            if (c.isSelected) out.push_back(c.index);
        return out;
    }
    // Scene index, start, end and loop number of every playing scene.
    std::vector<std::vector<int64_t>> playing() const {
        std::vector<std::vector<int64_t>> out;
        for (const auto& s : model.selectedScenes)
            out.push_back({s->sceneIndex, s->startTime, s->endTime, s->loopNumber});
        return out;
    }

    std::vector<int64_t> reloads;
    struct Reloading : PlendraTest::QuietPlayWriteScreen {
        explicit Reloading(std::vector<int64_t>& reloads) : reloads(reloads) {}
        void reloadArea(int64_t area) override { reloads.push_back(area); }
        std::vector<int64_t>& reloads;
    } reloading{reloads};
    std::optional<ListenerSlot<PlayWriteViewModel::Screen>::Registration> attached;
};

TEST_F(SceneLoops, AScenePlaysItsLoopsThenItsJumpToSceneWhichLoopsUntilDeselected) {
    layer(0, 0, 1, 0, 100);
    layer(0, 1, 1, 0, 50);
    scene(0, 0)->setLoop(3);
    scene(0, 0)->setJumpToScene(scene(0, 1));
    pm.saveContext();
    build();
    const std::string before = StoreTest::dump(pm.storePath());

    model.selectScene(0, 0, false);
    ASSERT_EQ(clock.playMode, PlayMode::PLAYING);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 0, 100, 0}}));
    tickAfter(60);  // inside the first pass
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 0, 100, 0}}));
    tickAfter(40);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 100, 200, 1}}));
    // The schedule's copy of the layer moves on with the pass.
    EXPECT_EQ(model.selectedScenes[0]->layers[0]->startTime, 100);
    EXPECT_EQ(model.selectedScenes[0]->layers[0]->endTime, 200);
    tickAfter(100);
    EXPECT_TRUE(reloads.empty());

    // The third pass ends: the jump-to scene starts now, the finished one stops.
    tickAfter(100);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{1, 300, 350, 0}}));
    EXPECT_EQ(selectedCells(0), (std::vector<int64_t>{1}));
    EXPECT_TRUE(model.sceneDeselected);
    EXPECT_EQ(reloads, (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(schedulePositions().size(), 1u);

    // Loop 0: it loops on as long as it is selected.
    for (int pass = 1; pass <= 5; ++pass) {
        tickAfter(50);
        EXPECT_EQ(playing(),
                  (std::vector<std::vector<int64_t>>{{1, 300 + 50 * pass, 350 + 50 * pass, pass}}));
    }
    // A paused clock loops nothing.
    clock.playMode = PlayMode::PAUSED;
    clock.timeElapsed = 10000;
    clock.updateTimeParts();
    EXPECT_EQ(playing()[0][3], 5);
    // The store keeps the times it had.
    EXPECT_EQ(StoreTest::dump(pm.storePath()), before);
}

TEST_F(SceneLoops, WhereAFinishedSceneGoes) {
    layer(0, 0, 1, 0, 100);
    layer(0, 1, 1, 0, 40);
    layer(0, 2, 1, 0, 30);
    layer(1, 0, 1, 0, 20);
    struct Case {
        const char* what;
        int64_t scene;
        TessaroScene* jump;
        std::vector<int64_t> selected;  // cells of area 0 afterwards
    };
    const Case cases[] = {
        {"no jump", 1, nullptr, {}},
        {"to another scene", 1, scene(0, 0), {0}},
        {"to itself", 1, scene(0, 1), {1}},
        {"to a scene of another area: the first", 2, scene(1, 0), {0}},
    };
    for (const auto& c : cases) {
        for (size_t k = 0; k < 3; ++k) scene(0, int64_t(k))->setJumpToScene(nullptr);
        scene(0, c.scene)->setLoop(1);
        scene(0, c.scene)->setJumpToScene(c.jump);
        pm.saveContext();
        build();
        model.selectedScenes.clear();
        engine.manager().scheduleLayers.clear();
        stop();
        model.selectScene(c.scene, 0, false);
        tickAfter(50);
        EXPECT_EQ(selectedCells(0), c.selected) << c.what;
        ASSERT_EQ(model.selectedScenes.size(), c.selected.size()) << c.what;
        if (!c.selected.empty()) {
            EXPECT_EQ(model.selectedScenes[0]->sceneIndex, c.selected[0]) << c.what;
            EXPECT_EQ(model.selectedScenes[0]->loopNumber, 0) << c.what;
        }
        // One more pass: a scene that jumps to itself is still played once.
        tickAfter(100);
        EXPECT_LE(model.selectedScenes.size(), 1u) << c.what;
        model.deselectScene(0, 0);
        model.deselectScene(1, 0);
        model.deselectScene(2, 0);
    }
    // A jump-to scene whose name is empty is no jump.
    scene(0, 0)->setName(std::string());
    scene(0, 1)->setJumpToScene(scene(0, 0));
    scene(0, 1)->setLoop(1);
    build();
    stop();
    model.selectScene(1, 0, false);
    tickAfter(50);
    EXPECT_TRUE(model.selectedScenes.empty());
}

// Each jump lifts the next scene above the one it ends, so two scenes jumping to each other
// climb by their layer count a jump: left to play for days they reached the 16-bit ceiling, where
// the scene's layers shared one priority and ending the last scene paused the next one's effects.
TEST_F(SceneLoops, ScenesJumpingToEachOtherForDaysKeepTheirOrderAndPlay) {
    for (int64_t k = 0; k < 2; ++k)
        for (int16_t position = 1; position <= 4; ++position) layer(0, k, position, 0, 10);
    for (int64_t k = 0; k < 2; ++k) {
        scene(0, k)->setLoop(1);
        scene(0, k)->setJumpToScene(scene(0, 1 - k));
    }
    pm.saveContext();
    build();
    model.selectScene(0, 0, false);
    // 9,000 jumps of four layers each: past the ceiling of 32,767.
    for (int jump = 0; jump < 9000; ++jump) tickAfter(10);
    ASSERT_EQ(model.selectedScenes.size(), 1u);
    const auto& layers = engine.manager().scheduleLayers;
    ASSERT_EQ(layers.size(), 4u);
    const auto stored = [](const auto& l) {
        return static_cast<const TessaroLayer*>(l->storedLayer)->position();
    };
    for (const auto& a : layers)
        for (const auto& b : layers)
            if (stored(a) > stored(b)) {
                EXPECT_GT(a->position, b->position) << "the scene's layers keep their order";
            }
    const auto effects = engine.manager().runningEffects();
    ASSERT_EQ(effects.size(), 4u);
    for (const auto& effect : effects) EXPECT_FALSE(effect->paused()) << "the scene plays";
}

TEST_F(SceneLoops, ALateTickLoopsASceneOncePerTick) {
    layer(0, 0, 1, 0, 100);
    build();
    model.selectScene(0, 0, false);
    tickAfter(250);  // more than two passes late
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 100, 200, 1}}));
    tickAfter(0);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 200, 300, 2}}));
    tickAfter(0);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 200, 300, 2}}));
}

TEST_F(SceneLoops, AligningASceneRestartsItAtTheClock) {
    layer(0, 0, 1, 0, 100);
    build();
    model.selectScene(0, 0, false);
    auto& s = *model.selectedScenes[0];
    clock.timeElapsed = 250.7;
    EXPECT_EQ(clock.alignSceneToNow(s.layers, s), 250);
    EXPECT_EQ(s.endTime, 350);
    EXPECT_EQ(s.layers[0]->startTime, 250);
    EXPECT_EQ(s.layers[0]->endTime, 350);
}

}  // namespace
