/*
 * Clicks through the tablet and phone wizard screens and checks that their widgets and the view
 * model agree. Both screens work on the model inherited from the fixture, so a pick made with the
 * mouse can be read back from its area flags, the button state and the cell labels. A screen is
 * opened first and the model reloaded after it. Clicks then change picks or the chosen area, and
 * generating brings the picks back to none. One test fills single cells by hand, without going
 * through the model.
 */
#include "Scenes/Views/WizardViewController.h"

#include <gtest/gtest.h>

#include <QTest>
#include <array>

#include "../WizardFixture.h"
#include "SceneViewsApp.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Scenes/Views/WizardHeaderEffectCollectionViewController.h"
#include "Scenes/Views/WizardHeaderViewPhone.h"
#include "Scenes/Views/WizardViewControllerPhone.h"

using namespace Plendra;

namespace {

class WizardScreens : public WizardTestSupport::WizardTest {
protected:
    // Qt needs a QApplication before the first widget exists, so it is fetched while the fixture
    // is constructed, ahead of any test body that opens a screen.
    QApplication& app = SceneViewsTest::application();
    template <typename Screen>
    std::unique_ptr<Screen> open() {
        // The screen must exist before the reload, because it takes over from the fixture's log as
        // the listener that hears the model's updates.
        auto screen = std::make_unique<Screen>(model);
        model.reloadWizardData();
        SceneViewsTest::settle();
        return screen;
    }
    // Reads the Active colour group whatever state the button is in. A disabled button would
    // otherwise be judged by its Disabled group.
    static QColor textOf(QPushButton* b) {
        return b->palette().color(QPalette::Active, QPalette::ButtonText);
    }
};

TEST_F(WizardScreens, TabletButtonsCountThePicks) {
    auto screen = open<WizardViewController>();
    // Zero takes the singular form; the plural is expected at two picks further down.
    EXPECT_EQ(screen->generateButton()->text(), "Generate 0 scene");
    EXPECT_FALSE(screen->writeButton()->isEnabled());
    EXPECT_EQ(textOf(screen->generateButton()), SceneViews::lightGrey());
    EXPECT_EQ(screen->areaCell(0)->panelColour(), SceneViews::darkGrey());
    // The second argument chooses the section: false for pre-programmed tiles, true for starred
    // ones.
    auto* tile = screen->tiles()->tile(1, false);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_TRUE(tile->isLayerSelected);
    EXPECT_EQ(tile->nameColour(), QColor(Qt::white));
    EXPECT_EQ(screen->generateButton()->text(), "Generate 1 scene");
    EXPECT_TRUE(screen->writeButton()->isEnabled());
    EXPECT_EQ(textOf(screen->writeButton()), SceneViews::darkGrey());
    EXPECT_EQ(screen->areaCell(0)->numberLayerSelectedLabel()->text(), "(1)");
    // A starred tile at row 0 is wizard number P.
    QTest::mouseClick(screen->tiles()->tile(0, true), Qt::LeftButton);
    // Starred flags follow the pre-programmed ones. With four of those, starred row 0 is flag 4 +
    // 0 = 4.
    const auto pre = model.preProgrammedLayersCellViewModels.size();
    EXPECT_TRUE(model.areasCellsViewModels[0].layersSelected[pre]);
    EXPECT_EQ(screen->writeButton()->text(), "Generate 2 scenes");
    EXPECT_EQ(screen->areaCell(0)->numberLayerSelectedLabel()->text(), "(2)");

    // Another area shows its own picks.
    screen->areaTapped(2);
    // The same tile pointer is read again after the area change, so the test relies on tiles being
    // refilled in place and not rebuilt.
    EXPECT_FALSE(tile->isLayerSelected);
    EXPECT_EQ(tile->panelColour(), QColor(Qt::white));
    EXPECT_EQ(screen->areaCell(2)->panelColour(), SceneViews::darkGrey());
    EXPECT_EQ(screen->areaCell(0)->panelColour(), QColor(Qt::white));
    screen->areaTapped(0);
    EXPECT_TRUE(tile->isLayerSelected);

    // Write does what generate does.
    QTest::mouseClick(screen->writeButton(), Qt::LeftButton);
    SceneViewsTest::settle();
    EXPECT_GE(sql("SELECT count(*) FROM TessaroScene"), "3\n");
    for (auto* t : screen->tiles()->preProgrammedTiles()) EXPECT_FALSE(t->isLayerSelected);
    EXPECT_EQ(screen->generateButton()->text(), "Generate 0 scene");
}

// Cells are filled directly here, so picture, colours and count can be checked for values the
// fixture's project does not contain.
TEST_F(WizardScreens, TilesShowTheirLayer) {
    auto screen = open<WizardViewController>();
    WizardLayerCell cell;
    WizardLayerCellVM vm{"Spark", 4, {}, nullptr};
    cell.fill(vm, true);
    EXPECT_EQ(cell.imageName(), "sparkler");
    // The view model carries no colours, so the gradient has to stay empty.
    EXPECT_TRUE(cell.gradientColorEffectView()->gradientColors().empty());
    EXPECT_EQ(cell.panelColour(), SceneViews::darkGrey());
    // Types 5 and 14 share one picture, unlike type 4 above.
    for (int64_t type : {5, 14}) {
        vm.typeIndex = type;
        cell.fill(vm, false);
        EXPECT_EQ(cell.imageName(), "matrix");
        EXPECT_EQ(cell.panelColour(), QColor(Qt::white));
    }
    WizardAreaCell area;
    // Both lists are empty but the count is 12, which shows that the label prints the count it is
    // given and does not add up flags.
    area.fill({"", {}, {}, 12}, false);
    EXPECT_EQ(area.numberLayerSelectedLabel()->text(), "(12)");
    EXPECT_EQ(area.nameLabel()->text(), "");
    ASSERT_EQ(screen->tiles()->headers().size(), 2u);
    // Section 0 titles the pre-programmed layers, section 1 the starred ones with the star.
    for (int section : {0, 1}) {
        // qobject_cast gives null for a widget of another class, and the assertion below stops the
        // test before such a pointer is used.
        auto* header = qobject_cast<WizardHeaderEffectCollectionViewController*>(
            screen->tiles()->headers()[size_t(section)]);
        ASSERT_TRUE(header) << section;
        EXPECT_EQ(header->preProgrammedEffectLabel->isHidden(), section == 1);
        EXPECT_EQ(header->starredImage->isHidden(), section == 0);
        EXPECT_EQ(header->starredEffectLabel->isHidden(), section == 0);
    }
}

// The phone list has three sections because choosing the area is part of it, ahead of the two
// layer sections.
TEST_F(WizardScreens, PhoneEnablesAndCleansUp) {
    auto screen = open<WizardViewControllerPhone>();
    ASSERT_EQ(screen->tiles()->headers().size(), 3u);
    // Each section's header shows its own view only, at 50, 70 and 35 points.
    for (int section : {0, 1, 2}) {
        auto* header =
            qobject_cast<WizardHeaderViewPhone*>(screen->tiles()->headers()[size_t(section)]);
        ASSERT_TRUE(header) << section;
        // The extra parentheses keep the commas of the array from being taken as separators
        // between macro arguments.
        EXPECT_EQ(header->height(), (std::array{50, 70, 35}[size_t(section)]));
        EXPECT_EQ(header->chooseAreaView->isHidden(), section != 0);
        EXPECT_EQ(header->chooseEffectView->isHidden(), section != 1);
        EXPECT_EQ(header->starredEffectView->isHidden(), section != 2);
    }
    EXPECT_FALSE(screen->generateButton()->isEnabled());
    EXPECT_EQ(textOf(screen->writeButton()), SceneViews::lightGrey());
    // Kept for comparison after a pick: on the phone the title carries no count, so only the
    // enabled state and the colour change.
    const QString title = screen->generateButton()->text();
    auto* tile = screen->tiles()->tile(1, true);  // wizard number P + 1
    QTest::mouseClick(tile, Qt::LeftButton);
    // Starred row 1 is flag 4 + 1 = 5.
    const auto pre = model.preProgrammedLayersCellViewModels.size();
    EXPECT_TRUE(model.areasCellsViewModels[0].layersSelected[pre + 1]);
    EXPECT_TRUE(screen->writeButton()->isEnabled());
    EXPECT_EQ(textOf(screen->generateButton()), SceneViews::darkGrey());
    EXPECT_EQ(screen->generateButton()->text(), title);
    // A second click on a picked tile takes the pick back, and with none left the button is
    // disabled again.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_FALSE(screen->generateButton()->isEnabled());

    QTest::mouseClick(screen->areaCell(2), Qt::LeftButton);
    EXPECT_EQ(model.areaSelected, 2);
    EXPECT_EQ(screen->areaCell(2)->panelColour(), SceneViews::darkGrey());
    EXPECT_EQ(screen->areaCell(0)->panelColour(), QColor(Qt::white));
    QTest::mouseClick(screen->tiles()->tile(0, false), Qt::LeftButton);
    // The pick in area 0 was undone above, so this one, made while area 2 is chosen, is the sole
    // pick to generate.
    EXPECT_EQ(screen->areaCell(2)->numberLayerSelectedLabel()->text(), "(1)");
    QTest::mouseClick(screen->generateButton(), Qt::LeftButton);
    SceneViewsTest::settle();
    for (auto* t : screen->tiles()->preProgrammedTiles()) EXPECT_FALSE(t->isLayerSelected);
    // The counts are checked in all three areas, not just in the chosen one.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(screen->areaCell(r)->numberLayerSelectedLabel()->text(), "(0)");
}

}  // namespace
