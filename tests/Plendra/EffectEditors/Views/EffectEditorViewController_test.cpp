/*
 * Drives the effect editor panel through its toggle, buttons and pages and checks where an edit
 * arrives: in the view models, the playing effect, the layer and the SQLite store. The tests work
 * on the layer and models that EditorPanelTest sets up. Edits take effect live; Cancel has to
 * bring back what was last saved, and Save has to write the new state. Both are judged against the
 * database file, so the starting state is saved before a test edits.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditorViewsFixture.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectSpeedTimeEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectSwitchCell.h"

// The font library keeps its parsed configuration until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace PlendraTest {
namespace {

using StoreTest::sql;

TEST_F(EditorPanelTest, SegmentsShowOnePageAndPageZeroRebuildsTheSteps) {
    panel->show();
    EXPECT_TRUE(panel->colorView->isVisible());
    EXPECT_FALSE(panel->parameterView->isVisible());
    panel->toggleView->setSelectedSegmentIndex(2);
    // The test calls the handler itself, so the page change does not hang on whether setting the
    // index from code signals it.
    panel->toggleIndexChanged();
    EXPECT_EQ(editor->indexViewIsShowing(), 2);
    EXPECT_TRUE(panel->speedTimeView->isVisible());
    EXPECT_FALSE(panel->colorView->isVisible());
    // The other direction: the view model asks for the colour page through its listener, and the
    // toggle has to follow.
    editor->listener()->showColorEditorView();
    EXPECT_EQ(panel->toggleView->selectedSegmentIndex(), 0);
}

TEST_F(EditorPanelTest, ControlsEditTheLayerLiveAndCancelRollsBack) {
    const std::string file = dir.file("Tessaro.sqlite");
    const std::string before = sql(file, "SELECT endTime, isFavorite FROM TessaroLayer");
    // Stored as a favourite first, so that the edit below has a flag to clear and Cancel a stored
    // one to keep.
    layer->setIsFavorite(true);
    pm.saveContext();
    const std::string favourite = sql(file, "SELECT endTime, isFavorite FROM TessaroLayer");

    // A chaser's "Bounce" is a switch; the seconds field of the time row.
    panel->show();
    panel->toggleView->setSelectedSegmentIndex(1);
    panel->toggleIndexChanged();
    auto* bounce = panel->parameterPage->cellAs<EffectSwitchCell>(2);
    ASSERT_NE(bounce, nullptr);
    ASSERT_NE(bounce->switchControl, nullptr);
    bounce->switchControl->click();
    EXPECT_EQ(manager().currentEffectParameterValue(EffectParameterName::Bounce), 1);
    EXPECT_EQ(layer->bounce(), 1);  // in the stored layer too, so cancel rolls it back
    EXPECT_FALSE(layer->isFavorite());
    auto* time = dynamic_cast<EffectTimeCell*>(panel->speedTimePage->cellAt(0));
    ASSERT_NE(time, nullptr);
    time->secondsButton->click();
    ASSERT_NE(panel->speedTimePage->editParameterPopoverController, nullptr);
    // Integer arithmetic: 100 / 59 is 1, the popover's value for the one second in 6150.
    EXPECT_EQ(panel->speedTimePage->editParameterPopoverController->value, 1 * 100 / 59);
    panel->speedTimePage->popoverValueChanged(51);  // 51 x 0.59 = 30.09 seconds
    // 6150 is one minute (6000), one second (100) and 50 hundredths. Only the seconds part is
    // replaced, with 30.09 cut to 30, which gives 9050.
    EXPECT_EQ(layer->endTime(), 6000 + 3000 + 50);

    QTest::mouseClick(panel->cancelButton, Qt::LeftButton);
    EXPECT_EQ(sql(file, "SELECT endTime, isFavorite FROM TessaroLayer"), favourite);
    EXPECT_EQ(sql(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(layer->endTime(), 6150);
    EXPECT_EQ(layer->bounce(), 0);
    // Shows that the query sees the favourite flag; were the two rows equal, the comparison after
    // Cancel would say less.
    EXPECT_NE(before, favourite);
}

// Opened as the layer list opens it, the effect plays the engine's copy of the layer; after
// steps added, changed and deleted and a parameter moved, Cancel plays the stored layer again.
TEST_F(EditorPanelTest, CancelPlaysTheStoredStepsAndParametersAgain) {
    // Selected by its place in the list, as the layer list does it, so that the engine holds a
    // current layer of its own to be checked after Cancel.
    pm.currentLayers = {layer};
    pm.selectLayer(0);
    ASSERT_NE(engine->currentLayer, nullptr);
    colors->reloadColorCells();
    // Only red and blue are put into the text; green is covered by the rows read from the
    // database.
    const auto stored = [&] {
        std::vector<std::string> out;
        for (auto* m : pm.colorMixesOfCurrentLayer())
            out.push_back(std::to_string(int(m->red())) + "," + std::to_string(int(m->blue())));
        return out;
    };
    const auto before = stored();
    const std::string file = dir.file("Tessaro.sqlite");
    const std::string rows = sql(file, "SELECT red, green, blue, position FROM TessaroColorMix");
    // One step added and one deleted leaves two again, so the count alone could not show the
    // rollback; the colours have to.
    ASSERT_TRUE(colors->addColorCell());
    colors->setColorMix(0, ColorMix::rgb(0, 255, 0));
    colors->deleteColorCell(1);
    const EffectParameterName moved = parameters->parameterNames().at(0);
    const int64_t kept = pm.currentLayerParameterValue(moved);
    // The new value must differ from the kept one or the rollback would prove nothing: 77
    // normally, 33 if 77 is what the layer already has.
    parameters->updateParameter(0, kept == 77 ? 33 : 77);
    ASSERT_NE(manager().currentEffectParameterValue(moved), kept);
    ASSERT_NE(manager().currentEffect->mColors.size(), 0u);
    EXPECT_EQ(manager().currentEffect->mColors[0].green, 255);

    QTest::mouseClick(panel->cancelButton, Qt::LeftButton);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(sql(file, "SELECT red, green, blue, position FROM TessaroColorMix"), rows);
    // Taken after the click, because a reference into the effect's colours from before it would
    // dangle if Cancel put another effect in place.
    const auto& played = manager().currentEffect->mColors;
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].red, 255);
    EXPECT_EQ(played[0].green, 0);
    EXPECT_EQ(played[1].blue, 255);
    EXPECT_EQ(pm.currentLayerParameterValue(moved), kept);
    EXPECT_EQ(manager().currentEffectParameterValue(moved), kept);
    ASSERT_NE(engine->currentLayer, nullptr);
    EXPECT_EQ(engine->currentLayer->colorMixes.size(), 2u);
}

TEST_F(EditorPanelTest, SaveStoresAndTheFavouriteButtonWaitsForAChange) {
    pm.loadFavoriteLayers();
    QTest::mouseClick(panel->favoriteButton, Qt::LeftButton);
    EXPECT_FALSE(panel->favoriteButton->isEnabled());
    EXPECT_EQ(pm.favoriteLayers().size(), 1u);
    panel->toggleView->setSelectedSegmentIndex(1);
    panel->toggleIndexChanged();
    EXPECT_FALSE(panel->favoriteButton->isEnabled());  // switching pages is no change
    // A real edit makes the layer differ from the favourite just stored, so it can be stored as a
    // favourite again.
    speedTime->speedChanged(150);
    EXPECT_TRUE(panel->favoriteButton->isEnabled());

    panel->show();
    editor->listener()->showColorEditorView();
    // The two steps fill cells 0 and 1, so the cell that adds a step is at 2.
    auto* add = panel->colorPage->cellAt(2);
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(pm.colorMixesOfCurrentLayer().size(), 3u);
    EXPECT_EQ(panel->colorPage->selectedColorCellIndex, 2u);
    QTest::mouseClick(panel->saveButton, Qt::LeftButton);
    // Three steps of the edited layer and two of the favourite, which was made before the third
    // step was added.
    EXPECT_EQ(sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroColorMix"), "5\n");
    EXPECT_FALSE(engine->fixtureViewModel.showEffectEditorViews);
}

// A change offers the favourite button of the panel made last, then of the one before it
// once that goes; with no panel left the effects still change, telling no one.
TEST_F(EditorPanelTest, AChangeOffersTheFavouriteOfTheNewestPanelWhileItLives) {
    // The test keeps its own hold on the effect, so it can go on changing it after the panels are
    // gone.
    auto effect = manager().currentEffect;
    auto second = std::make_unique<EffectEditorViewController>(EffectEditorViewController::Models{
        *engine, *editor, *colors, *parameters, *speedTime, mixing, presenter, notifications});
    // Both buttons are switched off by hand, so that one found enabled later shows which panel was
    // told.
    for (auto* p : {panel.get(), second.get()}) p->favoriteButton->setEnabled(false);
    manager().applyColorMixesToCurrentEffect();
    EXPECT_TRUE(second->favoriteButton->isEnabled());
    EXPECT_FALSE(panel->favoriteButton->isEnabled());
    second.reset();
    effect->setParameter(EffectParameterName::Bounce, 1);
    EXPECT_TRUE(panel->favoriteButton->isEnabled());
    panel.reset();
    // Nothing is expected here but that both calls return: a listener left behind by a destroyed
    // panel would be called now.
    effect->setParameter(EffectParameterName::Bounce, 0);
    manager().applyColorMixesToCurrentEffect();
}

TEST_F(EditorPanelTest, ThePhonePanelHoldsThePhonePages) {
    // The fixture's panel goes first, so that the phone panel is the only one on the shared
    // models.
    panel.reset();
    EffectEditorViewController phone(
        {*engine, *editor, *colors, *parameters, *speedTime, mixing, presenter, notifications},
        Idiom::Phone);
    EXPECT_NE(dynamic_cast<EffectParameterEditorViewControllerPhone*>(phone.parameterPage),
              nullptr);
    EXPECT_NE(dynamic_cast<EffectSpeedTimeEditorViewControllerPhone*>(phone.speedTimePage),
              nullptr);
    // The speed and time page the panel holds is the one the engine fills.
    EXPECT_EQ(engine->speedTimeEditor(), speedTime.get());
}

}  // namespace
}  // namespace PlendraTest
