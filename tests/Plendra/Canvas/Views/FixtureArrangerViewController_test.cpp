#include "Canvas/Views/FixtureArrangerViewController.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "CanvasScreenModels.h"
#include "CanvasViewsApp.h"
#include "Store/Channel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroProject.h"

namespace Plendra {
namespace {

class CanvasScreenTest : public ::testing::Test, protected CanvasScreenModels {
protected:
    void SetUp() override {
        canvasViewsApplication();
        for (int i = 0; i < 2; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setShape(1);
            f->setSize(2);
            f->setXPosition(float(200 + 100 * i));
            f->setYPosition(300);
            f->addChannelObject(pm.context().insert<Channel>());
            pm.currentArea->addFixturesObject(f);
        }
        pm.saveContext();
        viewModel.links.attachControlObject = [](auto&&...) { return true; };
        open().performSegue = [this](const QString& id, QWidget*, QPoint) { segues.push_back(id); };
    }

    std::vector<QString> segues;
};

TEST_F(CanvasScreenTest, OpensTheSelectedProjectFittedInBoxMode) {
    ASSERT_EQ(model.fixturesDictionary.size(), 2u);
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::SELECT_BOX);
    EXPECT_TRUE(screen->selectBoxButton->isChecked());
    EXPECT_EQ(screen->selectionModeButton->text(), QStringLiteral("sel_add"));
    // Fitted: the pair's middle is the visible centre.
    const double mid = (model.fixturesDictionary[0].view->center().x +
                        model.fixturesDictionary[1].view->center().x) /
                       2;
    EXPECT_NEAR(mid, screen->canvas->width() / 2.0, 1.0);
    EXPECT_FALSE(screen->canvas->renderer.image().isNull());

    QTest::mouseClick(screen->selectWarpButton, Qt::LeftButton);
    EXPECT_EQ(model.currentFixtureModeType, FixtureModeType::WARP);
    EXPECT_TRUE(screen->selectWarpButton->isChecked());
    EXPECT_FALSE(screen->selectBoxButton->isChecked());
    EXPECT_EQ(screen->selectionModeButton->text(), QStringLiteral("warp"));
}

TEST_F(CanvasScreenTest, AddFixtureKindsAndTheirTitles) {
    screen->addFixtureType = AddFixtureType::STRIP;
    screen->addFixturePopUp(screen->undoButton);  // any sender opens it; the kind stays
    EXPECT_EQ(screen->addFixtureType, AddFixtureType::STRIP);
    EXPECT_EQ(screen->currentFixtureType.size(), 3u);
    screen->addFixturePopUp(screen->addMonoButton);
    EXPECT_EQ(screen->addFixtureType, AddFixtureType::MONO);
    EXPECT_EQ(screen->currentFixtureType, std::vector<CHANNEL_TYPE>{CHANNEL_TYPE::DIMMER});
    EXPECT_EQ(screen->addFixtureTitle, "Add Monochrome Fixture");
    QTest::mouseClick(screen->addMatrixButton, Qt::LeftButton);
    EXPECT_EQ(screen->addFixtureTitle, "Add Matrix");
    EXPECT_EQ(segues, (std::vector<QString>(3, QStringLiteral("AddFixtureSegue"))));
}

TEST_F(CanvasScreenTest, TimelineOnAndOffRestoresTheFullCanvas) {
    screen->toogleTimeLineDesignView(1);
    EXPECT_TRUE(screen->timelineContainerView->isVisible());
    EXPECT_TRUE(screen->miniView->isVisible());
    EXPECT_FALSE(screen->canvas->zoomGesturesEnabled);
    EXPECT_EQ(timeline.timelineToggleValue, 1);
    screen->toogleTimeLineDesignView(0);
    EXPECT_FALSE(screen->timelineContainerView->isVisible());
    EXPECT_FALSE(screen->miniView->isVisible());
    EXPECT_TRUE(screen->canvas->zoomGesturesEnabled);
    EXPECT_FALSE(viewModel.showMiniView);
}

TEST_F(CanvasScreenTest, PlayWithoutLayersWarnsAndScreensSwitchTheirTools) {
    bool played = false;
    screen->playPause = [&] { played = true; };
    screen->playPauseScene();
    QMessageBox* box = screen->findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Empty Scene"));
    EXPECT_FALSE(played);
    box->close();

    viewModel.showDesignScreen = true;
    viewModel.toggleDesignScreen();
    EXPECT_TRUE(viewModel.sceneMode);
    EXPECT_FALSE(screen->addFixtureGroupView->isVisible());
    EXPECT_FALSE(screen->arrangeFixturesCircleButton->isVisible());
    EXPECT_TRUE(screen->playButton->isVisible());
    viewModel.showDesignScreen = false;
    viewModel.toggleDesignScreen();
    EXPECT_FALSE(viewModel.sceneMode);
    EXPECT_TRUE(screen->addFixtureGroupView->isVisible());

    // The screen lets go of the shared callbacks when it goes.
    screen.reset();
    EXPECT_FALSE(viewModel.toggleDesignScreen);
    EXPECT_FALSE(pm.loadProjectViews);
}

TEST_F(CanvasScreenTest, AreaChangeDeselectsAndNamesTheArea) {
    pm.addArea("Balcony 1", 1);
    for (auto& e : model.fixturesDictionary)
        e.view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    screen->applyAreaChange(7);  // no such area: nothing changes
    EXPECT_EQ(model.fixturesDictionary[0].view->tessaroSelectedMode, TessaroSelectedMode::Selected);
    screen->applyAreaChange(int64_t(pm.currentAreas.size() - 1));
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("      Balcony 1"));
    EXPECT_EQ(viewModel.activatedArea, pm.currentAreas.back());
    for (auto& e : model.fixturesDictionary)
        EXPECT_EQ(e.view->tessaroSelectedMode, TessaroSelectedMode::Unselected);

