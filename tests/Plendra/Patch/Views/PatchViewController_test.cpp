/*
 * Drives the patching screen with real mouse clicks and key presses, in its tablet and phone
 * layouts, and checks the grid, the popovers, the alerts and the stored rows. A test selects
 * fixtures first and then opens a layout over the same project. Taps on grid rows change the
 * fixtures' addresses, and leaving the screen either stores or undoes them. Segues asked for on
 * leaving are collected in a list instead of being performed. Tests that run both layouts put the
 * fixtures back between passes, because the project outlives each screen.
 */
#include "Patch/Views/PatchViewController.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <memory>

#include "../PatchScreenFixture.h"
#include "Patch/Views/PatchGridModel.h"
#include "Patch/Views/PatchSelectionViewController.h"
#include "Patch/Views/PatchViewControllerPhone.h"
#include "Patch/Views/UniverseSelectionViewController.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/ScreenPopovers.h"
#include "support/QtTestApplication.h"

// The font library keeps its parsed configuration until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

using namespace Plendra;
using State = PatchViewModel::CellState;

namespace {

class PatchScreenViews : public PatchTest::PatchViewController {
protected:
    QApplication& app = QtTestApplication::shared();
    QWidget window;
    // Inside this class the bare name PatchViewController means the inherited test fixture, so the
    // screen's type needs its namespace here and in open().
    std::unique_ptr<Plendra::PatchViewController> screen;
    std::unique_ptr<Presenter> presenter;
    std::vector<QString> leaves;

