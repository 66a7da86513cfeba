#include "EffectEditors/EffectEditorViewModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "EffectEditorsTestSupport.h"
#include "Effects/EffectFactory.h"
#include "Plendra/Stage/CanvasStandIn.h"

namespace PlendraTest {
namespace {

using StoreTest::sql;

class EffectEditor : public LayerEditorTest {
protected:
    void SetUp() override {
        LayerEditorTest::SetUp();
        // Created after the base set-up, so effectEditViews holds just what the test itself
        // causes.
        canvas.emplace(engine->fixtureViewModel);
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, while the engine it listens to is still there.
        canvas.reset();
        LayerEditorTest::TearDown();
    }

    // Hears the effect editor's views shown and hidden.
    std::optional<CanvasStandIn> canvas;
};

TEST_F(EffectEditor, CancelLeavesTheStoreFileAsItWas) {
    const std::string file = dir.file("Tessaro.sqlite");
    const std::string query = "SELECT endTime, speedPercent FROM TessaroLayer";
    const std::string before = sql(file, query);
    // Two empty results would compare equal after the cancel and prove nothing.
    ASSERT_FALSE(before.empty());
    // One edit goes through the parameter page, the other straight to the layer. Cancelling has to
    // undo both kinds: the end time returns from 9000 to the 500 the base fixture saved.
    parameters->updateParameter(0, 77);
    layer->setEndTime(9000);
    editor->cancel();
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(sql(file, query), before);
    // SQLite answers this check with a single row "ok" when it finds no damage; the helper ends
    // each row with a newline.
    EXPECT_EQ(sql(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(layer->endTime(), 500);
    // Comparing the whole record shows that the views were hidden exactly once and not shown
    // again.
    EXPECT_EQ(canvas->effectEditViews, std::vector<bool>{false});
    EXPECT_FALSE(engine->fixtureViewModel.showEffectEditorViews);
}

TEST_F(EffectEditor, SaveWritesTheLiveEdits) {
    layer->setEndTime(9000);
    editor->save();
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_TRUE(editor->saveEffectModification);
    // Read from the file and not from the layer, which held 9000 before the save as well.
    EXPECT_EQ(sql(dir.file("Tessaro.sqlite"), "SELECT endTime FROM TessaroLayer"), "9000\n");
    EXPECT_EQ(canvas->effectEditViews, std::vector<bool>{false});
}

TEST_F(EffectEditor, CancelWithoutALayerStoresNoNewOne) {
    pm.setCurrentLayer(nullptr);
    editor->cancel();
    // Saving afterwards would write out any layer the cancel had left in the context, so a count
    // of 1 means just the fixture's own layer exists.
    pm.saveContext();
    EXPECT_EQ(sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroLayer"), "1\n");
    EXPECT_NE(manager().currentEffect, nullptr);
}

TEST_F(EffectEditor, ClosingRestoresTheViewsOfTheEditedArea) {
    auto* other = pm.context().insert<TessaroArea>();
    pm.currentAreas = {other, area};  // the current area is not the first
    auto mine = storedFixture(area, "mine");
    auto theirs = storedFixture(other, "theirs");
    auto scene = storedFixture(area, "scene");
    std::map<const TessaroTouchMoveView*, int> refreshed;
    // All three views start out selected, tagged 5 and barred from updating, so whatever the close
    // resets stands out against what it leaves alone.
    for (auto* placed : {&mine, &theirs, &scene}) {
        placed->view->tessaroSelectedMode = TessaroSelectedMode::Selected;
        placed->view->tag = 5;
        placed->view->canUpdateEffect = false;
        placed->view->updateEffectFixtureSelection = [&](TessaroTouchMoveView& v) {
            // Indexing the map creates a zero entry for a view that was never refreshed, which is
            // what lets the checks below compare with 0.
            ++refreshed[&v];
        };
    }
    scene.view->tessaroFillMode = TessaroFillMode::Scene;
    scene.view->fixtureFillColor = RgbaColor{1, 1, 1, 1};
    // With updating allowed, this view must be refreshed by the close. The scene view only gets
    // the permission back and is not refreshed.
    mine.view->canUpdateEffect = true;
    editor->closeEffectEditor();
    EXPECT_EQ(mine.view->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    EXPECT_EQ(mine.view->tag, 0);
    // The current area is second in the list here, so the close is confined to it and the other
    // area's view keeps its mode and tag.
    EXPECT_EQ(theirs.view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    EXPECT_EQ(theirs.view->tag, 5);
    EXPECT_FALSE(theirs.view->canUpdateEffect);
    // A scene-filled view out of edit mode is only unselected and allowed again.
    EXPECT_EQ(scene.view->fixtureFillColor, (RgbaColor{1, 1, 1, 1}));
    EXPECT_TRUE(scene.view->canUpdateEffect);
    EXPECT_GE(refreshed[mine.view.get()], 1);
    EXPECT_EQ(refreshed[scene.view.get()], 0);
    EXPECT_EQ(refreshed[theirs.view.get()], 0);

    // From the first area every area's views are restored.
    pm.currentAreas = {area, other};
    // The current area has not changed, only its place in the list, from second to first. That
    // place alone widens the close to all areas.
    editor->closeEffectEditor();
    EXPECT_EQ(theirs.view->tessaroSelectedMode, TessaroSelectedMode::Unselected);
}

// A scene-filled view in edit mode goes dark on closing, unless a scene is chosen for
// playing or writing.
TEST_F(EffectEditor, ClosingDarkensEditedSceneViewsOnlyWhileNoSceneIsChosen) {
    auto placed = storedFixture(area, "scene");
    placed.view->tessaroFillMode = TessaroFillMode::Scene;
    // Edit mode is what sets this view apart from the scene view of the test before, whose colour
    // survived the close.
    placed.view->editMode = true;
    const RgbaColor white{1, 1, 1, 1};
    for (bool chosen : {true, false}) {
        if (chosen)
            playWrite.choose();
        else
            playWrite.selectedScenes.clear();
        // Painted white on each pass so that the result belongs to that pass: white stays while a
        // scene is chosen, black follows once the selection is cleared.
        placed.view->fixtureFillColor = white;
        editor->closeEffectEditor();
        EXPECT_EQ(placed.view->fixtureFillColor, chosen ? white : RgbaColor::black()) << chosen;
    }
}

TEST_F(EffectEditor, PagesAndFavourites) {
    CountedParameterReloads parameterReloads(*parameters);
    // A cell with no stored step behind it serves as a marker. It survives page 2 and vanishes on
    // page 0, because the rebuild reads the layer, which has no steps.
    colors->colorCellViewModelList.push_back({});
    editor->setIndexViewIsShowing(2);
    EXPECT_EQ(parameterReloads.count, 0);
    EXPECT_EQ(colors->colorCellViewModelList.size(), 1u);
    editor->setIndexViewIsShowing(0);
    EXPECT_EQ(parameterReloads.count, 1);
    EXPECT_TRUE(colors->colorCellViewModelList.empty());  // rebuilt from the layer

    pm.loadFavoriteLayers();
    struct : EffectEditorViewModel::FavoriteToast {
        int toasts = 0;
        void showAddFavoriteEffectToast() override { ++toasts; }
    } canvas;
    const auto link = editor->attach(canvas);
    const int& toasts = canvas.toasts;
    EXPECT_TRUE(editor->addToFavorites());
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(pm.favoriteLayers().size(), 1u);
    // Without a layer there is nothing to add: the call reports false and the toast count stays at
    // 1.
    pm.setCurrentLayer(nullptr);
    EXPECT_FALSE(editor->addToFavorites());
    EXPECT_EQ(toasts, 1);
}

}  // namespace
}  // namespace PlendraTest
