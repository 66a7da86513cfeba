/*
 * Drives the area list of a project through its model, with real project data kept in a temporary
 * folder. Most checks compare three places that must agree after a change: the model's rows, the
 * areas held by the project manager, and the stored rows read back with SQL. The canvas is
 * imitated by filling the fixture dictionary by hand, and listeners count or record what the model
 * asks the screen to do. Later cases cover moving selected fixtures into a new area and the
 * velocity rule that slides the area container in and out.
 */
#include "Selection/AreaSelectorViewModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Effects/EffectEngine.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Patch/PropertyNeighbours.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"

using namespace Plendra;

namespace {

// The fixture is itself the table the model reports to; private inheritance still lets it pass
// itself to attach from inside the class.
class AreaListTest : public ::testing::Test, private AreaSelectorViewModel::Table {
protected:
    StoreTest::TempFolder dir;
    // Declaration order matters from here on: each object is built from references to those above
    // it, and destruction runs in reverse.
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    LayerSelectorViewModel layers{pm, engine, playWrite};
    SceneSelectionViewModel selection{pm, layers, engine};
    AreaSelectorViewModel model{pm, selection, engine.fixtureModel};
    std::vector<TessaroFixture*> selected;
    int reloads = 0;
    // Stands last so that the reload counter is initialised before the model can call back, and
    // the registration ends before the model it belongs to.
    ListenerSlot<AreaSelectorViewModel::Table>::Registration link{model.attach(*this)};

    void reloadAreaTableViewClosure() override { ++reloads; }
    void updateCellNameVisibility() override {}
    void updateAreasContainerSize() override {}

    void SetUp() override {
        pm.createProject("Hall");
        model.buildAreaCells();
    }
    // The canvas shows one selected view per fixture, selected in this order.
    void select(const std::vector<TessaroFixture*>& fixtures) {
        selected = fixtures;
        // Emptied first, so a second call replaces the selection instead of adding to it.
        engine.fixtureModel.fixturesDictionary.clear();
        for (auto* f : fixtures) {
            auto view = TessaroTouchMoveView::make();
            view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
            engine.fixtureModel.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(f)});
        }
    }
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

