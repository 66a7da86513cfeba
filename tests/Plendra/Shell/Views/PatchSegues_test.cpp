/*
 * Performs the patch segues by name on a real presenter and checks which screen each one puts up
 * and what that screen shows. The segues work on process-wide models (the project store, the
 * effect engine's fixture model, the add-fixture model), so the test steers a screen by changing
 * those models before it performs the segue. The steps run in a fixed order and lean on one
 * another: the matrix made for the edit screen serves again for the area dot, and the canvas must
 * be empty again for the group bar. Each screen is unwound before the next is performed.
 */
#include "Shell/Views/PatchSegues.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>

#include "Controls/NotificationHelper.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Controls/Views/SegmentCell.h"
#include "Controls/Views/TessaroButton.h"
#include "Effects/EffectEngine.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/CustomFixtureViewController.h"
#include "Patch/Views/EditFixtureViewController.h"
#include "Patch/Views/FixtureGroupViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Patch/Views/MatrixArrangementTableViewController.h"
#include "Patch/Views/SelectFixtureModeViewController.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/QtShell.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroFixture.h"
#include "ViewsApp.h"
#include "support/TestAppModels.h"

using namespace Plendra;

// The canvas opens the add-fixture screen and the selection mode popover by name.
TEST(PatchSegues, TheCanvasSeguesOpenTheEditorsOverTheSharedModels) {
    ShellViewsTest::application();
    QtShell::installMainExecutor();
    StoreTest::TempFolder dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);  // before the shared store is first made
    PlendraTest::appModels().store.createProject("Hall");
    // Declared before the stack and the presenter, so it is destroyed after them: a Qt parent
    // deletes the children it still has, which must not happen to one that lives on the C++ stack.
    QWidget window;
    NavigationStack stack(&window);
    Presenter presenter(&stack, &window);
    installPatchSegues(presenter, PlendraTest::appModels(), Idiom::Tablet);
    window.show();
    auto* add = presenter.perform(QStringLiteral("AddFixtureSegue"), &window);
    // The segue returns a navigation stack rather than the screen itself, so the editor is looked
    // for at its top.
    auto* navigation = qobject_cast<NavigationStack*>(add);
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(qobject_cast<AddFixtureTableViewController*>(navigation->top()), nullptr);
    presenter.unwind();
    // Set before the segue is performed, so that the popover has a mode to highlight when it
    // opens.
    EffectEngine::shared().fixtureModel.currentFixtureModeType = FixtureModeType::WARP;
    auto* mode = qobject_cast<SelectFixtureModeViewController*>(
        presenter.perform(QStringLiteral("SelectFixtureModeSegue"), &window));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->warpButton->property("highlighted").toBool());
    presenter.unwind();

    // The custom kind's editor is pushed inside the add popover.
    AddFixtureViewModel::shared().addFixtureType = AddFixtureType::CUSTOM;
    navigation = qobject_cast<NavigationStack*>(
        presenter.perform(QStringLiteral("AddFixtureSegue"), &window));
    ASSERT_NE(navigation, nullptr);
    // Lets events already posted run first, so a push left to the event loop has happened before
    // the top is read.
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<CustomFixtureViewController*>(navigation->top()), nullptr);
    presenter.unwind();

    auto* edit = qobject_cast<NavigationStack*>(
        presenter.perform(QStringLiteral("EditFixtureSegue"), &window));
    ASSERT_NE(edit, nullptr);
    auto* editScreen = qobject_cast<EditFixtureViewController*>(edit->top());
    ASSERT_NE(editScreen, nullptr);
    presenter.unwind();

    // The edit screen shows the selected matrix's own arrangement, not the one another
    // matrix was last given.
    ProjectManager& pm = ProjectManager::shared();
    FixtureModel& canvas = EffectEngine::shared().fixtureModel;
    auto* matrix = pm.context().insert<TessaroFixture>();
    matrix->setShape(3);
    auto view = TessaroTouchMoveView::make();
    view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    // The view carries the selected state and the handle leads to the stored record; the canvas
    // holds the two as a pair.
    canvas.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(matrix)});
    for (int16_t code : {1, 7}) {
        matrix->setArrangement(code);
        // Reset in both passes to the same misleading value: a screen that read it would show one
        // picture twice, while the record asks for "matrix1" and then "matrix7".
        PlendraTest::appModels().fixtureProperties.matrixArrangement =
            MatrixArrangementType::UP_LEFT_ALT;
        auto* opened = qobject_cast<NavigationStack*>(
            presenter.perform(QStringLiteral("EditFixtureSegue"), &window));
        ASSERT_NE(opened, nullptr);
        auto* screen = qobject_cast<EditFixtureViewController*>(opened->top());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->matrixArrangementImage, QStringLiteral("matrix%1").arg(code));
        presenter.unwind();
    }
    // Matrices of two arrangements show no picture.
    auto* second = pm.context().insert<TessaroFixture>();
    second->setShape(3);
    // The loop above left the first matrix at 7, so 1 makes the two selected matrices differ.
    second->setArrangement(1);
    auto secondView = TessaroTouchMoveView::make();
    secondView->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    canvas.fixturesDictionary.push_back({secondView, FixtureViewModel::handleOf(second)});
    {
        auto* opened = qobject_cast<NavigationStack*>(
            presenter.perform(QStringLiteral("EditFixtureSegue"), &window));
        ASSERT_NE(opened, nullptr);
        auto* screen = qobject_cast<EditFixtureViewController*>(opened->top());
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->segmentCell->matrixArrangement->icon().isNull());
        presenter.unwind();
    }
    // The pair goes before its record is deleted, so the canvas keeps no handle to a deleted
    // object, and the first matrix is the only selection again.
    canvas.fixturesDictionary.pop_back();
    pm.context().deleteObject(second);

    // The properties popover's area dot has the colour of the selection's own area, whatever
    // area fixtures were moved to last; fixtures of two areas show none.
    pm.addArea("Zone 1", 0);
    pm.currentAreas.back()->setColor(1);
    matrix->setArea(pm.currentAreas.back());
    // Another area than the matrix's own, so a dot that followed the last move would not take its
    // colour from Zone 1.
    PlendraTest::appModels().fixtureProperties.selectedFixturesArea = pm.currentAreas.front();
    auto dotOf = [&] {
        auto* popover = qobject_cast<FixturePropertiesViewController*>(
            presenter.perform(QStringLiteral("FixturePropertyViewSegue"), &window));
        // An empty string equals neither of the sheets expected below, so a popover that fails to
        // open fails the comparison.
        if (!popover) return QString();
        FixturePropertiesViewController::Selection shown;
        shown.areaName = "Zone 1";
        popover->fillFromSelection(shown);  // as the canvas fills it
        // Copied before the unwind, after which the popover may no longer exist.
        const QString sheet = popover->areaColorIndicator->styleSheet();
        presenter.unwind();
        return sheet;
    };
    const RgbaColor cyan = FixtureViewModel::areaColor(1);
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(dotOf(), QStringLiteral("background: rgba(%1, %2, %3, 1); border-radius: 8px")
                           .arg(int(cyan.red * 255))
                           .arg(int(cyan.green * 255))
                           .arg(int(cyan.blue * 255)));
    auto* other = pm.context().insert<TessaroFixture>();
    other->setArea(pm.currentAreas.front());
    auto otherView = TessaroTouchMoveView::make();
    otherView->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    // Now the selection spans Zone 1 and the first area; the expected sheet has alpha 0, which
    // draws nothing.
    canvas.fixturesDictionary.push_back({otherView, FixtureViewModel::handleOf(other)});
    EXPECT_EQ(dotOf(), QStringLiteral("background: rgba(0, 0, 0, 0); border-radius: 8px"));
    // Emptied before both records are deleted; the group bar's check at the end also counts on an
    // empty canvas.
    canvas.fixturesDictionary.clear();
    pm.context().deleteObject(matrix);
    pm.context().deleteObject(other);
    auto* properties = qobject_cast<FixturePropertiesViewController*>(
        presenter.perform(QStringLiteral("FixturePropertyViewSegue"), &window));
    ASSERT_NE(properties, nullptr);
    QApplication::processEvents();
    // Enabled by hand, since click() does nothing on a disabled button.
    properties->matrixPopUpButton->setEnabled(true);
    properties->matrixPopUpButton->click();
    // Searched for inside what is presented, because the list opens within the popover; a missing
    // child gives null and fails too.
    EXPECT_NE(qobject_cast<MatrixArrangementTableViewController*>(
                  presenter.presented()->findChild<QWidget*>(
                      QStringLiteral("MatrixArrangementTableViewController"))),
              nullptr);
    presenter.unwind();
    // From anywhere but the canvas the colour being edited can be deleted.
    auto* colours = qobject_cast<MultipleChannelTypePopUpViewController*>(
        presenter.perform(QStringLiteral("MultipleChannelTypePopUpSegue"), &window));
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(colours->isDeleteButtonHidden);
    // Its advanced request reaches the app's notification centre.
    int advanced = 0;
    const auto watching = NotificationHelper::shared().observe(
        MultipleChannelTypePopUpViewController::advancedColorSegueNotification,
        [&] { ++advanced; });
    // The count is read straight after this call with no events run between, so the notification
    // has to arrive synchronously.
    colours->advancedColorSegue();
    EXPECT_EQ(advanced, 1);
    presenter.unwind();

    // The bar is the canvas's group editor while it exists.
    ListenerSlot<FixtureGroupEditingDelegate> groupEditors;
    // Declared after the slot, so a bar still inside the container is destroyed while the slot it
    // registered in exists.
    QWidget container;
    auto* bar = embedFixtureGroupBar(&container, &window, groupEditors, ProjectManager::shared(),
                                     EffectEngine::shared());
    EXPECT_EQ(bar->parentWidget(), &container);
    EXPECT_EQ(groupEditors.get(), static_cast<FixtureGroupEditingDelegate*>(bar));
    EXPECT_FALSE(bar->model.addGroup());  // the shared canvas has nothing selected
    // Deleting a child takes it out of its parent, so the container will not delete the bar again;
    // the slot must then be empty.
    delete bar;
    EXPECT_EQ(groupEditors.get(), nullptr);
}
