/*
 * Checks the scene settings panel from loading a scene's rows, through picking values, to saving
 * them, and then deleting and switching scenes. One rig ties the settings, scene selection, layer
 * and calendar models to a single ProjectManager and EffectEngine, so a save can be followed into
 * the store, the calendar and the scene titles. A pick changes only the model's rows; the scene
 * itself changes on save. The order is therefore load, choose a row, pick a value, save, which the
 * helpers `edit` and `pick` wrap.
 */
#include "Selection/SceneSettingViewModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Plendra/HardwareLink/CountedCalendarView.h"
#include "Plendra/Store/StoreStandIns.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "SceneSettingsRig.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroScene.h"

using namespace Plendra;
using T = SceneSettingType;

namespace {

TEST(SceneSettingLabels, PortsAndLoops) {
    // Port 0 and negative values read as not set, 1 to 8 are ports, and from 9 on the address is
    // the value less 8: 9 gives Address1 and 263 gives Address255.
    const std::pair<int64_t, const char*> ports[] = {{0, "Not Set"},      {1, "Port1"},
                                                     {8, "Port8"},        {9, "Address1"},
                                                     {263, "Address255"}, {-1, "Not Set"}};
    for (auto [port, text] : ports) EXPECT_EQ(portTriggerLabel(port), text) << port;
    EXPECT_EQ(loopLabel(0), "Infinite");
    EXPECT_EQ(loopLabel(99), "99");
}

class SceneSettingTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    SelectionRig::SceneSettingsOf rig{pm, engine};
    // Shorthands for the models inside `rig`, which owns them; `rig` has to stay declared above
    // these references.
    LayerSelectorViewModel& layers = rig.layers;
    SceneSelectionViewModel& selection = rig.selection;
    CalendarViewModel& calendar = rig.calendar;
    SceneSettingViewModel& model = rig.settings;
    std::vector<TessaroScene*> scenes;  // A, B, C

    void SetUp() override {
        pm.createProject("Hall");
        // The project already comes with one scene, so two more make three.
        pm.currentScene->setName("A");
        pm.addScene("B");
        pm.addScene("C");
        scenes = pm.scenesOfCurrentArea();
        ASSERT_EQ(scenes.size(), 3u);
    }
    // The scene and its indices must be set before loadSceneSettings, which builds the rows from
    // them. `pm.currentScene` is left alone, so the edited scene need not be the current one.
    void edit(size_t index) {
        model.areaIndex = 0;
        model.scene = scenes[index];
        model.sceneIndex = int64_t(index);
        model.sceneScettingIsShow = true;
        model.loadSceneSettings();
    }
    // The value is read against the selected row, so the row goes in first: 2 means two loops in
    // one row and the second listed scene in another.
    void pick(T row, int64_t value) {
        model.indexSettingSelected = int64_t(row);
        model.selectSettingValue(value);
    }
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(SceneSettingTest, RowsOfAScene) {
    scenes[1]->setLoop(0);
    scenes[1]->setPort(9);
    edit(1);
    std::vector<std::pair<std::string, std::string>> rows;
    for (auto& r : model.sceneSettingCellList) rows.push_back({r.settingTitle, r.settingValue});
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, std::string>>{{"Scene name", "B"},
                                                                {"Loop", "Infinite"},
                                                                {"Port Trigger", "Address1"},
                                                                {"Jump to scene", "None"},
                                                                {"Calendar triggering", ""}}));
    // The edited scene is left out of its own jump list and "None" takes index 0, so a list index
    // is not the scene's index in the area.
    EXPECT_EQ(model.sceneNameList, (std::vector<std::string>{"None", "A", "C"}));
}

TEST_F(SceneSettingTest, JumpTargetsMapBothWays) {
    struct Case {
        size_t edited;
        int64_t pickedIndex;
        size_t storedTarget;
    };
    // B edited: 1 stores A, 2 stores C; A edited: 1 stores B, 2 stores C.
    const Case cases[] = {{1, 1, 0}, {1, 2, 2}, {0, 1, 1}, {0, 2, 2}, {2, 1, 0}, {2, 2, 1}};
    // Each save rebuilds the calendar's trigger lists.
    PlendraTest::CountedCalendarView shown;
    const auto attached = calendar.attach(shown);
    const int& calendarShown = shown.triggerLists;
    for (const auto& c : cases) {
        edit(c.edited);
        // A finite loop comes first, because a scene that loops without end holds no jump.
        pick(T::Loop, 3);
        pick(T::JumpToScene, c.pickedIndex);
        ASSERT_TRUE(model.saveSceneSettings());
        EXPECT_EQ(scenes[c.edited]->jumpToScene(), scenes[c.storedTarget])
            << c.edited << c.pickedIndex;
        edit(c.edited);  // and loads back as the same row
        EXPECT_EQ(model.sceneSettingCellList[3].settingValueIndex, c.pickedIndex);
    }
    // Six saves and twelve loads add up to six, so loading a scene does not rebuild the lists.
    EXPECT_EQ(calendarShown, 6);
    // Each scene was edited twice and the second pick stands: index 2 is C for A and for B, but B
    // for C.
    EXPECT_EQ(sql("SELECT s.name, t.name FROM TessaroScene s JOIN TessaroScene t ON s.jumpToScene "
                  "= t.id "
                  "ORDER BY s.name"),
              "A|C\nB|C\nC|B\n");
}

