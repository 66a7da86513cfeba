#include "CanvasJob.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <sstream>

#include "../../Store/StoreTestSupport.h"
#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "Controls/Views/TessaroImageButton.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/CustomFixtureViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Patch/Views/MatrixArrangementTableViewController.h"
#include "Patch/Views/SelectFixtureModeViewController.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/ProjectPreview.h"
#include "RoadUi.h"
#include "Shell/AppDelegate.h"
#include "Shell/Views/MenuViewController.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/TessaroMatrixView.h"
#include "Store/TessaroProject.h"
#include "ViewsApp.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;
using namespace CanvasJobTest;

namespace {

// The façade's fixtures, added through the add buttons: 12 RGBW, 4 RGB, then six 8 × 4
// matrices one by one. Each lands where a click reaches it, identical fixtures are drawn
// at one size whatever zoom the canvas had when they came, Fit centres them on the
// visible canvas and the wheel zooms by a tenth a notch.
void addedFixturesAreReachableAtOneSize(const Size& size) {
    Job job(size);
    job.add("addColourButton", {{0, "12"}, {1, "RGBW"}});
    expectAllReachable(job);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    for (int i = 0; i < 6; ++i) {
        job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
        SCOPED_TRACE("after matrix " + std::to_string(i + 1));
        expectAllReachable(job);
    }
    EXPECT_EQ(job.sql("SELECT count(*), min(size), max(size) FROM TessaroFixture"), "22|2|2\n");
    const auto views = job.views();
    ASSERT_EQ(views.size(), 22u);
    auto sameSize = [&](size_t from, size_t to) {
        for (size_t i = from + 1; i < to; ++i) {
            EXPECT_NEAR(views[i]->frame().width, views[from]->frame().width, 0.01) << i;
            EXPECT_NEAR(views[i]->frame().height, views[from]->frame().height, 0.01) << i;
        }
    };
    sameSize(0, 16);   // the RGBW and RGB circles
    sameSize(16, 22);  // the matrices
    const double zoom = job.canvas->canvas->zoom.currentZoom;
    for (const auto& v : views) EXPECT_EQ(v->currentZoom, zoom);
    // A matrix cell is a circle's diameter at size M.
    EXPECT_NEAR(views[16]->frame().width, 8 * views[0]->frame().width, 0.05);

    // Moved off, then Fit: back in the middle of the visible canvas.
    job.canvas->canvas->touch.moveAll({300, 200});
    job.click(job.canvas->resetZoomButton);
    auto& model = job.app->assembly().engine().fixtureModel;
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    EXPECT_NEAR(
        (FixtureValuesHelper::fixturesMinX(model) + FixtureValuesHelper::fixturesMaxX(model)) / 2,
        r.center().x, 1.0);
    EXPECT_NEAR(
        (FixtureValuesHelper::fixturesMinY(model) + FixtureValuesHelper::fixturesMaxY(model)) / 2,
        r.center().y, 1.0);
    expectAllReachable(job);

    // Three wheel notches towards the user zoom in by 1.1 each, three away zoom back out.
    QWidget* surface = job.canvas->canvas;
    auto wheel = [&](int notches) {
        const QPointF at(r.center().x, r.center().y);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(at, surface->mapToGlobal(at), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(surface, &e);
        }
        // The gesture ends on the wheel's idle time.
        WAIT_ASSERT_WITH_TIMEOUT(!job.canvas->canvas->wheelZoom.active(), 10000);
    };
    const double fitted = job.canvas->canvas->zoom.currentZoom;
    const double width = views[16]->frame().width;
    wheel(3);
    EXPECT_NEAR(job.canvas->canvas->zoom.currentZoom / fitted, 1.331, 0.01);
    EXPECT_NEAR(views[16]->frame().width / width, 1.331, 0.01);
    wheel(-3);
    EXPECT_NEAR(job.canvas->canvas->zoom.currentZoom / fitted, 1.0, 0.01);
}

// The selection box, the tool modes and warp, through the tool bar and the canvas: the box
// goes when the finger lifts; the mode button's popover chooses a mode or selects all; a
// tap on empty canvas leaves warp for box select, the tool bar showing it and the warp box
// gone; an undone warp move puts the fixtures and the warp box back.
void selectionAndWarpFollowTheFinger(const Size& size) {
    Job job(size);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    const CanvasPoint empty{r.x + 4, r.y + 4};
    job.tap(empty);
    ASSERT_EQ(job.selectedCount(), 0u);

    bool boxShown = false;
    job.stroke(empty, {r.maxX() - 4, r.maxY() - 4},
               [&] { boxShown = job.canvas->boxView->isVisible(); });
    EXPECT_TRUE(boxShown) << "no box under the finger";
    EXPECT_FALSE(job.canvas->boxView->isVisible()) << "the box stays after the finger lifts";
    EXPECT_EQ(job.selectedCount(), 4u);
    job.tap(empty);
    EXPECT_EQ(job.selectedCount(), 0u);

    // The mode button: a popover of the modes and select all.
    auto popover = [&] {
        job.click(job.canvas->selectionModeButton);
        QWidget* shown = job.presenter().presented();
        auto* modes = shown ? shown->findChild<SelectFixtureModeViewController*>() : nullptr;
        EXPECT_TRUE(modes) << "the mode button opens no popover";
        return modes;
    };
    SelectFixtureModeViewController* modes = popover();
    ASSERT_TRUE(modes);
    job.click(modes->selectAllButton);
    EXPECT_FALSE(job.presenter().presented());
    EXPECT_EQ(job.selectedCount(), 4u) << "select all";
    EXPECT_TRUE(job.canvas->fixtureOptionButton->isEnabled());
    EXPECT_TRUE(job.canvas->selectBoxButton->isChecked()) << "select all keeps the mode";
    modes = popover();
    ASSERT_TRUE(modes);
    job.click(modes->deselectBoxButton);
    EXPECT_TRUE(job.canvas->deselectBoxButton->isChecked());
    EXPECT_EQ(job.canvas->selectionModeButton->text(), QStringLiteral("sel_minus"));

    // Warp: a drag from a fixture bends the selection; undo takes it and its box back.
    job.click(job.canvas->selectWarpButton);
    ASSERT_TRUE(job.canvas->warpBoxView->isVisible());
    const QRect box = job.canvas->warpBoxView->geometry();
    const auto stored = job.arrangement();
    const CanvasPoint corner = job.views().front()->center();
    job.stroke(corner, {corner.x - 40, corner.y + 60});
    EXPECT_NE(job.canvas->warpBoxView->geometry(), box) << "the warp moved nothing";
    job.click(job.canvas->undoButton);
    EXPECT_EQ(job.canvas->warpBoxView->geometry(), box)
        << "the warp box stays where the warp put it";
    const auto restored = job.arrangement();
    ASSERT_EQ(restored.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_NEAR(restored[i].first, stored[i].first, 0.01) << i;
        EXPECT_NEAR(restored[i].second, stored[i].second, 0.01) << i;
    }
    EXPECT_EQ(job.selectedCount(), 4u);

    // A tap on empty canvas leaves warp: box select, shown so, and no warp box.
    job.tap(empty);
    EXPECT_EQ(job.app->assembly().engine().fixtureModel.currentFixtureModeType,
              FixtureModeType::SELECT_BOX);
    EXPECT_TRUE(job.canvas->selectBoxButton->isChecked());
    EXPECT_FALSE(job.canvas->selectWarpButton->isChecked());
    EXPECT_EQ(job.canvas->selectionModeButton->text(), QStringLiteral("sel_add"));
    EXPECT_FALSE(job.canvas->warpBoxView->isVisible());
}

OWN_PROCESS_TEST_P(CanvasJobAt, SelectionAndWarpFollowTheFinger) {
    selectionAndWarpFollowTheFinger(param);
}

// Four colour fixtures, the first and the third selected.
std::vector<TessaroTouchMoveView::Ref> selectTwoOfFour(Job& job) {
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    const auto views = job.views();
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    job.tap({r.x + 2, r.y + 2});  // new fixtures come selected
    job.tap(views[0]->center());
    job.tap(views[2]->center());
    return views;
}

// The tablet's properties popover of a selection: its number row counts the selected
// fixtures, and it closes when the side menu switches to Design Scene.
OWN_PROCESS_TEST(CanvasJob, ThePropertiesPopoverCountsTheSelectionAndClosesForTheDesign) {
    Job job(kSizes[0]);
    const auto views = selectTwoOfFour(job);
    ASSERT_EQ(job.selectedCount(), 2u);
    job.click(job.canvas->fixtureOptionButton);
    QWidget* shown = job.presenter().presented();
    QPointer<FixturePropertiesViewController> properties =
        shown ? shown->findChild<FixturePropertiesViewController*>() : nullptr;
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->numberOfFixturesLabel->text(), QStringLiteral("2"));
    job.menu(2);
    EXPECT_FALSE(job.presenter().presented());
    EXPECT_TRUE(!properties || !properties->isVisible()) << "the popover stays over the design";
}

