// The calendar played against the play-and-write screen's model and clock: a
// trigger the cursor passes starts its scene at the clock's position, the stop
// rule stops every scene.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../HardwareLink/PlayWriteClockFixture.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroScene.h"

using namespace Plendra;

namespace {

constexpr int64_t minute = 60'000, hour = 60 * minute;

class CalendarPlay : public PlayWriteTest::PlayWriteOnClock {
protected:
    void SetUp() override {
        PlayWriteOnClock::SetUp();
        everySceneLasts(1000);
        // Every day: "Scene 2" of the first area at 08:00, the second area's scene at 08:30.
        trigger(pm.scenesOfArea(0)[1], 8 * hour);
        trigger(pm.scenesOfArea(1)[0], 8 * hour + 30 * minute);
        calendar.sunTimes = [](auto...) { return std::pair<int64_t, int64_t>{0, 0}; };
        calendar.refreshForSelectedScenes(2024, 5, 5);
    }
    void trigger(TessaroScene* scene, int64_t time) {
        auto* t = pm.context().insert<TessaroCalendarTrigger>();
        t->setDayType(0);
        t->setTriggerTimeType(0);
        t->setTriggerTime(time);
        scene->addCalendarTriggersObject(t);
        pm.saveContext();
    }
    void drag(int64_t from, int64_t to) {
        for (int64_t t = from; t <= to; t += minute) calendar.setTime(t, true);
    }
    // Area, scene and start (hundredths) of every playing scene.
    std::vector<std::vector<int64_t>> playing() const {
        std::vector<std::vector<int64_t>> out;
        for (const auto& s : model.selectedScenes)
            out.push_back({s->areaIndex, s->sceneIndex, s->startTime});
        return out;
    }

    CalendarViewModel calendar{pm, model, clock, picked};
};

TEST_F(CalendarPlay, PassedTriggersStartTheirScenesAtTheClockAndTheStopRuleStopsThem) {
    ASSERT_EQ(calendar.timeTriggerArray.size(), 2u);
    clock.playMode = PlayMode::PLAYING;
    clock.applyPlayMode();
    tickAfter(1234);
    drag(7 * hour + 50 * minute, 8 * hour + 10 * minute);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 1, 1234}}));
    // The scene's layers run from the clock's position.
    ASSERT_EQ(model.selectedScenes[0]->layers.size(), 1u);
    EXPECT_EQ(model.selectedScenes[0]->layers[0]->startTime, 1234);
    EXPECT_EQ(engine.manager().scheduleLayers.size(), 1u);
    tickAfter(500);
    drag(8 * hour + 11 * minute, 8 * hour + 40 * minute);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 1, 1234}, {1, 0, 1734}}));

    // Back by more than 30 minutes: every scene stops.
    calendar.setTime(7 * hour, true);
    EXPECT_TRUE(playing().empty());
    EXPECT_TRUE(engine.manager().scheduleLayers.empty());
    for (const auto& area : model.areaCellViewModels)
        for (const auto& cell : area.scenes) EXPECT_FALSE(cell.isSelected);

    // A tap on a trigger time plays its scene; tapping it again restarts it once.
    calendar.setTime(8 * hour, false);
    tickAfter(300);
    calendar.setTime(8 * hour, false);
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 1, 2034}}));
    // A tap anywhere else stops.
    calendar.setTime(9 * hour, false);
    EXPECT_TRUE(playing().empty());
}

TEST_F(CalendarPlay, AStillPlayingSceneIsRealignedNeverSelectedTwice) {
    clock.playMode = PlayMode::PLAYING;
    clock.applyPlayMode();
    // Two scenes of the first area play, as a jump-to hand-over leaves them.
    model.selectScene(0, 0, false);
    tickAfter(200);
    model.selectScene(1, 0, false);
    tickAfter(400);
    calendar.setTime(8 * hour, false);  // the trigger of the second one
    // The first playing scene stopped; the triggered one starts again at the clock.
    EXPECT_EQ(playing(), (std::vector<std::vector<int64_t>>{{0, 1, 600}}));
    EXPECT_EQ(model.selectedScenes[0]->layers[0]->startTime, 600);
    EXPECT_EQ(engine.manager().scheduleLayers.size(), 1u);
}

// The triggers name scenes by their place in their area: once the screen moves a scene, its
// trigger starts it at its new place; once it removes one, its trigger starts no other.
TEST_F(CalendarPlay, TriggersFollowScenesMovedOrRemovedOnTheScreen) {
    clock.playMode = PlayMode::PLAYING;
    clock.applyPlayMode();
    auto* triggered = pm.scenesOfArea(0)[1];
    model.moveScene(1, 0, 0);
    ASSERT_EQ(pm.scenesOfArea(0)[0], triggered);
    drag(7 * hour + 50 * minute, 8 * hour + 10 * minute);
    ASSERT_EQ(model.selectedScenes.size(), 1u);
    EXPECT_EQ(model.selectedScenes[0]->scene, triggered);
    calendar.setTime(7 * hour, true);  // back: every scene stops
    ASSERT_TRUE(model.selectedScenes.empty());

    model.editScene = {0, 0};  // scene, area
    model.removeScene();
    drag(7 * hour + 50 * minute, 8 * hour + 10 * minute);
    EXPECT_TRUE(model.selectedScenes.empty());
    EXPECT_EQ(calendar.timeTriggerArray.size(), 1u);  // the second area's
}

}  // namespace
