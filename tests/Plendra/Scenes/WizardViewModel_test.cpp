#include "Scenes/WizardViewModel.h"

#include <gtest/gtest.h>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/TessaroCircleFixtureView.h"
#include "Plendra/Stage/CanvasStandIn.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFavoriteLayers.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"
#include "WizardFixture.h"

using namespace Plendra;

namespace {

using WizardTest = WizardTestSupport::WizardTest;

TEST_F(WizardTest, OpeningGivesEveryAreaItsFlags) {
    ASSERT_EQ(model.areasCellsViewModels.size(), 3u);
    for (auto& a : model.areasCellsViewModels) {
        EXPECT_EQ(a.layersSelected, std::vector<bool>(6, false));
        EXPECT_EQ(a.numberLayerSelected, 0);
    }
    EXPECT_EQ(model.layerSelectedNumbers(), 0);
    EXPECT_EQ(model.preProgrammedLayersCellViewModels[0].name, "Warm");
    // Colours from the highest position down.
    EXPECT_EQ(model.preProgrammedLayersCellViewModels[0].colors.size(), 2u);
    EXPECT_EQ(buttons.back(), false);
}

TEST_F(WizardTest, PicksSurviveAnAreaChangeButPreviewsDoNot) {
    model.selectArea(2);
    EXPECT_TRUE(model.selectLayer(1, false));
    EXPECT_TRUE(model.selectLayer(0, true));
    EXPECT_FALSE(model.selectLayer(0, true));  // already picked
    EXPECT_FALSE(model.selectLayer(4, false));
    EXPECT_FALSE(model.selectLayer(-1, true));
    auto& bar = model.areasCellsViewModels[2];
    EXPECT_EQ(bar.layersSelected, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(bar.numberLayerSelected, 2);
    EXPECT_EQ(model.layerSelectedNumbers(), 2);
    EXPECT_EQ(buttons.back(), true);
    EXPECT_EQ(pm.currentLayers.size(), 2u);
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "4\n");  // two starred, two previews

    model.selectArea(1);
    EXPECT_EQ(pm.currentLayers.size(), 0u);
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "2\n");  // preview copies deleted
    model.selectArea(2);
    EXPECT_EQ(model.areasCellsViewModels[2].numberLayerSelected, 2);
    EXPECT_TRUE(model.deselectLayer(1, false));
    EXPECT_FALSE(model.deselectLayer(1, false));
    EXPECT_EQ(model.layerSelectedNumbers(), 1);
}

// Choosing an area puts the canvas and every view on it in edit mode, whatever mode the
// canvas was left in.
TEST_F(WizardTest, ChoosingAnAreaPutsTheCanvasInEditMode) {
    FixtureViewModel& canvas = engine.fixtureViewModel;
    auto view = TessaroCircleFixtureView::make({0, 0, 10, 10}, 100);
    engine.fixtureModel.fixturesDictionary.push_back({view, {}});
    canvas.editMode = false;
    canvas.propagateEditMode();
    model.selectArea(1);
    EXPECT_TRUE(canvas.editMode);
    EXPECT_TRUE(view->editMode);
    engine.fixtureModel.fixturesDictionary.clear();
}

TEST_F(WizardTest, PreviewPositionsAndFixtures) {
    fixture(1, 3, 4);  // 12 cells, then one
    fixture(1, 1, 1);
    auto* other = fixture(2, 1, 1);
    model.selectArea(1);
    model.selectLayer(0, false);
    auto* preview = model.preProgrammedLayersCellViewModels[0].layerSelected;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->position(), 0);  // nothing scheduled
    EXPECT_EQ(preview->fixture().size(), 2u);
    std::vector<int> numbers;
    for (auto* p : preview->fixturePositions()) numbers.push_back(p->fixturePosition());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers.size(), 13u);
    EXPECT_EQ(numbers.back(), 13);

    pm.scheduleLayers = {preview};
    preview->setPosition(4);
    model.selectLayer(1, false);
    EXPECT_EQ(model.preProgrammedLayersCellViewModels[1].layerSelected->position(), 5);
    pm.scheduleLayers.clear();

    model.selectArea(0);  // the first area previews on every fixture
    model.selectLayer(2, false);
    auto* everywhere = model.preProgrammedLayersCellViewModels[2].layerSelected;
    EXPECT_EQ(everywhere->fixture().size(), 3u);
    EXPECT_NE(std::find(everywhere->fixture().begin(), everywhere->fixture().end(), other),
              everywhere->fixture().end());
}