// The delete question of the tablet's properties popover outlives the popover: its answer acts
// on the selection the popover held, Cancel keeping it selected, Ok leaving the others.
OWN_PROCESS_TEST(CanvasJob, ThePropertiesDeleteQuestionActsOnThePopoversFixtures) {
    Job job(kSizes[0]);
    const auto views = selectTwoOfFour(job);
    ASSERT_EQ(job.selectedCount(), 2u);
    for (const char* answer : {"Cancel", "Ok"}) {
        SCOPED_TRACE(answer);
        job.click(job.canvas->fixtureOptionButton);
        QWidget* shown = job.presenter().presented();
        auto* properties = shown ? shown->findChild<FixturePropertiesViewController*>() : nullptr;
        ASSERT_TRUE(properties);
        job.click(properties->deleteButton);
        job.settle();
        QPointer<QMessageBox> question;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && box->text() == QLatin1String("Delete Fixtures"))
                question = box;
        ASSERT_TRUE(question);
        EXPECT_FALSE(job.presenter().presented() && job.presenter().presented()->isVisible());
        EXPECT_EQ(job.selectedCount(), 2u) << "the popover's closing kept the selection";
        for (auto* b : question->buttons())
            if (b->text() == QLatin1String(answer)) b->click();
        job.settle();
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture"), "4\n");
            EXPECT_EQ(job.selectedCount(), 2u);
        }
    }
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture"), "2\n");
    EXPECT_EQ(job.selectedCount(), 0u);
    const auto left = job.views();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], views[1]);
    EXPECT_EQ(left[1], views[3]);
}