    // The base must set up first. The presenter is made without a navigation stack, and its
    // popovers are installed before a screen can ask for one.
    void SetUp() override {
        PatchTest::PatchViewController::SetUp();
        presenter = std::make_unique<Presenter>(nullptr, &window);
        installPatchScreenPopovers(*presenter);
    }
    // Builds the screen in the chosen layout, replacing one opened earlier in the same test. The
    // window takes its size before the screen copies it, and the wait for exposure comes last so
    // that clicks find a laid-out grid. A failed ASSERT here ends only this helper, not the test
    // that called it.
    void open(bool phone) {
        auto leave = [this](const QString& segue) { leaves.push_back(segue); };
        if (phone)
            screen = std::make_unique<PatchViewControllerPhone>(pm, neighbours, presenter.get(),
                                                                leave, &window);
        else
            screen = std::make_unique<Plendra::PatchViewController>(pm, neighbours, presenter.get(),
                                                                    leave, &window);
        window.resize(phone ? 375 : 1024, phone ? 667 : 700);
        screen->resize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the state through the model's role as the grid does, so it reflects what the screen
    // would paint. Rows count from 0.
    State state(int row) {
        return State(screen->gridModel->index(row).data(PatchGridModel::StateRole).toInt());
    }
    // The row is scrolled into view before its rectangle is read: visualRect is in viewport
    // coordinates, and the centre of a row scrolled out of sight would lie outside the area that
    // takes the click.
    void tap(int row) {
        auto* view = screen->patchCollectionView;
        const QModelIndex index = screen->gridModel->index(row);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // Gives the content of the popover on show as a T, or null when nothing is presented, when it
    // is no PopoverWidget, or when it holds content of another type.
    template <class T>
    T* popover() {
        auto* p = qobject_cast<PopoverWidget*>(presenter->presented());
        return p ? qobject_cast<T*>(p->content()) : nullptr;
    }
    // Clicks the first button whose text matches exactly and returns at once, so the failure below
    // the loop is reached only when no button matched.
    void answer(const char* button) {
        ASSERT_NE(screen->lastAlert(), nullptr);
        for (auto* b : screen->lastAlert()->buttons())
            if (b->text() == QLatin1String(button)) return b->click();
        FAIL() << "no button " << button;
    }
};

TEST_F(PatchScreenViews, GridAdaptorPassesTheModelTesterInBothLayouts) {
    select(3, 10);
    for (bool phone : {false, true}) {
        open(phone);
        // In Fatal mode a broken model rule aborts the run. The tester stays attached through the
        // tap below, so the model's change signals are checked as well as its resting state.
        QAbstractItemModelTester tester(screen->gridModel,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(screen->gridModel->rowCount(), 512);
        // Labels count from 1 while rows and addresses count from 0: row 511 reads 512, and a tap
        // on row 0 gives address 0.
        EXPECT_EQ(screen->gridModel->index(511).data().toString(), "512");
        EXPECT_EQ(screen->patchCollectionView->visualRect(screen->gridModel->index(0)).width(),
                  phone ? 35 : 40);
        tap(0);
        EXPECT_EQ(selection[0].fixture->address(), 0);
        // Drops the tap's change, so the next layout does not start from it.
        screen->model().discardChanges();
    }
}

TEST_F(PatchScreenViews, TapPatchesTheSelectionFromTheTappedCell) {
    // The fixture with the higher address is selected first on purpose: the expected result
    // follows the order of addresses, not the order of selection.
    auto* late = select(3, 20);
    auto* early = select(3, 10);
    // This fixture is outside the selection, so its rows count as held by others.
    add(4, 100);
    open(false);
    EXPECT_EQ(state(100), State::HeldByOthers);
    EXPECT_EQ(state(10), State::Selected);
    EXPECT_FALSE(screen->clearPatchButton->isVisibleTo(screen.get()));
    tap(100);  // held: nothing happens
    EXPECT_EQ(early->address(), 10);
    EXPECT_FALSE(screen->clearPatchButton->isVisibleTo(screen.get()));
    tap(0);
    // Both fixtures are three rows wide and are laid end to end from the tapped row: early takes
    // rows 0 to 2 and late rows 3 to 5. The old place at row 10 becomes free.
    EXPECT_EQ(early->address(), 0);
    EXPECT_EQ(late->address(), 3);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(state(r), State::Selected) << r;
    EXPECT_EQ(state(10), State::Free);
    EXPECT_TRUE(screen->clearPatchButton->isVisibleTo(screen.get()));
    QTest::mouseClick(screen->clearPatchButton, Qt::LeftButton);
    EXPECT_FALSE(early->patching());
    EXPECT_FALSE(screen->clearPatchButton->isVisibleTo(screen.get()));
    EXPECT_NE(state(0), State::Selected);
}

// A tap that leaves a fixture without room says so on the screen, in both layouts, until
// the patch is cleared.
TEST_F(PatchScreenViews, NoRoomLeftIsToldOnTheScreen) {
    // The three need 100 + 400 + 200 = 700 rows, while a tap on row 300 leaves 512 - 300 = 212 in
    // the universe. The first would fit on rows 300 to 399, but the second would not fit after it.
    select(100, 0);
    select(400, 100);
    select(200, 600);
    for (bool phone : {false, true}) {
        open(phone);
        EXPECT_FALSE(screen->warningLabel->isVisibleTo(screen.get()));
        tap(300);
        EXPECT_TRUE(screen->warningLabel->isVisibleTo(screen.get()));
        EXPECT_EQ(screen->warningLabel->text(), "Insufficient continous space for fixtures");
        QTest::mouseClick(screen->clearPatchButton, Qt::LeftButton);
        EXPECT_FALSE(screen->warningLabel->isVisibleTo(screen.get()));
        screen->model().discardChanges();
    }
}

TEST_F(PatchScreenViews, UniversePopoverReportsOnceAndCloses) {
    auto* f = select(3, 10);
    open(false);
    QTest::mouseClick(screen->universeButton, Qt::LeftButton);
    auto* choice = popover<UniverseSelectionViewController>();
    ASSERT_NE(choice, nullptr);
    // Closing may delete the popover. The QPointer then turns null, so the check below accepts
    // either a deleted or a hidden one.
    QPointer<QWidget> shell = presenter->presented();
    QTest::mouseClick(choice->universe2Button, Qt::LeftButton);
    EXPECT_TRUE(!shell || !shell->isVisible());
    EXPECT_EQ(screen->universeButton->text(), "Universe 2");
    EXPECT_EQ(screen->model().currentUniverse, 2);
    // Addresses run on through the universes: row 0 of universe 2 is 512 + 0 = 512.
    tap(0);
    EXPECT_EQ(f->address(), 512);
    EXPECT_EQ(f->universe(), 2);

    // A button reports its universe once; a sender that is neither button only closes.
    struct Reports : UniverseSelectionDelegate {
        std::vector<int64_t> universes;
        void universeSelected(int64_t n) override { universes.push_back(n); }
    } reports;
    // Shown without a popover around it and owned by the stack, the chooser must survive its own
    // closing, since it is shown a second time below.
    UniverseSelectionViewController alone(&reports);
    alone.show();
    QTest::mouseClick(alone.universe1Button, Qt::LeftButton);
    EXPECT_EQ(reports.universes, std::vector<int64_t>{1});
    EXPECT_FALSE(alone.isVisible());
    alone.show();
    alone.universeSelected(&window);
    EXPECT_EQ(reports.universes, std::vector<int64_t>{1});
    EXPECT_FALSE(alone.isVisible());
}

TEST_F(PatchScreenViews, DontPatchThenUniverseShowsNothingBlack) {
    select(3, 10);
    open(false);
    QTest::mouseClick(screen->patchTypeButton, Qt::LeftButton);
    auto* choice = popover<PatchSelectionViewController>();
    ASSERT_NE(choice, nullptr);
    QTest::mouseClick(choice->dontPatchButton, Qt::LeftButton);
    EXPECT_EQ(screen->patchTypeButton->text(), "Don't Patch");
    QTest::mouseClick(screen->universeButton, Qt::LeftButton);
    auto* universes = popover<UniverseSelectionViewController>();
    ASSERT_NE(universes, nullptr);
    QTest::mouseClick(universes->universe1Button, Qt::LeftButton);
    // The fixture's rows would be marked Selected if it were patched. Picking a universe after
    // "Don't Patch" must not bring the marks back on any of the 512 rows.
    for (int r = 0; r < 512; ++r) ASSERT_NE(state(r), State::Selected) << r;
}

// Yes stores and leaves, No leaves and rolls back, Save leaves storing; per layout.
TEST_F(PatchScreenViews, LeavingStoresOrRollsBack) {
    // The stored text is the row as sql() prints it, address and patching parted by a bar: "10|1"
    // is the address before the tap and "0|1" the one after it. An empty segue still means that
    // the screen asked to leave, once, with an empty name.
    struct Case {
        bool phone;
        const char* action;  // "Yes", "No" or "Save"
        const char* stored;
        const char* segue;
    };
    const Case cases[] = {
        {false, "Yes", "0|1\n", "BackToFixtureProperty"},
        {false, "No", "10|1\n", "BackToFixtureProperty"},
        {false, "Save", "0|1\n", "BackToFixtureProperty"},
        {true, "Yes", "0|1\n", "BackToFixtureEditSegue"},
        {true, "No", "10|1\n", "BackToFixtureEditSegue"},
        {true, "Save", "0|1\n", ""},
    };
    auto* f = select(3, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone ? "phone " : "tablet ") + c.action);
        // The cases share one store, so the fixture is put back to address 10 and saved each time.
        // Otherwise the 0 stored by one case would let the next pass without storing anything.
        f->setAddress(10), f->setUniverse(1), f->setPatching(true);
        pm.saveContext();
        open(c.phone);
        leaves.clear();
        tap(0);
        if (std::string(c.action) == "Save") {
            QTest::mouseClick(screen->saveButton, Qt::LeftButton);
        } else {
            // The click returns while the question is still open, which lets the test read its
            // text and then answer it.
            QTest::mouseClick(screen->backButton, Qt::LeftButton);
            ASSERT_NE(screen->lastAlert(), nullptr);
            EXPECT_EQ(screen->lastAlert()->informativeText(),
                      "Do you want to save the patching changes?");
            answer(c.action);
        }
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0], QString::fromLatin1(c.segue));
        EXPECT_EQ(sql("SELECT address, patching FROM TessaroFixture"), c.stored);
        EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
        // Where the patching is kept, the sdk fixture must carry the new address too, not only the
        // database row.
        if (std::string(c.action) != "No") {
            EXPECT_EQ(selection[0].sdkFixture->getAddress(), 0);
        }
    }
}

// The question on leaving has no cancel: Escape on it neither discards the patching nor
// leaves; the question waits for its answer.
TEST_F(PatchScreenViews, EscapeOnTheLeavingQuestionKeepsThePatching) {
    auto* f = select(3, 10);
    f->setAddress(10), f->setUniverse(1), f->setPatching(true);
    pm.saveContext();
    open(false);
    tap(0);
    QTest::mouseClick(screen->backButton, Qt::LeftButton);
    QPointer<QMessageBox> box = screen->lastAlert();
    ASSERT_TRUE(box);
    // The box must be the active window before its button can take the focus. The button has no
    // use for Escape, so the key passes on to the box.
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    box->buttons().value(0)->setFocus();
    QTest::keyClick(box->buttons().value(0), Qt::Key_Escape);
    // Lets queued work run, so a close or a leave that was merely posted would show in the checks
    // below.
    QApplication::processEvents();
    EXPECT_TRUE(leaves.empty());
    ASSERT_TRUE(box && box->isVisible());
    answer("Yes");
    EXPECT_EQ(sql("SELECT address, patching FROM TessaroFixture"), "0|1\n");
}

}  // namespace
