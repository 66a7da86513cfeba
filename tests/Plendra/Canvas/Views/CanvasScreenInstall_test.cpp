#include "Canvas/Views/CanvasScreenInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../../Shell/FakeShellLibrary.h"
#include "../../Store/StoreTestSupport.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "CanvasViewsApp.h"
#include "Effects/EffectEngine.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/Presenter.h"

namespace Plendra {
namespace {

// The app's road to the canvas: the project list performs the segue for the
// selected project, and the side menu's screen switch reaches the screen.
TEST(CanvasScreenInstall, AnOpenProjectShowsTheCanvasAndTheMenuSwitchesItsScreens) {
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    canvasViewsApplication();
    ProjectManager& pm = ProjectManager::shared();
    pm.createProject("Hall");
    pm.projectPosition = 0;

    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QWidget);
    Presenter presenter(stack, &window);
    MenuViewModel menu(std::make_shared<ShellTest::FakeLibrary>());
    installCanvasScreen(presenter, menu, {});
    ASSERT_TRUE(presenter.hasSegue(QStringLiteral("FixtureArrangerSegue")));
    auto* canvas =
        qobject_cast<QWidget*>(presenter.perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    auto* screen = dynamic_cast<FixtureArrangerViewController*>(canvas);
    ASSERT_TRUE(screen);
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));

    menu.showDesignScreen = true;
    menu.toggleDesignScreen();
    EXPECT_TRUE(EffectEngine::shared().fixtureViewModel.sceneMode);
    EXPECT_FALSE(screen->addFixtureGroupView->isVisibleTo(screen));
    presenter.unwind();
}

}  // namespace
}  // namespace Plendra