// Screen switches reset the canvas's zoom each time: the matrix effect's picture frame
// follows each reset as the fixture views do, so round trips between the fixtures and design
// screens leave it on the fixture it was measured on instead of scaling it again.
OWN_PROCESS_TEST(CanvasJob, ScreenSwitchesLeaveTheMatrixPictureFrameWhereItWas) {
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    auto& matrix = job.app->assembly().engine().matrixImageViewModel;
    auto& model = job.app->assembly().engine().fixtureModel;
    ASSERT_FALSE(model.fixturesDictionary.empty());
    const auto view = model.fixturesDictionary.front().view;
    job.menu(2);
    job.menu(1);
    matrix.setFrame(view->frame());
    for (int round = 0; round < 12; ++round) {
        job.menu(2);
        job.menu(1);
    }
    const CanvasRect last = matrix.frame(), on = view->frame();
    EXPECT_NEAR(last.x, on.x, 1e-6);
    EXPECT_NEAR(last.y, on.y, 1e-6);
    EXPECT_NEAR(last.width, on.width, 1e-6);
    EXPECT_NEAR(last.height, on.height, 1e-6);
}

// A project opened from its card lands on the fixtures screen: its area list shows with
// its "+" at once, without a visit to the design screen first (on the phone in the popover
// of the area button, which shows at once).
void theAreaListShowsOnTheFirstVisit(const Size& size) {
    ShellTest::CanvasApp app(ShellViewsTest::application(), size.phone, size.size);
    QWidget* list = app.canvas->areaContainerView;
    ASSERT_TRUE(list->isVisible());
    EXPECT_GT(list->height(), 0);
    if (size.phone) {
        app.click(app.canvas->findChild<QWidget*>("areaListButton"));
        list = qobject_cast<QWidget*>(QApplication::activePopupWidget());
        ASSERT_TRUE(list);
    }
    bool plus = false;
    for (auto* b : list->findChildren<QAbstractButton*>())
        plus = plus || (b->isVisible() && b->text() == "+");
    EXPECT_TRUE(plus);
}

