#include "Scenes/Views/AreaSelectorViewController.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <vector>

#include "Effects/EffectEngine.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "SceneViewsApp.h"
#include "Scenes/Views/AreaSelectorViewControllerPhone.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

using namespace Plendra;

namespace {

// The fixture is the list's canvas too, told the heights the list needs.
class AreaScreens : public ::testing::Test, public AreaDelegate {
protected:
    void layoutSelectorViews(double height) override { heights.push_back(height); }
    QApplication& app = SceneViewsTest::application();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    LayerSelectorViewModel layers{pm, engine, playWrite};
    SceneSelectionViewModel selection{pm, layers, engine};
    AreaSelectorViewModel model{pm, selection, engine.fixtureModel};
    QWidget canvas;
    std::vector<double> heights;
    std::vector<std::string> labels;
    std::vector<int64_t> reassigned;

    void SetUp() override {
        SceneViewsTest::application();
        pm.createProject("Hall");
        model.buildAreaCells();
    }
    void areas(int count) {
        while (int(model.areaCellViewModels.size()) < count) model.insertArea(model.nextAreaName());
    }
    AreaSelectorViewController::Links links() {
        AreaSelectorViewController::Links l{model, pm, selection, nullptr, nullptr, nullptr};
        l.reassignFixturesOfDeletedArea = [this](int64_t a) { reassigned.push_back(a); };
        l.updateAreaLabel = [this](const std::string& n) { labels.push_back(n); };
        return l;
    }
    void press(QWidget* box, const char* text) {
        for (auto* b : box->findChildren<QAbstractButton*>())
            if (b->text() == text) return b->click();
        ADD_FAILURE() << "no button " << text;
    }
};

TEST_F(AreaScreens, ContainerHeightFollowsTheRows) {
    areas(3);
    AreaSelectorViewController three(links());
    three.areaDelegate = this;
    three.updateAreasContainerHeight();
    EXPECT_EQ(heights.back(), 192);
    areas(12);
    three.addArea();
    EXPECT_EQ(heights.back(), 480);
    EXPECT_EQ(model.areaCellViewModels.size(), 13u);
}

TEST_F(AreaScreens, RowsShowCountsLooksAndTheSelection) {
    areas(3);
    pm.selectArea(1);
    AreaSelectorViewController list(links());
    list.resize(260, 400);
    list.show();
    EXPECT_EQ(model.currentlySelectedCellRow, 1);
    ASSERT_EQ(list.areaTableView()->count(), 3);
    EXPECT_EQ(list.cell(0)->numberFixturesLabel()->text(), "(0)");
    EXPECT_EQ(list.cell(1)->nameColour(), QColor(Qt::white));
    EXPECT_EQ(list.cell(1)->panelColour(), SceneViews::darkGrey());
    EXPECT_EQ(list.cell(0)->panelColour(), QColor(Qt::white));
    EXPECT_EQ(list.cell(1)->areaSelectorView()->x(), 35);
    EXPECT_EQ(list.cell(0)->areaSelectorView()->x(), 45);

    QTest::mouseClick(list.areaTableView()->viewport(), Qt::LeftButton, {},
                      list.areaTableView()->visualItemRect(list.areaTableView()->item(2)).center());
    SceneViewsTest::settle();
    EXPECT_EQ(pm.currentArea, pm.currentAreas[2]);
    EXPECT_EQ(pm.currentScene, pm.scenesOfArea(2)[0]);
    EXPECT_EQ(list.cell(2)->panelColour(), SceneViews::darkGrey());

    model.areaIsSlidIn = false;
    model.updateCellNameVisibility();
    EXPECT_TRUE(list.cell(0)->areaSelectorName()->isHidden());
    list.rebuildRows();
    EXPECT_TRUE(list.cell(2)->areaSelectorName()->isHidden());
}

// Loading a project refreshes the counts once for every fixture it draws, each refresh
// asking a reload for every area: the rows are made once, after the last, with its counts.
TEST_F(AreaScreens, ReloadsOfOneTurnRebuildTheRowsOnce) {
    areas(4);
    AreaSelectorViewController list(links());
    list.show();
    SceneViewsTest::settle();
    int rebuilds = 0;
    QObject::connect(list.areaTableView()->model(), &QAbstractItemModel::modelReset,
                     [&rebuilds] { ++rebuilds; });
    for (int i = 0; i < 3; ++i) {
        auto* f = pm.context().insert<TessaroFixture>();
        pm.currentAreas[2]->addFixturesObject(f);
        model.refreshAreaCells();
    }
    for (int i = 0; i < 200; ++i) model.refreshAreaCells();
    SceneViewsTest::settle();
    EXPECT_EQ(rebuilds, 1);
    ASSERT_EQ(list.areaTableView()->count(), 4);
    EXPECT_EQ(list.cell(2)->numberFixturesLabel()->text(), "(3)");
    EXPECT_EQ(list.cell(1)->numberFixturesLabel()->text(), "(0)");
    // A reload asked after the rebuild is made again.
    model.refreshAreaCells();
    SceneViewsTest::settle();
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(AreaScreens, RenameRefusesOnlyTheEmptyName) {
    areas(3);
    AreaSelectorViewController list(links());
    list.fixtureArrangerViewController = &canvas;
    list.show();
    list.editArea(0);
    ASSERT_TRUE(list.editPopover());
    EXPECT_EQ(list.editPopover()->sizeHint(), QSize(160, 50));
    EXPECT_TRUE(list.editPopover()->deleteAreaButton()->isHidden());
    list.editPopover()->editNameButton()->click();
    ASSERT_TRUE(list.renameAlert());
    EXPECT_EQ(list.renameAlert()->textValue(), "Global");
    list.renameAlert()->setTextValue("Main");
    list.renameAlert()->accept();
    EXPECT_EQ(model.areaNames()[0], "Main");
    EXPECT_TRUE(labels.empty());  // not the current area: only its row
    ASSERT_EQ(model.currentlySelectedCellRow, 2);
    list.currentEditAreaIndex = 2;
    list.renameEditedArea("Bar");
    EXPECT_EQ(labels, std::vector<std::string>{"Bar"});
    // Only the empty name is refused; blanks and another area's name are stored.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Zone 1"}, {"  ", "  "}, {"Main", "Main"}};
    for (auto [typed, stored] : cases) {
        list.currentEditAreaIndex = 1;
        list.renameEditedArea(typed);
        EXPECT_EQ(model.areaNames()[1], stored) << typed;
    }
    EXPECT_EQ(labels.size(), 1u);  // another area: only its row
    auto* refused = canvas.findChild<QMessageBox*>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), "Name cannot be empty");
}

