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

}  // namespace
}  // namespace Plendra