OWN_PROCESS_TEST_P(CanvasJobAt, TheAreaListShowsOnTheFirstVisit) {
    theAreaListShowsOnTheFirstVisit(param);
}

// A matrix's arrangement chosen in its properties: the cells' library fixtures, which the
// DMX clock writes, take the addresses of the new wiring order at once (cell n at the
// fixture's address + (n - 1) x 3), as the project reopened would place them.
OWN_PROCESS_TEST(CanvasJob, AMatrixArrangementRewiresTheLiveCells) {
    Job job(kSizes[0]);
    job.add("addMatrixButton", {{0, "RGB"}, {1, "4"}, {2, "2"}});
    auto* matrix = dynamic_cast<TessaroMatrixView*>(job.views().front().get());
    ASSERT_TRUE(matrix);
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    job.tap({r.x + 2, r.y + 2});  // new fixtures come selected
    job.tap(matrix->center());
    ASSERT_EQ(job.selectedCount(), 1u);
    job.click(job.canvas->fixtureOptionButton);
    QWidget* shown = job.presenter().presented();
    auto* properties = shown ? shown->findChild<FixturePropertiesViewController*>() : nullptr;
    ASSERT_TRUE(properties);
    job.click(properties->matrixPopUpButton);
    auto* list =
        job.ui.find<MatrixArrangementTableViewController>("MatrixArrangementTableViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(job.ui.clickRow(list->tableView, 1));  // the second picture: left, then down
    job.settle();
    EXPECT_EQ(job.sql("SELECT arrangement FROM TessaroFixture"), "2\n");
    auto& manager = job.app->assembly().engine().manager();
    const auto address = std::stol(job.sql("SELECT address FROM TessaroFixture"));
    // Row by row, the cells' numbers from the right end of each row.
    const int numbers[] = {4, 3, 2, 1, 8, 7, 6, 5};
    const auto& cells = matrix->matrixSubViews();
    ASSERT_EQ(cells.size(), 8u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->tag, numbers[i]) << "cell " << i;
        const auto control = manager.sdkFixtureOfView(cells[i].get());
        ASSERT_TRUE(control);
        EXPECT_EQ(control->getUniverse() * 512 + control->getAddress(),
                  address + (numbers[i] - 1) * 3)
            << "cell " << i;
    }
}