// Row 0 is the first area, Global, so Zone n sits in row n and 13 inserts give 14 areas. The
// colour numbers run from 1 to 12 and wrap to 1, not 0: the 13th new area has colour 1 again.
TEST_F(AreaListTest, NewAreasCycleThroughTheColoursAndTakeFreeNames) {
    std::vector<int64_t> colours;
    for (int i = 0; i < 13; ++i) {
        model.insertArea(model.nextAreaName());
        colours.push_back(pm.currentAreas.back()->color());
    }
    EXPECT_EQ(colours, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    EXPECT_EQ(model.areaNames()[1], "Zone 1");
    EXPECT_EQ(model.areaNames()[13], "Zone 13");
    EXPECT_EQ(model.currentlySelectedCellRow, 13);
    EXPECT_EQ(pm.currentArea, pm.currentAreas.back());
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroArea"), "14\n");
    // The palette is indexed by the colour number itself, and row 12 is the area that got colour
    // 12.
    const auto& purple = ProjectManager::areaColors()[12];
    EXPECT_EQ(model.areaCellViewModels[12].areaColor,
              (RgbaColor{purple[0], purple[1], purple[2], 1}));

    // Global, Zone 1 .. Zone 13; deleting Zone 1 leaves 13 areas, so the next is Zone 14.
    EXPECT_TRUE(model.deleteArea(1));
    EXPECT_EQ(model.nextAreaName(), "Zone 14");
    EXPECT_EQ(model.areaCellViewModels.size(), pm.currentAreas.size());
}

// The next colour follows from the number of areas, as (areas - 1) mod 12 + 1: 13 areas give 12
// mod 12 + 1 = 1, and 24 give 23 mod 12 + 1 = 12.
TEST_F(AreaListTest, AReopenedProjectContinuesTheColourCycle) {
    // Areas of the project (the first included) -> colour of the next new area.
    for (auto [areas, expected] : {std::pair{1, 1}, {5, 5}, {12, 12}, {13, 1}, {24, 12}}) {
        pm.createProject(std::string("P").append(std::to_string(areas)));
        // Starts at 1 because the new project already has its first area. These areas bypass the
        // model, so its own inserts cannot have advanced the cycle for them.
        for (int i = 1; i < areas; ++i) pm.addArea("Zone", 0);
        pm.projectPosition = 0;  // the newest
        pm.openSelectedProject();
        // The model outlives each project of the loop, so the rows of the previous one are dropped
        // before the new ones are built.
        model.areaCellViewModels.clear();
        model.buildAreaCells();
        model.insertArea(model.nextAreaName());
        EXPECT_EQ(pm.currentAreas.back()->color(), expected) << areas << " areas";
        EXPECT_EQ(model.areaCellViewModels.back().areaColor,
                  AreaSelectorViewModel::areaColor(expected))
            << areas << " areas";
    }
}

TEST_F(AreaListTest, TheNextNameSkipsNamesInUse) {
    model.insertArea(model.nextAreaName());  // Zone 1
    model.insertArea(model.nextAreaName());  // Zone 2
    model.deleteArea(1);
    // Global and Zone 2 are left. The freed name Zone 1 is not given out again, and Zone 2 is
    // taken.
    EXPECT_EQ(model.nextAreaName(), "Zone 3");
}

TEST_F(AreaListTest, EveryAreaKeepsItsRowAlsoWithSharedNames) {
    model.insertArea("Stage");
    model.insertArea("Stage");
    ASSERT_EQ(model.areaCellViewModels.size(), 3u);
    model.areaCellViewModels.clear();
    model.buildAreaCells();
    EXPECT_EQ(model.areaNames(), (std::vector<std::string>{"Global", "Stage", "Stage"}));
    // Renaming goes by row, so one of two areas with equal names can be changed.
    EXPECT_TRUE(model.renameArea("Bar", 2));
    EXPECT_EQ(model.areaNames()[2], "Bar");
    EXPECT_EQ(pm.currentAreas[2]->name(), "Bar");
}

TEST_F(AreaListTest, RenamesAndDeletesAreBounded) {
    model.insertArea("Stage");
    EXPECT_FALSE(model.renameArea("", 1));
    // Blanks are a name like any other; only the empty one is refused.
    for (const std::string blank : {" ", "\n", "\t \r"}) {
        EXPECT_TRUE(model.renameArea(blank, 1));
        EXPECT_EQ(pm.currentAreas[1]->name(), blank);
    }
    // With two areas the valid rows are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(model.renameArea("X", 2));
    EXPECT_FALSE(model.renameArea("X", -1));
    std::string lng = "Zöne 灯 " + std::string(3000, 'z');
    EXPECT_TRUE(model.renameArea(lng, 1));
    // SQLite's length counts characters, not bytes: 7 before the run of z plus 3000 make 3007,
    // where the UTF-8 bytes would be 3010.
    EXPECT_EQ(sql("SELECT length(name) FROM TessaroArea WHERE color = 1"), "3007\n");
    EXPECT_FALSE(model.deleteArea(0));  // the first area stays
    EXPECT_FALSE(model.deleteArea(5));
    EXPECT_EQ(pm.currentAreas.size(), 2u);
}

TEST_F(AreaListTest, FirstRowCountsTheWholeCanvas) {
    model.insertArea("Stage");
    for (int i = 0; i < 3; ++i)
        pm.currentAreas[1]->addFixturesObject(pm.context().insert<TessaroFixture>());
    // These canvas entries carry no fixture, so the 7 in the first row can come only from the size
    // of the dictionary, not from the fixtures of an area.
    for (int i = 0; i < 7; ++i)
        engine.fixtureModel.fixturesDictionary.push_back({TessaroTouchMoveView::make(), nullptr});
    // Reset so that the count below covers the refresh alone, not the inserts before it.
    reloads = 0;
    model.refreshAreaCells();
    EXPECT_EQ(model.areaCellViewModels[0].numberFixtures, 7);
    EXPECT_EQ(model.areaCellViewModels[1].numberFixtures, 3);
    EXPECT_EQ(reloads, 3);
}

TEST_F(AreaListTest, AddingWarnsWhenLayersOutsideTheFirstHoldTheSelection) {
    auto* mine = pm.context().insert<TessaroFixture>();
    pm.currentAreas[0]->addFixturesObject(mine);
    model.insertArea("Stage");
    auto* other = pm.context().insert<TessaroFixture>();
    pm.currentAreas[1]->addFixturesObject(other);
    auto* layer = pm.context().insert<TessaroLayer>();
    layer->setArea(pm.currentAreas[1]);
    other->addLayerObject(layer);
    struct : AreaSelectorViewModel::Listener {
        // Empty means the model did not call at all, which differs from a call with false.
        std::optional<bool> warned;
        void showEffectsWillChangeMessage(bool b) override { warned = b; }
        void slideOutAreaContainer() override {}
        void slideInAreaContainer() override {}
    } canvas;
    const auto link = model.attach(canvas);
    auto& warned = canvas.warned;
    // Both conditions hold here: a fixture of the first area is selected, and a layer of another
    // area holds a selected fixture. The model then warns and leaves the area unadded.
    select({other, mine});
    model.addNewArea("Bar");
    EXPECT_EQ(warned, true);
    EXPECT_EQ(pm.currentAreas.size(), 2u);
    // No selected fixture of the first area: added at once.
    warned.reset();
    select({other});
    model.addNewArea("Bar");
    // This tests whether the optional is empty, so even a warning called with false would fail it.
    EXPECT_FALSE(warned);
    EXPECT_EQ(pm.currentAreas.size(), 3u);
    EXPECT_EQ(other->area(), pm.currentAreas[1]);
}

TEST_F(AreaListTest, SelectedFixturesOfTheFirstAreaMoveIntoANewArea) {
    std::vector<TessaroFixture*> chosen;
    // The selection is read through a reference to the list above, so it can be filled after
    // construction. The test never calls this object directly; it shares the project manager with
    // the area model.
    FixturePropertyViewModel properties{pm, PatchTest::selectionOnly([&] {
                                            std::vector<FixturePropertyViewModel::Selected> s;
                                            for (auto* f : chosen)
                                                s.push_back({TessaroTouchMoveView::make(), f});
                                            return s;
                                        })};
    // Nothing is chosen yet, so this insert moves no fixture.
    model.insertArea("Stage");
    auto* mine = pm.context().insert<TessaroFixture>();
    pm.currentAreas[0]->addFixturesObject(mine);
    auto* theirs = pm.context().insert<TessaroFixture>();
    pm.currentAreas[1]->addFixturesObject(theirs);
    auto* loose = pm.context().insert<TessaroFixture>();
    chosen = {mine, theirs, loose};
    // Of the three chosen fixtures only the one in the first area moves; one in another area stays
    // there, and one without an area stays without.
    model.insertArea("Bar");
    EXPECT_EQ(mine->area(), pm.currentAreas[2]);
    EXPECT_EQ(theirs->area(), pm.currentAreas[1]);
    EXPECT_EQ(loose->area(), nullptr);
    EXPECT_FALSE(properties.newArea);
    // The inner join leaves out the fixture without an area, hence two rows for three fixtures.
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT a.name FROM TessaroFixture f JOIN TessaroArea a ON f.area = "
                             "a.id ORDER BY f.id"),
              "Bar\nStage\n");
}