TEST_F(AreaScreens, DeleteMovesTheSelection) {
    struct Case {
        bool delegate;
        int64_t selected, deleted, after;
    };
    // With the canvas the first area becomes current; without, only the row moves.
    const Case cases[] = {{true, 2, 2, 0}, {false, 2, 2, 0}, {false, 3, 1, 2}, {false, 1, 3, 1}};
    for (const auto& c : cases) {
        areas(4);
        model.currentlySelectedCellRow = c.selected;
        reassigned.clear();
        AreaSelectorViewController list(links());
        if (c.delegate) list.areaDelegate = this;
        model.currentlySelectedCellRow = c.selected;
        list.editArea(int(c.deleted));
        list.editPopover()->deleteAreaButton()->click();
        ASSERT_TRUE(list.deleteAlert());
        EXPECT_EQ(list.deleteAlert()->text(), "Delete Area");
        press(list.deleteAlert(), "Delete");
        EXPECT_EQ(model.areaCellViewModels.size(), 3u);
        EXPECT_EQ(model.currentlySelectedCellRow, c.after);
        EXPECT_EQ(reassigned.size(), c.delegate ? 1u : 0u);
        if (c.delegate) {
            EXPECT_EQ(pm.currentArea, pm.currentAreas[0]);
        }
    }
    // Keep leaves the area.
    areas(4);
    AreaSelectorViewController list(links());
    list.currentEditAreaIndex = 1;
    list.showDeleteAreaAlert();
    press(list.deleteAlert(), "Keep");
    EXPECT_EQ(model.areaCellViewModels.size(), 4u);
}

// A cloud copy taken while an area's edit popover or question is open opens another project,
// whose areas stand at the places the question named: its answer leaves them and says so.
TEST_F(AreaScreens, AnswersAfterTheProjectWasReplacedLeaveItsAreasAndSaySo) {
    areas(3);
    AreaSelectorViewController list(links());
    list.areaDelegate = this;
    list.fixtureArrangerViewController = &canvas;
    const auto replaced = [this] {
        pm.createProject("Cloud copy");
        model.areaCellViewModels.clear();
        model.buildAreaCells();
        areas(3);
    };
    const auto told = [this] {
        return SceneViewsTest::closeAlertsSaying(canvas, "nothing was done");
    };
    // The question open as the copy comes, and the popover open as it comes.
    list.editArea(2);
    list.editPopover()->deleteAreaButton()->click();
    ASSERT_TRUE(list.deleteAlert());
    replaced();
    press(list.deleteAlert(), "Delete");
    EXPECT_EQ(told(), 1);
    list.editArea(1);
    replaced();
    list.editPopover()->editNameButton()->click();
    ASSERT_TRUE(list.renameAlert());
    list.renameAlert()->setTextValue("Main");
    list.renameAlert()->accept();
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(model.areaNames(), (std::vector<std::string>{"Global", "Zone 1", "Zone 2"}));
    EXPECT_TRUE(reassigned.empty());
    EXPECT_TRUE(labels.empty());
    // Chosen in the project open, the next answer acts.
    list.editArea(2);
    list.editPopover()->deleteAreaButton()->click();
    press(list.deleteAlert(), "Delete");
    EXPECT_EQ(model.areaNames(), (std::vector<std::string>{"Global", "Zone 1"}));
    EXPECT_EQ(told(), 0);
}

