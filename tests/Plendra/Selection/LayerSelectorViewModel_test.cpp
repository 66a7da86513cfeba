/*
 * Checks how layers are created, named, moved and removed through LayerSelectorViewModel, and what
 * that does to the canvas, the timeline and the store. The fixture shares one ProjectManager and
 * one EffectEngine with the model: fixtures are put in the engine's dictionary, the model reads
 * the selection from there, and results are read from `pm`, from the views or by SQL from the
 * store's file. Several tests change layers through `pm` alone, to see that the model follows the
 * store's notices. A table of the effect types comes first, since the stored numbers and names of
 * layers rest on it.
 */
#include "Selection/LayerSelectorViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"

using namespace Plendra;
namespace E = EffectTypes;

namespace {

// Ties each stored index to its name and image. The indices are what layers keep in the store, so
// renumbering a kind would change the meaning of saved projects.
TEST(EffectType, FifteenKindsWithTheirNamesAndImages) {
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "Basic", "basic"},        {1, "Rainbow", "rainbow"},   {2, "Chaser", "chaser"},
        {3, "Curve", "curve"},        {4, "Sparkler", "sparkler"}, {5, "Sweep", "matrix"},
        {6, "Burst", "matrix"},       {7, "Butterfly", "matrix"},  {8, "Knightrider", "matrix"},
        {9, "Random Fill", "matrix"}, {10, "Rain", "matrix"},      {11, "Graph", "matrix"},
        {12, "Bouncing", "matrix"},   {13, "Fire", "matrix"},      {14, "Matrix", "matrix"},
    };
    ASSERT_EQ(E::allTypes().size(), 15u);
    for (auto [index, name, image] : cases) {
        auto type = E::fromStored(index);
        // Asserted rather than expected, because the lines below dereference `type`.
        ASSERT_TRUE(type) << index;
        EXPECT_EQ(E::name(*type), name);
        EXPECT_EQ(E::fromName(name), type);
        EXPECT_EQ(E::storedIndex(*type), index);
        EXPECT_EQ(E::imageName(index), image);
    }
    // Names match exactly: a different case or a trailing space finds no type.
    for (const char* bad : {"basic", "Random fill", "", "Matrix "}) EXPECT_FALSE(E::fromName(bad));
    for (int64_t bad : {-1, 15, 32767}) EXPECT_FALSE(E::fromStored(bad));
    // Unlike fromStored, imageName has an answer for an index outside the table and falls back to
    // "matrix".
    EXPECT_EQ(E::imageName(200), "matrix");
}

// The canvas's fixtures are the engine's; selected ones are taken in the order they were
// selected, which the tests set apart from the canvas's order.
class LayerListTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    // Built from the three members above it and destroyed before them, so the model does not
    // outlive the store or engine it was given.
    std::shared_ptr<LayerSelectorViewModel> model =
        LayerSelectorViewModel::make(pm, engine, playWrite);

    void SetUp() override { pm.createProject("Hall"); }
    // Runs before the members are destroyed, so the engine goes down with no canvas entries left
    // in it.
    void TearDown() override { engine.fixtureModel.fixturesDictionary.clear(); }
    // Selected at `selectedAt` when it is above 0.
    LayerSelectorViewModel::FixtureView fixture(TessaroArea* area, int16_t rows, int16_t columns,
                                                double selectedAt) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setRows(rows), f->setColumns(columns);
        area->addFixturesObject(f);
        LayerSelectorViewModel::FixtureView v{TessaroTouchMoveView::make(), f};
        // White to start with, so that a blackout is visible as a change to black.
        v.view->fixtureFillColor = RgbaColor::white();
        if (selectedAt > 0) {
            v.view->tessaroSelectedMode = TessaroSelectedMode::Selected;
            v.view->timeSelected = selectedAt;
        }
        engine.fixtureModel.fixturesDictionary.push_back({v.view, FixtureViewModel::handleOf(f)});
        return v;
    }
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(LayerListTest, NewLayersComeOnTop) {
    EXPECT_TRUE(model->layerCellViewModels.empty());
    auto& effects = engine.manager();
    // Holding `before` keeps the old effect alive. Otherwise a new effect could be allocated at
    // the same address and the inequality below would prove nothing.
    const auto before = std::make_shared<ColorEffect>(engine);
    effects.currentEffect = before;
    model->layerTypeCreated = EffectType::CHASER;
    model->createLayerForSelectedFixtures();
    EXPECT_EQ(model->layerNames(), (std::vector<std::string>{"Chaser"}));
    EXPECT_EQ(model->currentlySelectedLayerRow, 0);
    // The engine's current effect is a fresh plain colour, running.
    ASSERT_NE(effects.currentEffect, nullptr);
    EXPECT_NE(effects.currentEffect, before);
    EXPECT_FALSE(effects.currentEffect->paused());
    model->layerTypeCreated = EffectType::CHASER;
    model->createLayerForSelectedFixtures();
    model->layerTypeCreated = EffectType::FIRE_MATRIX;
    model->createLayerForSelectedFixtures();
    EXPECT_EQ(model->layerNames(), (std::vector<std::string>{"Fire", "Chaser", "Chaser"}));
    // Type 13 is "Fire" in the table above, and the newest layer is at the front of the store's
    // list too.
    EXPECT_EQ(pm.currentLayers.front()->type(), 13);
    EXPECT_EQ(pm.currentLayer, pm.currentLayers.front());
    // Emptying the cells first makes the reload build them from the store's layers, which shows
    // that the order is the store's and not only that of the cells.
    model->layerCellViewModels.clear();
    model->reloadLayerCells();
    EXPECT_EQ(model->layerNames(), (std::vector<std::string>{"Fire", "Chaser", "Chaser"}));
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "3\n");
    // Each layer takes 24 off 364, so three layers give 292.
    EXPECT_EQ(model->containerYPosition(), 364 - 3 * 24);
}