// Each add button's popover is titled with its kind; a custom fixture's editor with the
// type its channels make; the custom fixture is stored as one (shape 5), drawn square.
void addScreensAreTitledAndACustomFixtureIsStoredAsOne(const Size& size) {
    Job job(size);
    const std::pair<const char*, const char*> kinds[] = {
        {"addMonoButton", "Add Monochrome Fixture"},
        {"addColourButton", "Add Color Fixture"},
        {"addMatrixButton", "Add Matrix"},
        {"addStripButton", "Add Strip"}};
    for (const auto& [kind, title] : kinds) {
        SCOPED_TRACE(kind);
        job.ui.click(job.ui.find(QString::fromLatin1(kind)));
        auto* screen = job.ui.find<AddFixtureTableViewController>("AddFixtureTableViewController");
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->titleLabel->isVisible());
        EXPECT_EQ(screen->titleLabel->text(), QString::fromLatin1(title));
        job.ui.click(screen->cancelButton);
        job.settle();
    }
    job.ui.click(job.ui.find("addCustomButton"));
    CustomFixtureViewController* editor = nullptr;
    ASSERT_TRUE(job.ui.waitFor(
        [&] {
            return (editor =
                        job.ui.find<CustomFixtureViewController>("CustomFixtureViewController"));
        },
        3000));
    for (QWidget* b :
         {editor->redChannelButton, editor->greenChannelButton, editor->blueChannelButton,
          editor->whiteChannelButton, editor->amberChannelButton})
        job.ui.click(b);
    EXPECT_TRUE(editor->titleLabel->isVisible());
    EXPECT_EQ(editor->titleLabel->text() + editor->channelTotalLabel->text(),
              QStringLiteral("RGBWA (5 ch.)"));
    job.ui.click(editor->acceptButton);
    auto* screen = job.ui.find<AddFixtureTableViewController>("AddFixtureTableViewController");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel->text(), QStringLiteral("Add Custom"));
    job.ui.click(screen->addButton);
    ASSERT_TRUE(job.ui.waitFor([&] { return job.views().size() == 1; }, 10000));
    job.settle();
    EXPECT_EQ(job.sql("SELECT shape, type, size FROM TessaroFixture"), "5|RGBWA|2\n");
    EXPECT_EQ(job.views().front()->shape, TessaroTouchMoveShape::Square);
    // The next colour add makes a colour fixture again.
    job.add("addColourButton", {{0, "1"}, {1, "RGB"}});
    EXPECT_EQ(job.sql("SELECT group_concat(shape) FROM TessaroFixture ORDER BY id"), "5,1\n");
}

OWN_PROCESS_TEST_P(CanvasJobAt, AddScreensAreTitledAndACustomFixtureIsStoredAsOne) {
    addScreensAreTitledAndACustomFixtureIsStoredAsOne(param);
}

// The app ends on the canvas after fixtures were added to a project whose card picture was
// drawn while it was empty: the store keeps no stale picture, so the list draws the
// project's fixtures on its card at the next start.
// The space bar held on the side menu makes the canvas's drags move every fixture; let go, or
// the focus gone elsewhere than the canvas, it ends.
OWN_PROCESS_TEST(CanvasJob, SpaceHeldOnTheMenuDragsAllFixtures) {
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "2"}, {1, "RGB"}});
    QWidget* menu = job.app->window()->menuView();
    ASSERT_TRUE(menu);
    const auto before = job.views();
    const CanvasPoint from = before[0]->center();
    QTest::keyPress(menu, Qt::Key_Space);
    EXPECT_TRUE(job.canvas->canvas->touch.dragAll);
    const CanvasPoint a = before[0]->center(), b = before[1]->center();
    job.stroke({from.x + 300, from.y + 200}, {from.x + 340, from.y + 230});
    EXPECT_NE(before[0]->center().x, a.x) << "the fixtures moved with the pointer";
    EXPECT_DOUBLE_EQ(before[1]->center().x - before[0]->center().x, b.x - a.x);
    QTest::keyRelease(menu, Qt::Key_Space);
    EXPECT_FALSE(job.canvas->canvas->touch.dragAll);
    QTest::keyPress(menu, Qt::Key_Space);
    job.app->window()->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(menu, &out);
    EXPECT_FALSE(job.canvas->canvas->touch.dragAll);
}