// A scene that jumps to itself (from a document) shows its own name in the row; a save that
// only renames keeps the jump, a pick or an endless loop replaces it. A jump outside the area
// loads as "None" and a save clears it.
TEST_F(SceneSettingTest, SelfJumpsAreShownAndKeptForeignOnesLoadAsNone) {
    scenes[1]->setLoop(2);
    struct Case {
        const char* name;
        std::function<void()> edits;
        TessaroScene* stored;
    };
    const Case cases[] = {
        {"renamed only", [this] { model.setSceneName("B2"); }, scenes[1]},
        {"picked C", [this] { pick(T::JumpToScene, 2); }, scenes[2]},
        {"picked None", [this] { pick(T::JumpToScene, 0); }, nullptr},
        {"endless loop", [this] { pick(T::Loop, 0); }, nullptr},
        {"another loop", [this] { pick(T::Loop, 4); }, scenes[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Jump and name are reset for each case but the loop is not: the last case starts from the
        // 0 saved by the one before, and still keeps the jump once it picks 4.
        scenes[1]->setJumpToScene(scenes[1]);
        scenes[1]->setName("B");
        edit(1);
        EXPECT_EQ(model.sceneSettingCellList[3].settingValue, "B");
        c.edits();
        ASSERT_TRUE(model.saveSceneSettings());
        EXPECT_EQ(scenes[1]->jumpToScene(), c.stored);
    }
    // Added to no area, so it is not among the scenes the jump list is built from.
    auto* elsewhere = pm.context().insert<TessaroScene>();
    scenes[1]->setJumpToScene(elsewhere);
    edit(1);
    EXPECT_EQ(model.sceneSettingCellList[3].settingValue, "None");
    EXPECT_EQ(model.sceneSettingCellList[3].settingValueIndex, 0);
    model.saveSceneSettings();
    EXPECT_EQ(scenes[1]->jumpToScene(), nullptr);
}

TEST_F(SceneSettingTest, InfiniteLoopClearsTheJump) {
    edit(0);
    pick(T::Loop, 5);
    pick(T::JumpToScene, 2);
    // The row falls back to "None" at the pick, before anything is saved.
    pick(T::Loop, 0);
    EXPECT_EQ(model.sceneSettingCellList[3].settingValue, "None");
    model.saveSceneSettings();
    EXPECT_EQ(scenes[0]->jumpToScene(), nullptr);
    EXPECT_EQ(scenes[0]->loop(), 0);
    // edit() had set this to true; saving closes the panel.
    EXPECT_FALSE(model.sceneScettingIsShow);
}

TEST_F(SceneSettingTest, ValuesOutsideTheListsAreRefused) {
    edit(0);
    struct Case {
        T row;
        int64_t value;
    };
    // Each value lies just past its list: loops run from 0 to 99, ports end at 263, and with three
    // scenes the jump list has indices 0 to 2. The name and calendar rows take no list value, so
    // even 0 is refused.
    const Case bad[] = {{T::Loop, 100},      {T::Loop, -1},     {T::PortTrigger, 264},
                        {T::JumpToScene, 3}, {T::SceneName, 0}, {T::CalendarTriggering, 0}};
    for (auto c : bad) {
        model.indexSettingSelected = int64_t(c.row);
        EXPECT_FALSE(model.selectSettingValue(c.value)) << int(c.row) << " " << c.value;
    }
    // There are five rows, so 9 names none of them; 0 would be a good value for several real rows,
    // so it is the row that is refused.
    model.indexSettingSelected = 9;
    EXPECT_FALSE(model.selectSettingValue(0));
}

TEST_F(SceneSettingTest, SaveStoresTheRowsAndRetitlesOnlyTheCurrentArea) {
    struct : SceneSelectionViewModel::Listener {
        int64_t retitled = -1;
        void updateSceneName(int64_t i) override { retitled = i; }
    } canvas;
    const auto link = selection.attach(canvas);
    int64_t& retitled = canvas.retitled;
    int64_t updated = -1;
    struct Changes : SceneSettingViewModel::SceneChanges {
        explicit Changes(int64_t& updated) : updated(updated) {}
        void updateScene(int64_t, int64_t s) override { updated = s; }
        int64_t& updated;
    } changes{updated};
    // Declared after `changes`, so the listener is detached before it is destroyed.
    const ListenerSlot<SceneSettingViewModel::SceneChanges>::Registration attached(
        model.sceneChanges(), changes);
    edit(2);
    model.setSceneName("Finale ✨ " + std::string(1000, 'f'));
    pick(T::Loop, 99);
    pick(T::PortTrigger, 263);
    // Read from the store's file between the picks and the save, where scene C still has its old
    // name and loop.
    EXPECT_EQ(sql("SELECT loop FROM TessaroScene WHERE name = 'C'"), "0\n");  // nothing stored yet
    model.saveSceneSettings();
    EXPECT_EQ(retitled, 2);
    EXPECT_EQ(updated, 2);
    // SQLite's length() counts characters, not bytes: the nine before the run of f's, with the
    // emoji as one, and 1000 more make 1009.
    EXPECT_EQ(sql("SELECT length(name), loop, port FROM TessaroScene WHERE loop = 99"),
              "1009|99|263\n");

    pm.addArea("Stage", 1);
    pm.reloadCurrentAreas();
    pm.setCurrentArea(pm.currentAreas[1]);
    retitled = -1;
    // edit() always sets area index 0, while the current area is now the one at index 1. The
    // selection must not be told, or it would retitle a scene of another area.
    edit(2);  // area 0 is no longer current
    model.saveSceneSettings();
    EXPECT_EQ(retitled, -1);
}

// A project from a document may hold a port or loop the lists do not offer: a save that only
// renames the scene keeps them as they were.
TEST_F(SceneSettingTest, RowsLeftAloneKeepWhatTheSceneHeld) {
    // All the loops lie outside 0 to 99 and all the ports outside 0 to 263. 65543 also needs more
    // than 16 bits: cut down to them it would become 7, which looks like a normal port.
    const std::pair<int16_t, int32_t> held[] = {{-2, 300}, {150, 65543}, {32767, -1}};
    for (auto [loop, port] : held) {
        scenes[1]->setLoop(loop);
        scenes[1]->setPort(port);
        edit(1);
        model.setSceneName("Renamed");
        ASSERT_TRUE(model.saveSceneSettings());
        EXPECT_EQ(sql("SELECT loop, port FROM TessaroScene WHERE name = 'Renamed'"),
                  std::to_string(loop) + "|" + std::to_string(port) + "\n");
    }
}

TEST_F(SceneSettingTest, DeleteLoadsTheOldestSceneAndDropsUnsavedEdits) {
    scenes[0]->setName("edited, not saved");
    pm.context().rollback();
    model.sceneIndex = 1;
    ASSERT_TRUE(model.deleteScene());
    EXPECT_EQ(pm.scenesOfCurrentArea().size(), 2u);
    // The row itself goes, not only its link to the area.
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroScene"), "2\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroScene WHERE name = 'B'"), "0\n");
    EXPECT_EQ(pm.currentScene, scenes[0]);
    EXPECT_EQ(scenes[0]->name(), "A");
    // Two scenes are left, so 5 is out of range and nothing is deleted.
    model.sceneIndex = 5;
    EXPECT_FALSE(model.deleteScene());
    model.sceneIndex = 0;
    EXPECT_TRUE(model.deleteScene());
    // The index is valid here, so the refusal comes from this being the area's only scene.
    model.sceneIndex = 0;
    EXPECT_FALSE(model.deleteScene());  // the last scene stays
}

TEST_F(SceneSettingTest, LoadingASceneRollsBackAndResets) {
    StoreTest::LayerRowsStandIn rows(pm);
    layers.currentlySelectedLayerRow = 1;
    engine.timeViewModel.timeElapsed = 500;
    // Keeps the old effect alive, so that a new one cannot reuse its address and compare equal
    // below.
    const auto before = engine.manager().currentEffect;
    // An unsaved edit on the very scene about to be loaded: reading "C" afterwards shows that the
    // rollback ran.
    scenes[2]->setName("unsaved");
    selection.sceneIndex = 2;
    EXPECT_TRUE(selection.loadSelectedScene());
    EXPECT_EQ(pm.currentScene, scenes[2]);
    EXPECT_EQ(scenes[2]->name(), "C");
    // No layer row selected, a fresh current effect and the clock back at zero.
    EXPECT_EQ(layers.currentlySelectedLayerRow, -1);
    // Checked before the comparison, because a null effect would differ from `before` too.
    ASSERT_TRUE(engine.manager().currentEffect);
    EXPECT_NE(engine.manager().currentEffect, before);
    EXPECT_EQ(engine.timeViewModel.timeElapsed, 0);
    EXPECT_EQ(rows.loads, 1);
    EXPECT_EQ(pm.currentLayer, nullptr);
    // Indices 0 to 2 exist. The refused load leaves the current scene as it was.
    selection.sceneIndex = 3;
    EXPECT_FALSE(selection.loadSelectedScene());
    EXPECT_EQ(pm.currentScene, scenes[2]);
}

}  // namespace