// The new layer is edited on: the canvas's model and every view end in edit mode.
TEST_F(LayerListTest, TheNewLayerIsLeftInEditMode) {
    auto chosen = fixture(pm.currentAreas[0], 1, 1, 1);
    auto other = fixture(pm.currentAreas[0], 1, 1, 0);
    auto& canvas = engine.fixtureViewModel;
    // Switched off first, so that the true below can only come from creating the layer.
    canvas.editMode = false;
    model->createLayerForSelectedFixtures();
    EXPECT_TRUE(canvas.editMode);
    EXPECT_TRUE(chosen.view->editMode);
    EXPECT_TRUE(other.view->editMode);
}

// A layer for a large selection numbers its fixtures' cells in selection order, each once, the
// canvas and the store's positions gone over a few times, not once a fixture.
TEST_F(LayerListTest, ALayerForManySelectedFixturesGoesOverTheCanvasAndThePositionsOnce) {
    std::vector<LayerSelectorViewModel::FixtureView> selected;
    // Since 37 and 300 share no factor, (i * 37) % 300 + 1 gives each of 1 to 300 once: there are
    // no ties, and the selection order differs from the canvas's. Every 25th fixture, from i = 4
    // on, is a 2 by 2 matrix with four cells.
    for (int i = 0; i < 300; ++i) {
        const bool matrix = i % 25 == 4;
        auto v = fixture(pm.currentAreas[0], matrix ? 2 : 1, matrix ? 2 : 1, (i * 37) % 300 + 1);
        // A third of the fixtures go back to Unselected but keep their selection time, so the mode
        // alone has to leave them out. That leaves 200 selected, 8 of them matrices, with 192 + 8
        // * 4 = 224 cells.
        if (i % 3 != 1)
            selected.push_back(v);
        else
            v.view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    }
    std::sort(selected.begin(), selected.end(), [](const auto& a, const auto& b) {
        return a.view->timeSelected < b.view->timeSelected;
    });
    // The counters also run while the canvas is being built, so only their growth during the call
    // is compared.
    const uint64_t passes = engine.fixtureModel.entryPasses();
    const uint64_t searches = pm.positionSearches();
    model->createLayerForSelectedFixtures();
    EXPECT_LE(engine.fixtureModel.entryPasses() - passes, 4u) << "the canvas searched for each";
    EXPECT_EQ(pm.positionSearches() - searches, 1u) << "the positions searched for each";
    int next = 1;
    // `next` runs on across fixtures: each one must hold an unbroken block that starts where the
    // one selected before it ended. The numbers are sorted because the order in which a fixture
    // lists its positions is not what is tested.
    for (const auto& v : selected) {
        std::vector<int> numbers, expected;
        for (auto* p : v.fixture->fixturePosition()) numbers.push_back(p->fixturePosition());
        std::sort(numbers.begin(), numbers.end());
        for (int k = 0; k < v.fixture->rows() * v.fixture->columns(); ++k)
            expected.push_back(next++);
        EXPECT_EQ(numbers, expected);
    }
    EXPECT_EQ(pm.currentLayers.front()->fixture().size(), selected.size());
}