OWN_PROCESS_TEST(CanvasJob, EndingOnTheCanvasLeavesTheCardToBeDrawnAnew) {
    Job job(kSizes[0]);
    auto& store = job.store();
    store.currentProject->setProjectImage(StoreBytes{0x89, 'P', 'N', 'G'});
    store.saveContext();
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    job.app->assembly().lifecycle().willTerminate();
    EXPECT_EQ(job.sql("SELECT projectImage IS NULL FROM TessaroProject"), "1\n");
    // What the card then shows: the five fixtures, the circles and the matrix at one scale.
    const auto layout = ProjectPreview::layout(store.currentAreas, 200, QSizeF(1280, 800));
    ASSERT_EQ(layout.views.size(), 5u);
    EXPECT_NEAR(layout.views[4]->frame().width, 8 * layout.views[0]->frame().width, 0.05);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(layout.views[i]->center().x - layout.views[i - 1]->center().x,
                    layout.views[1]->center().x - layout.views[0]->center().x, 0.05)
            << "the circles keep their spacing";
}

OWN_PROCESS_TEST_P(CanvasJobAt, AddedFixturesAreReachableAtOneSize) {
    addedFixturesAreReachableAtOneSize(param);
}

// The Rainbow's parameters on the tablet's narrow editor: the Direction control shows its
// four segments whole inside the page, and every column keeps its place in it.
OWN_PROCESS_TEST(CanvasJob, TheRainbowsFourDirectionsShowWhole) {
    Job job(kSizes[0]);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.menu(2);
    job.click(job.canvas->addEffectButton);
    QWidget* presented = job.presenter().presented();
    ASSERT_TRUE(presented);
    auto* chooser = presented->findChild<EffectSelectionViewController*>();
    ASSERT_TRUE(chooser);
    job.click(chooser->rainbowButton);
    EffectEditorViewController* editor = nullptr;
    const auto shown = [&] {
        for (auto* w : job.canvas->findChildren<QWidget*>())
            if (auto* e = dynamic_cast<EffectEditorViewController*>(w); e && e->isVisible())
                editor = e;
        return editor != nullptr;
    };
    WAIT_ASSERT_WITH_TIMEOUT(shown(), 10000);
    // The second of the three page tabs: the parameters.
    job.click(editor->toggleView,
              QPoint(editor->toggleView->width() / 2, editor->toggleView->height() / 2));
    TessaroSegmentedControl* direction = nullptr;
    for (auto* w : editor->findChildren<QWidget*>("directionSegmentedControl"))
        if (auto* d = dynamic_cast<TessaroSegmentedControl*>(w); d && d->isVisible()) direction = d;
    ASSERT_TRUE(direction);
    QWidget* page = direction->parentWidget()->parentWidget();
    const QRect inPage(direction->mapTo(page, QPoint()), direction->size());
    EXPECT_TRUE(page->rect().contains(inPage))
        << "the direction control at " << inPage.x() << "+" << inPage.width() << " in a page "
        << page->width() << " wide";
    EXPECT_TRUE(direction->parentWidget()->rect().contains(direction->geometry()))
        << "its column cuts the control";
    EXPECT_GE(direction->width(), direction->minimumWidth());
    for (auto* cell : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (cell->isVisible()) {
            EXPECT_TRUE(page->rect().contains(cell->geometry()));
        }
}

// Undo after an add takes the added fixtures away again, from the canvas and the store;
// a move made after the add is undone first.
void undoTakesAnAddAway(const Size& size) {
    Job job(size);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    ASSERT_EQ(job.views().size(), 5u);
    const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
    job.tap({r.x + 2, r.y + 2});
    const auto before = job.arrangement();
    const CanvasPoint c = job.views()[1]->center();
    job.stroke(c, {c.x + 30, c.y + 30});
    EXPECT_NE(job.views()[1]->center(), c) << "the drag moved nothing";
    job.click(job.canvas->undoButton);
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture"), "5\n");
    const auto back = job.arrangement();
    ASSERT_EQ(back.size(), before.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].first, before[i].first, 0.01) << i;
        EXPECT_NEAR(back[i].second, before[i].second, 0.01) << i;
    }
    job.click(job.canvas->undoButton);
    EXPECT_EQ(job.views().size(), 4u) << "the matrix stays after undo";
    EXPECT_EQ(job.sql("SELECT count(*), sum(shape = 3) FROM TessaroFixture"), "4|0\n");
    job.click(job.canvas->undoButton);
    EXPECT_TRUE(job.views().empty());
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroFixture"), "0\n");
    EXPECT_FALSE(job.canvas->fixtureOptionButton->isEnabled());
}