    screen->moveMiniView(70);
    EXPECT_EQ(screen->miniView->geometry().center().y() + 1,
              int(screen->height() - (0.5 * screen->miniView->height() + 70)));
}

TEST_F(CanvasScreenTest, LongPressOnTheSelectionOpensItsChannelEditor) {
    auto& [view, stored] = model.fixturesDictionary[0];
    auto* fixture = FixtureViewModel::storedFixtureOf(stored);
    fixture->setName("Spot");
    fixture->setType("D");
    view->tessaroSelectedMode = TessaroSelectedMode::Selected;
    model.fixturesDictionary[1].view->tessaroSelectedMode = TessaroSelectedMode::Unselected;
    int layers = 0;
    screen->createLayerForSelectedFixtures = [&] { ++layers; };
    pm.defaultColorMix.red = 200;
    const QPoint on(int(view->center().x), int(view->center().y));
    screen->longTap(on);  // outside scene mode: nothing
    EXPECT_TRUE(segues.empty());
    viewModel.sceneMode = true;
    screen->longTap(on + QPoint(500, 0));  // beside the selection: nothing
    EXPECT_TRUE(segues.empty());
    screen->longTap(on);
    EXPECT_EQ(segues, std::vector<QString>{QStringLiteral("SingleChannelSliderSegue")});
    EXPECT_EQ(pm.defaultColorMix.red, 0);  // "Spot" has no R
    EXPECT_EQ(layers, 1);
}

TEST_F(CanvasScreenTest, AreaChangeWarningWaitsForThePopoverAndAsks) {
    std::vector<std::string> done;
    screen->insertNewArea = [&] { done.push_back("new"); };
    screen->changeArea = [&] { done.push_back("change"); };
    std::function<void()> afterDismiss;
    screen->dismissPresented = [&](std::function<void()> then) { afterDismiss = then; };
    auto press = [](QMessageBox* box, const QString& title) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == title) b->click();
    };
    QMessageBox* box = screen->showAreaChangeWarning(false);
    EXPECT_FALSE(box->isVisible());  // only once the property popover has closed
    ASSERT_TRUE(afterDismiss);
    afterDismiss();
    EXPECT_TRUE(box->isVisible());
    press(box, QStringLiteral("Continue"));
    press(screen->showAreaChangeWarning(true), QStringLiteral("No"));
    press(screen->showAreaChangeWarning(true), QStringLiteral("Continue"));
    EXPECT_EQ(done, (std::vector<std::string>{"change", "new"}));
}

TEST_F(CanvasScreenTest, CalendarPopoversAndTheCloudVersionAlert) {
    std::vector<bool> calendar;
    screen->showCalendar = [&](bool on) { calendar.push_back(on); };
    screen->calendarButtonAction();
    EXPECT_TRUE(screen->yearCalendarButton->isVisibleTo(screen.get()));
    screen->calendarButtonAction();
    EXPECT_EQ(calendar, (std::vector<bool>{true, false}));
    EXPECT_FALSE(screen->calendarButton->isChecked());
    EXPECT_FALSE(screen->yearCalendarButton->isVisibleTo(screen.get()));

    // While the scene settings show, a tap outside ends the trigger editing only.
    bool settings = true, ended = false;
    screen->sceneSettingIsShown = [&] { return settings; };
    screen->endCalendarEditing = [&] { ended = true; };
    EXPECT_FALSE(screen->popoverShouldDismiss());
    EXPECT_TRUE(ended);
    settings = false;
    EXPECT_TRUE(screen->popoverShouldDismiss());
    QWidget slider, other;
    screen->presentedPopover = &slider;
    viewModel.editMode = true;
    screen->popoverDidDismiss(&other);
    EXPECT_TRUE(viewModel.editMode);
    screen->popoverDidDismiss(&slider);
    EXPECT_FALSE(viewModel.editMode);

    // Duplicate: the local project keeps its cloud identity until the download worked.
    std::vector<std::string> loaded;
    std::optional<std::string> orbuid = "local";
    auto& cloud = screen->cloudVersion;
    cloud.cloudHost = "cloud.example.test";
    cloud.cloud.accessToken = [] { return "token"; };
    cloud.cloud.loadFile = [&](const std::string&, const std::string& url, auto done) {
        loaded.push_back(url);
        done(false, "");
    };
    cloud.cloud.setCurrentOrbuid = [&](std::optional<std::string> id) { orbuid = id; };
    QMessageBox* box =
        screen->showCloudProjectFoundAlert("https://cloud.example.test/f/1", "Hall", "uid-1");
    EXPECT_EQ(box->windowTitle().isEmpty() ? box->text() : box->windowTitle(),
              QStringLiteral("Warning: cloud project found"));
    QAbstractButton* duplicate = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Duplicate Project")) duplicate = b;
    ASSERT_TRUE(duplicate);
    duplicate->click();
    EXPECT_EQ(loaded, std::vector<std::string>{"https://cloud.example.test/f/1"});
    EXPECT_EQ(orbuid, "local");
}

}  // namespace
}  // namespace Plendra
