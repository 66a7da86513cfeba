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

    // With more scenes the popover asks before deleting: the popup stays under its question,
    // and Ok deletes the scene it was opened on.
    pm.addScene("C");
    play.openScreen();
    ASSERT_EQ(play.areaCellViewModels.at(0).scenes.size(), 3u);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    play.editScene = std::make_pair(int64_t(1), int64_t(0));
    QPointer<EditScenePopoverViewController> asking = qobject_cast<EditScenePopoverViewController*>(
        presenter.perform(QStringLiteral("EditScenePopoverSegue"), nullptr));
    ASSERT_TRUE(asking);
    for (const char* answer : {"Cancel", "Ok"}) {
        SCOPED_TRACE(answer);
        QTest::mouseClick(asking->deleteSceneButton(), Qt::LeftButton);
        QTest::qWait(50);
        ASSERT_TRUE(asking) << "the popup went with its question";
        QPointer<QMessageBox> box = asking->deleteAlert();
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_TRUE(asking->isVisible());
        for (auto* b : box->buttons())
            if (b->text() == answer) b->click();
        QTest::qWait(50);
        EXPECT_EQ(asking && asking->isVisible(), answer == std::string("Cancel"));
        EXPECT_EQ(pm.scenesOfCurrentArea().size(), answer == std::string("Cancel") ? 3u : 2u);
    }
    std::vector<std::string> names;
    for (auto* s : pm.scenesOfCurrentArea()) names.push_back(s->name().value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
    presenter.unwind();
}

}  // namespace