OWN_PROCESS_TEST_P(CanvasJobAt, UndoTakesAnAddAway) { undoTakesAnAddAway(param); }

// The area list beside the fixtures screen takes only the taps of its rows: on the phone,
// whose list is the popover of its button, a fixture where the list stood in the middle of
// the canvas takes its tap; areas added through the list's add row grow it over no fixture
// (they fit beside it again, the phone's popover once shut), and its rows choose the area.
void theAreaListLeavesTheCanvasItsTaps(const Size& size) {
    Job job(size);
    job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    ASSERT_TRUE(job.canvas->areaContainerView->isVisible());
    const auto openList = [&]() -> QWidget* {
        if (!size.phone) return job.canvas->areaContainerView;
        if (!job.presenter().presented())
            job.click(job.canvas->findChild<QWidget*>("areaListButton"));
        return job.presenter().presented();
    };
    const auto shutList = [&] {
        if (size.phone && job.presenter().presented()) job.presenter().unwind();
        job.settle();
    };
    QWidget* list = openList();
    ASSERT_TRUE(list);
    auto rows = [&] { return list->findChild<QListWidget*>(); };
    ASSERT_TRUE(rows() && rows()->count() == 1);
    shutList();
    expectAllReachable(job);
    if (size.phone) {
        // The middle of the list's old place: the right 300 points, one row and the add
        // row centred on the canvas's middle height.
        const CanvasPoint old{size.size.width() - 150.0, 384};
        const CanvasRect r = job.canvas->canvas->zoom.screenVisibleRect;
        job.tap({r.x + 2, r.y + 2});
        ASSERT_EQ(job.selectedCount(), 0u);
        const CanvasPoint c = job.views().front()->center();
        job.canvas->canvas->touch.moveAll({old.x - c.x, old.y - c.y});
        job.settle();
        EXPECT_EQ(job.under(old), job.canvas->canvas) << coverName(job.under(old));
        job.tap(old);
        EXPECT_EQ(job.selectedCount(), 1u) << "the tap did not reach the matrix";
    }
    // Matrices down the canvas: fitted, they fill its height up to the list.
    for (int i = 0; i < 2; ++i) job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    job.click(job.canvas->resetZoomButton);
    for (int n = 2; n <= 4; ++n) {
        list = openList();
        ASSERT_TRUE(list);
        QAbstractButton* add = nullptr;
        for (auto* b : list->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == "+") add = b;
        ASSERT_TRUE(add);
        job.click(add);
        SCOPED_TRACE(std::to_string(n) + " areas");
        ASSERT_EQ(rows()->count(), n);
        const QRect last = rows()->visualItemRect(rows()->item(n - 1));
        EXPECT_TRUE(rows()->viewport()->rect().contains(last)) << "the new row is cut";
        shutList();
        expectAllReachable(job);
    }
    auto& pm = job.store();
    for (int row : {2, 0}) {
        list = openList();
        ASSERT_TRUE(list);
        job.click(rows()->viewport(), rows()->visualItemRect(rows()->item(row)).center());
        ASSERT_EQ(pm.currentAreas.size(), 4u);
        EXPECT_EQ(pm.currentArea, pm.currentAreas[size_t(row)]) << "row " << row;
        EXPECT_TRUE(!size.phone || !job.presenter().presented()) << "a chosen area left it open";
    }
}

OWN_PROCESS_TEST_P(CanvasJobAt, TheAreaListLeavesTheCanvasItsTaps) {
    theAreaListLeavesTheCanvasItsTaps(param);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasJobAt, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