TEST_F(LayerListTest, PositionsFollowTheSelectionOrderAndNeverOverlap) {
    // Added as c, a, b but selected as a, b, c. Numbering by canvas order would give c the 1; by
    // selection order a gets 1 to 4, b 5 to 8 and c 9.
    auto c = fixture(pm.currentAreas[0], 1, 1, 30);
    auto a = fixture(pm.currentAreas[0], 2, 2, 10);
    auto unselected = fixture(pm.currentAreas[0], 1, 1, 0);
    auto b = fixture(pm.currentAreas[0], 2, 2, 20);
    model->createLayerForSelectedFixtures();
    auto numbers = [](TessaroFixture* f) {
        std::vector<int> n;
        for (auto* p : f->fixturePosition()) n.push_back(p->fixturePosition());
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(numbers(a.fixture), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(numbers(b.fixture), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(numbers(c.fixture), (std::vector<int>{9}));
    // Nine distinct numbers for 4 + 4 + 1 cells: no two cells share one.
    EXPECT_EQ(sql("SELECT count(DISTINCT fixturePosition) FROM TessaroFixturePosition"), "9\n");
    EXPECT_EQ(pm.currentLayers.front()->fixture().size(), 3u);
    EXPECT_TRUE(unselected.fixture->fixturePosition().empty());
}

TEST_F(LayerListTest, BlackoutCoversEveryAreaOnlyFromTheFirst) {
    pm.addArea("Stage", 1);
    auto* first = pm.currentAreas[0];
    auto* stage = pm.currentAreas[1];
    auto inFirst = fixture(first, 1, 1, 0);
    auto onStage = fixture(stage, 1, 1, 0);
    auto chosen = fixture(stage, 1, 1, 1);
    pm.setCurrentArea(stage);
    // Created from the second area, the layer darkens only that area's unselected fixtures; the
    // selected one keeps its colour.
    model->createLayerForSelectedFixtures();
    EXPECT_EQ(inFirst.view->fixtureFillColor, RgbaColor::white());
    EXPECT_EQ(onStage.view->fixtureFillColor, RgbaColor::black());
    EXPECT_EQ(chosen.view->fixtureFillColor, RgbaColor::white());
    // Put back to white, so that the black seen next comes from the second layer, made from the
    // first area.
    onStage.view->fixtureFillColor = RgbaColor::white();
    pm.setCurrentArea(first);
    model->createLayerForSelectedFixtures();
    EXPECT_EQ(inFirst.view->fixtureFillColor, RgbaColor::black());
    EXPECT_EQ(onStage.view->fixtureFillColor, RgbaColor::black());
    // Nothing is blacked out while scenes play.
    inFirst.view->fixtureFillColor = RgbaColor::white();
    playWrite.choose();
    model->createLayerForSelectedFixtures();
    EXPECT_EQ(inFirst.view->fixtureFillColor, RgbaColor::white());
}

TEST_F(LayerListTest, RenameAndRemove) {
    model->createLayerForSelectedFixtures();
    // No type was set, and such layers are named "Rainbow", which is why the rename below repeats
    // the name they already have.
    model->createLayerForSelectedFixtures();
    auto* top = pm.currentLayers[0];
    top->setIsFavorite(true);
    EXPECT_TRUE(model->renameLayer("Rainbow", 0));  // same name still clears the flag
    EXPECT_FALSE(top->isFavorite());
    EXPECT_TRUE(model->renameLayer("Ünï 灯\n", 1));
    EXPECT_EQ(model->layerNames()[1], "Ünï 灯\n");
    // With two layers, rows 0 and 1 exist; a row outside them is refused.
    EXPECT_FALSE(model->renameLayer("x", 2));
    EXPECT_FALSE(model->renameLayer("x", -1));

    auto* other = pm.context().insert<TessaroScene>();
    // Sharing the layer with a second scene shows that removal cuts only the link to the current
    // scene; the SQL count at the end still finds both layers.
    other->addLayersObject(top);
    EXPECT_TRUE(model->removeLayerFromScene(0));
    EXPECT_EQ(model->layerCellViewModels.size(), 1u);
    EXPECT_EQ(pm.currentLayers.size(), 1u);
    EXPECT_EQ(top->area(), pm.currentArea);  // stays in its area and the other scene
    EXPECT_EQ(other->layers().size(), 1u);
    EXPECT_FALSE(model->removeLayerFromScene(4));
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "2\n");
}

// The timeline open beside the list names the renamed layer on its row at once, and keeps the
// row it had selected.
TEST_F(LayerListTest, ARenameShowsOnTheOpenTimeline) {
    model->createLayerForSelectedFixtures();
    model->createLayerForSelectedFixtures();
    TimelineViewModel& timeline = engine.timelineViewModel;
    timeline.timelineToggleValue = 1;
    // With the toggle at 1 the timeline has one row a layer, in the order of `pm.currentLayers`,
    // so row 1 is the same layer in both lists.
    timeline.reloadTimeline();
    timeline.selectEffect(1);
    ASSERT_EQ(timeline.timelineCellVMs.size(), 2u);
    EXPECT_TRUE(model->renameLayer("Sunrise", 1));
    EXPECT_EQ(timeline.timelineCellVMs[1].name, "Sunrise");
    EXPECT_EQ(timeline.timelineCellVMs[1].layer, pm.currentLayers[1]);
    EXPECT_EQ(timeline.selectedEffectIndex, std::optional<size_t>(1));
}

// The timeline moves layers through the store as the list's own drag does: the highlighted row
// follows its layer either way.
TEST_F(LayerListTest, TheHighlightFollowsItsLayerWhereverTheMoveWasMade) {
    for (int i = 0; i < 4; ++i) pm.createLayer(0);
    pm.scheduleLayers = pm.currentLayers;
    model->reloadLayerCells();
    const auto layers = pm.currentLayers;
    struct Case {
        int64_t selected;
        size_t from, to;
        int64_t expected;
    };
    // In turn: the highlighted layer itself moves from 1 to 3; one from below goes above it and
    // pushes it from 1 to 2; one from above goes below it and lifts it from 2 to 1; a move wholly
    // beneath leaves it; and with no highlight, -1 stays -1.
    const Case cases[] = {{1, 1, 3, 3}, {1, 3, 0, 2}, {2, 0, 3, 1}, {0, 2, 3, 0}, {-1, 0, 2, -1}};
    for (const auto& c : cases) {
        model->currentlySelectedLayerRow = c.selected;
        // Looked up afresh for each case, as the moves add up on the same list.
        const TessaroLayer* highlighted =
            c.selected >= 0 ? pm.currentLayers[size_t(c.selected)] : nullptr;
        // The move goes to the store and not to the model, so the row can follow only through the
        // store's notice.
        pm.moveLayer(c.from, c.to);
        EXPECT_EQ(model->currentlySelectedLayerRow, c.expected) << c.from << ">" << c.to;
        if (highlighted) {
            EXPECT_EQ(pm.currentLayers[size_t(model->currentlySelectedLayerRow)], highlighted);
        }
    }
    EXPECT_EQ(pm.currentLayers.size(), layers.size());
}

TEST_F(LayerListTest, TheStoreForgetsTheModelOnceItGoes) {
    // Nothing is expected by value here: the test passes if the store's later notices run without
    // reaching the destroyed model.
    model.reset();
    pm.createLayer(0);  // the store's layer notices reach nothing once the model is gone
    pm.loadSceneLayers();
}

TEST_F(LayerListTest, SlideRule) {
    struct : LayerSelectorViewModel::Listener {
        int outs = 0, ins = 0;
        void addLayerClosure() override {}
        void slideOutLayerContainer() override { ++outs; }
        void slideInLayerContainer() override { ++ins; }
    } canvas;
    const auto link = model->attach(canvas);
    // References, so each check reads the listener's current counts.
    const int &outs = canvas.outs, &ins = canvas.ins;
    // The speed must exceed 400 in either direction; exactly 400 starts nothing.
    model->setSlideVelocity(400);
    model->setSlideVelocity(-400);
    EXPECT_EQ(outs + ins, 0);
    model->setSlideVelocity(400.5);
    EXPECT_FALSE(model->layerIsSlidIn);
    model->setSlideVelocity(-1000);  // the slide still runs
    EXPECT_EQ(ins, 0);
    // Until this call the running slide swallows further velocities, as it did the -1000 above.
    model->slideAnimationEnded();
    model->setSlideVelocity(500);  // already out
    EXPECT_EQ(outs, 1);
    model->setSlideVelocity(-401);
    model->slideAnimationEnded();
    model->setSlideVelocity(-401);
    // The second -401 counts although the container was already in, while a slide out from the out
    // position is ignored.
    EXPECT_EQ(ins, 2);
    EXPECT_TRUE(model->layerIsSlidIn);
}

}  // namespace