TEST_F(AreaListTest, ANewAreaOpensOnItsFirstScene) {
    // Set away from 0 so that the reset by the insert can be seen.
    selection.sceneIndex = 3;
    model.insertArea("Stage");
    EXPECT_EQ(selection.sceneIndex, 0);
    EXPECT_EQ(pm.currentArea, pm.currentAreas[1]);
    EXPECT_EQ(pm.currentScene, pm.scenesOfArea(1).front());
    EXPECT_EQ(pm.currentScene->name(), "Scene 1");
}

// A slide needs a speed beyond 400 either way: 400 and -400 do nothing, 401 slides out and -401
// slides in. Until the running animation is reported as ended, further velocities are ignored. NaN
// compares false with both limits and changes nothing, while infinity counts as a slide out.
TEST_F(AreaListTest, SlideRule) {
    struct Step {
        double velocity;
        bool endAnimation;
        bool slidIn;
        // Running totals over all steps so far, not the calls of one step. They show that sliding
        // in while already in still calls the listener again, from 1 to 2.
        int outs, ins;
    };
    const Step steps[] = {
        {400, true, true, 0, 0},   {-400, true, true, 0, 0},
        {401, false, false, 1, 0}, {-900, true, false, 1, 0},  // ignored while sliding
        {-401, true, true, 1, 1},  {-401, true, true, 1, 2},
        {NAN, true, true, 1, 2},   {INFINITY, true, false, 2, 2},
    };
    struct : AreaSelectorViewModel::Listener {
        int outs = 0, ins = 0;
        void showEffectsWillChangeMessage(bool) override {}
        void slideOutAreaContainer() override { ++outs; }
        void slideInAreaContainer() override { ++ins; }
    } canvas;
    const auto link = model.attach(canvas);
    const int &outs = canvas.outs, &ins = canvas.ins;
    for (const auto& s : steps) {
        model.setSlideVelocity(s.velocity);
        EXPECT_EQ(model.areaIsSlidIn, s.slidIn) << s.velocity;
        EXPECT_EQ(outs, s.outs) << s.velocity;
        EXPECT_EQ(ins, s.ins) << s.velocity;
        // Also called after steps that started no slide, which must leave the state as it was.
        if (s.endAnimation) model.slideAnimationEnded();
    }
}

}  // namespace
