#include "Shell/Views/SceneSegues.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <cstdlib>

#include "HardwareLink/PlayWriteViewModel.h"
#include "Plendra/HardwareLink/QuietPlayWriteScreen.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/Views/EditScenePopoverViewController.h"
#include "Scenes/Views/SceneSettingsViewController.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/Views/QtShell.h"
#include "Store/TessaroScene.h"
#include "ViewsApp.h"
#include "support/AnswerBox.h"
#include "support/QtWaitAssert.h"
#include "support/TestAppModels.h"

using namespace Plendra;

namespace {

// The segues open the screens over the shared models, leaving one closes its
// popover, and the popover's edit reaches the settings through the presenter.
TEST(SceneSegues, PresenterShowsTheSceneEditorsOverTheSharedModels) {
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    ShellViewsTest::application();
    QtShell::installMainExecutor();
    ProjectManager& pm = PlendraTest::appModels().store;
    pm.createProject("Hall");
    pm.currentScene->setName("A");
    pm.addScene("B");
    const auto scenes = pm.scenesOfCurrentArea();
    ASSERT_EQ(scenes.size(), 2u);

    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QWidget);
    Presenter presenter(stack, &window);
    installSceneSegues(presenter, PlendraTest::appModels());

    auto& settings = SceneSettingViewModel::shared();
    settings.areaIndex = 0;
    settings.scene = scenes[1];
    settings.sceneIndex = 1;
    settings.sceneScettingIsShow = true;
    auto* screen = qobject_cast<SceneSettingsViewController*>(
        presenter.perform(QStringLiteral("SceneSettingSegue"), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nameField()->text(), QStringLiteral("B"));
    EXPECT_FALSE(screen->deleteButton()->isHidden());
    screen->cancelButtonPressed();
    EXPECT_FALSE(presenter.presented());
    EXPECT_FALSE(settings.sceneScettingIsShow);

    // A lone scene in its area: edit only, and edit opens the settings.
    auto& play = PlayWriteViewModel::shared();
    // The cells of the open project, its area shown with one scene.
    play.openScreen();
    play.areaCellViewModels.resize(1);
    play.areaCellViewModels[0].scenes.resize(1);
    play.editScene = std::make_pair(int64_t(0), int64_t(0));
    struct Screen : PlendraTest::QuietPlayWriteScreen {
        Screen(SceneSettingViewModel& settings, TessaroScene* scene, Presenter& presenter)
            : settings(settings), scene(scene), presenter(presenter) {}
        void showSceneSetting() override {
            settings.scene = scene;
            settings.sceneIndex = 0;
            presenter.perform(QStringLiteral("SceneSettingSegue"), nullptr);
        }
        SceneSettingViewModel& settings;
        TessaroScene* scene;
        Presenter& presenter;
    } shown{settings, scenes[0], presenter};
    const auto attached = play.attach(shown);
    auto* popover = qobject_cast<EditScenePopoverViewController*>(
        presenter.perform(QStringLiteral("EditScenePopoverSegue"), nullptr));
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->deleteSceneButton()->isHidden());
    popover->editSceneAction();
    ASSERT_TRUE(presenter.presented());
    auto* opened = presenter.presented()->findChild<SceneSettingsViewController*>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->nameField()->text(), QStringLiteral("A"));
    presenter.unwind();

    // With more scenes the popover asks before deleting: the popup steps aside under its
    // question, which takes the answer as the window system gives it; Ok and Return delete the
    // scene it was opened on and close it, Cancel and Escape bring it back, still usable.
    for (const QSize size : {QSize(1024, 700), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* answer : {"Cancel", "Escape", "Ok", "Return"}) {
            SCOPED_TRACE(answer);
            const bool kept = answer == std::string("Cancel") || answer == std::string("Escape");
            if (pm.scenesOfCurrentArea().size() < 3) pm.addScene(answer);
            play.openScreen();
            const auto before = pm.scenesOfCurrentArea();
            play.editScene = std::make_pair(int64_t(1), int64_t(0));
            QPointer<EditScenePopoverViewController> asking =
                qobject_cast<EditScenePopoverViewController*>(
                    presenter.perform(QStringLiteral("EditScenePopoverSegue"), &window));
            ASSERT_TRUE(asking);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(asking->window()));
            QTest::mouseClick(asking->deleteSceneButton(), Qt::LeftButton);
            ASSERT_TRUE(asking) << "the popup went with its question";
            QPointer<QMessageBox> box = asking->deleteAlert();
            PlendraTest::answerBox(box, answer);
            WAIT_ASSERT(!box);
            if (kept)
                WAIT_ASSERT(asking && asking->isVisible());
            else
                EXPECT_TRUE(!asking || !asking->isVisible());
            auto after = before;
            if (!kept) after.erase(after.begin() + 1);
            EXPECT_EQ(pm.scenesOfCurrentArea(), after);
            if (!kept) continue;
            EXPECT_EQ(presenter.presented(), asking->window());
            // Back and usable: it asks again, and shuts by the presenter.
            QTest::mouseClick(asking->deleteSceneButton(), Qt::LeftButton);
            ASSERT_TRUE(asking && asking->deleteAlert() && asking->deleteAlert() != box);
            PlendraTest::answerBox(asking->deleteAlert(), "Cancel");
            WAIT_ASSERT(asking && asking->isVisible());
            EXPECT_TRUE(presenter.unwind());
            EXPECT_TRUE(!asking || !asking->isVisible());
        }
    }
}

}  // namespace
