/*
 * Performs two segues through a Presenter over a bare window and checks which editor each one
 * brings up. The segues must be installed before they are performed, and the first editor is
 * unwound before the second opens.
 */
#include "Patch/Views/PatchSegues.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "Effects/EffectEngine.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/AddFixtureScreen.h"
#include "Patch/Views/SelectFixtureModePopover.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Shell/Views/Presenter.h"
#include "support/QtTestApplication.h"

using namespace Plendra;

// The canvas opens the add-fixture screen and the selection mode popover by name.
TEST(PatchSegues, TheCanvasSeguesOpenTheEditorsOverTheSharedModels) {
    QtTestApplication::shared();
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    ProjectManager::shared().createProject("Hall");
    QWidget window;
    NavigationStack stack(&window);
    Presenter presenter(&stack, &window);
    installPatchSegues(presenter);
    window.show();
    auto* add = presenter.perform(QStringLiteral("AddFixtureSegue"), &window);
    // The add-fixture screen comes inside a NavigationStack, so the cast goes to the stack first
    // and then to its top screen.
    auto* navigation = qobject_cast<NavigationStack*>(add);
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(qobject_cast<AddFixtureScreen*>(navigation->top()), nullptr);
    presenter.unwind();
    // The mode is set on the shared engine before the popover opens, so the highlighted warp
    // button proves that the popover reads this same model.
    EffectEngine::shared().fixtureModel.currentFixtureModeType = FixtureModeType::WARP;
    auto* mode = qobject_cast<SelectFixtureModePopover*>(
        presenter.perform(QStringLiteral("SelectFixtureModeSegue"), &window));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->warpButton->property("highlighted").toBool());
    presenter.unwind();
}