TEST_F(WizardTest, GeneratingMakesOneScenePerPickAreaByArea) {
    model.selectArea(2);
    model.selectLayer(3, false);
    model.selectLayer(1, true);
    model.selectArea(0);
    model.selectLayer(0, false);
    // Then the wizard closes onto the design screen: each switch reads its flag already set.
    FixtureViewModel& screens = engine.fixtureViewModel;
    screens.showWizardScreen = true;
    std::vector<std::string> switched;
    {
        PlendraTest::CanvasStandIn canvas(screens);
        canvas.onWizardToggle = [&] {
            switched.push_back(screens.showWizardScreen ? "wizard on" : "wizard off");
        };
        canvas.onDesignToggle = [&] {
            switched.push_back(screens.showDesignScreen ? "design on" : "design off");
        };
        model.generateScenes();
    }
    EXPECT_EQ(switched, (std::vector<std::string>{"wizard off", "design on"}));
    EXPECT_EQ(model.layerSelectedNumbers(), 0);
    for (auto& a : model.areasCellsViewModels) {
        EXPECT_EQ(a.numberLayerSelected, 0);
        EXPECT_EQ(std::count(a.layersSelected.begin(), a.layersSelected.end(), true), 0);
    }
    EXPECT_EQ(pm.scenesOfArea(0).back()->name(), "Warm");
    auto bar = pm.scenesOfArea(2);
    ASSERT_EQ(bar.size(), 3u);  // "Scene 1" and the two picks, pre-programmed first
    EXPECT_EQ(bar[1]->name(), "Calm");
    EXPECT_EQ(bar[2]->name(), "Star B");
    EXPECT_EQ(pm.scenesOfArea(1).size(), 1u);
    // Starred copies point at their starred layer; previews are gone from the store.
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "5\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer WHERE favoriteLayer IS NOT NULL"), "1\n");
}

// A cloud copy taken while the wizard is open opens another project, whose areas stand at the
// places the picks named: Generate then makes no scene there, says so and shows its areas.
TEST_F(WizardTest, GenerateAfterTheProjectWasReplacedMakesNothingAndSaysSo) {
    model.selectArea(1);
    model.selectLayer(0, false);
    model.selectLayer(0, true);
    pm.createProject("Cloud copy");
    pm.addArea("Roof", 1);
    pm.reloadCurrentAreas();
    model.generateScenes();
    EXPECT_EQ(buttonLog.replacedTold, 1);
    for (size_t a = 0; a < pm.currentAreas.size(); ++a) {
        EXPECT_EQ(pm.scenesOfArea(a).size(), 1u) << a;
        EXPECT_TRUE(pm.currentAreas[a]->layers().empty()) << a;
    }
    EXPECT_EQ(model.areasCellsViewModels.size(), 2u);
    EXPECT_EQ(model.areasCellsViewModels[1].areaName, "Roof");
    EXPECT_EQ(model.layerSelectedNumbers(), 0);
    // Picked in the project open, Generate makes its scenes.
    model.selectArea(1);
    model.selectLayer(0, false);
    model.generateScenes();
    EXPECT_EQ(pm.scenesOfArea(1).back()->name(), "Warm");
    EXPECT_EQ(buttonLog.replacedTold, 1);
}

TEST_F(WizardTest, ReopeningRemovesPreviewsLeftFromTheLastRun) {
    model.selectArea(1);
    model.selectLayer(0, true);
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "3\n");
    model.reloadWizardData();
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer"), "2\n");
    EXPECT_TRUE(pm.currentLayers.empty());
    EXPECT_EQ(model.layerSelectedNumbers(), 0);
}

// The previews play in the engine as the canvas loads a layer; Generate withdraws every one of
// them from the engine, scheduled by the store or not, so none keeps going to the device.
TEST_F(WizardTest, GenerateTakesThePreviewsOutOfTheEngine) {
    engine.logSink = [](const std::string&) {};
    model.selectLayer(0, false);
    model.selectLayer(1, true);
    EXPECT_EQ(engine.registeredCount(), 2u);
    model.generateScenes();
    EXPECT_EQ(engine.registeredCount(), 0u);
    EXPECT_TRUE(engine.manager().runningEffects().empty());
    EXPECT_TRUE(engine.manager().scheduleEffects.empty());
}

}  // namespace