TEST_F(AreaScreens, PhoneSizesItselfAndOffersAnActionSheet) {
    areas(10);
    AreaSelectorViewControllerPhone ten(links());
    EXPECT_EQ(ten.sizeHint().height(), 308);
    ASSERT_TRUE(model.renameArea("Hall", 3));
    // The sheet shows on the canvas: without one, none.
    ten.showEditAreaActions();
    EXPECT_FALSE(ten.editActions());
    ten.fixtureArrangerViewController = &canvas;
    // The choice closes the list's popover: shown on its own here, the list itself.
    ten.show();
    ten.editArea(3);
    EXPECT_TRUE(ten.isHidden());
    ASSERT_TRUE(ten.editActions());
    QStringList actions;
    for (auto* a : ten.editActions()->actions())
        if (!a->isSeparator()) actions << a->text();
    EXPECT_EQ(ten.editActions()->title(), "Edit Hall");
    EXPECT_EQ(actions, (QStringList{"Cancel", "Edit Name", "Delete Area"}));
    ten.editArea(0);
    actions.clear();
    for (auto* a : ten.editActions()->actions())
        if (!a->isSeparator()) actions << a->text();
    EXPECT_EQ(actions, (QStringList{"Cancel", "Edit Name"}));
    ten.selectAreaRow(2);
    EXPECT_EQ(pm.currentArea, pm.currentAreas[2]);
    EXPECT_EQ(ten.cell(2)->nameColour(), QColor(Qt::white));
    EXPECT_EQ(ten.cell(0)->nameColour(), SceneViews::darkGrey());
}

TEST_F(AreaScreens, PhoneOfTwoAreas) {
    areas(2);
    AreaSelectorViewControllerPhone two(links());
    EXPECT_EQ(two.sizeHint().height(), 132);
    // An area added while the list is away is in its height when it shows again.
    model.addNewArea(model.nextAreaName());
    EXPECT_EQ(two.height(), 132);
    two.show();
    EXPECT_EQ(two.height(), 176);
}

// Whichever way the designer chooses another area, its first scene is the one chosen there:
// putting the same area back, as closing the fixture editor or play and write does, keeps it
// and does not turn to the scene that had been chosen in the area before.
TEST_F(AreaScreens, EveryWayToChooseAnAreaStartsAtItsFirstScene) {
    areas(2);
    for (size_t a = 0; a < 2; ++a) {
        pm.selectArea(int64_t(a));
        while (pm.scenesOfCurrentArea().size() < 3) pm.addScene("Scene");
    }
    AreaSelectorViewController tablet(links());
    AreaSelectorViewControllerPhone phone(links());
    struct Way {
        const char* what;
        std::function<void()> choose;
    };
    const std::vector<Way> ways{
        {"tablet list", [&] { tablet.selectAreaRow(1); }},
        {"phone list", [&] { phone.selectAreaRow(1); }},
        {"the project manager", [&] { pm.selectArea(1); }},
    };
    for (const auto& way : ways) {
        pm.selectArea(0);
        selection.sceneIndex = 2;
        ASSERT_TRUE(selection.loadSelectedScene()) << way.what;
        ASSERT_EQ(pm.currentScene, pm.scenesOfArea(0)[2]) << way.what;
        way.choose();
        const TessaroScene* first = pm.scenesOfArea(1)[0];
        EXPECT_EQ(pm.currentArea, pm.currentAreas[1]) << way.what;
        EXPECT_EQ(pm.currentScene, first) << way.what;
        EXPECT_EQ(selection.sceneIndex, 0) << way.what;
        pm.ensureCurrentArea();
        EXPECT_EQ(pm.currentScene, first) << way.what << ", the area put back";
    }
}

}  // namespace
