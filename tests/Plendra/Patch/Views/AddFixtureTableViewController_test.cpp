/*
 * Drives the add-fixture popover with real clicks and keys over a real project in a temporary
 * folder. Opening it sets up the shared view model and then shows the screen inside a navigation
 * stack; option lists are pushed on that stack, write the choice to the model and return. The
 * fixture library is replaced by in-memory lists, and storing a new type's file waits until the
 * test calls its completion. Popovers and screens are deleted late, so tests flush those deletions
 * before checking what is gone.
 */
#include "Patch/Views/AddFixtureTableViewController.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "Patch/Views/AddFixtureRowsModel.h"
#include "Patch/Views/SelectFixturePropertiesTableViewController.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreStandIns.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Store/TessaroArea.h"
#include "support/AnswerBox.h"
#include "support/HeldKey.h"
#include "support/QtTestApplication.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;
using C = CHANNEL_TYPE;

namespace {

class AddFixtureScreenViews : public ::testing::Test {
protected:
    // Comes first among the members because the application has to exist before the window below
    // is constructed.
    QApplication& app = QtTestApplication::shared();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::optional<StoreTest::FixtureViewsStandIn> views;
    std::vector<std::string> files{"RGB", "RGBA", "RGBD", "RGBW", "RGBWA", "DRGB"};
    // Only records the names; the list of files keeps them.
    std::vector<std::string> deleted;
    // How each new type's file store ends, as the test tells it.
    std::vector<std::function<void(bool, const std::string&)>> writes;
    // Declared after the project manager and the lists, since its callbacks read them through this
    // object.
    AddFixtureViewModel model{pm, library()};
    // The app's window the popovers open over; a closed one is deleted.
    QWidget window;
    // Turns null by itself when the popover is deleted.
    QPointer<PopoverWidget> popover;
    NavigationStack* stack = nullptr;
    AddFixtureTableViewController* screen = nullptr;
    // A tap on Add raises the first count even when nothing can be added; the second rises only
    // once fixtures were created.
    int prepared = 0, finished = 0, editors = 0;

    AddFixtureViewModel::Library library() {
        return {
            .fileNames = [this] { return files; },
            .fileExists =
                [this](const std::string& t) {
                    // Asks the same list that supplies the names, so a type counts as new when it
                    // is not in there.
                    return std::find(files.begin(), files.end(), t) != files.end();
                },
            .write = [this](const std::string&, const std::string&,
                            auto done) { writes.push_back(done); },
            .isLoaded = [](const std::string&) { return true; },
            .unreadable = nullptr,
            .loads = nullptr,
        };
    }
    void SetUp() override {
        // Work posted to the main queue runs inside the posting call, so a test sees its effect
        // without an event loop turn.
        Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
        pm.createProject("Hall");
        views.emplace(pm, [this](TessaroFixture* f, int64_t, int64_t, bool) {
            pm.currentArea->addFixturesObject(f);
        });
    }
    // Kind and type go into the model before its cells are reloaded and before the screen is
    // built, because both read them. A custom kind already pushes its list during this call.
    void open(AddFixtureType kind, std::vector<C> type, int rows) {
        model.addFixtureType = kind;
        model.currentFixtureType = std::move(type);
        model.reloadSelectionCells();
        screen = new AddFixtureTableViewController(
            model,
            {
                .prepareAdd = [this] { ++prepared; },
                .finishedAdding = [this] { ++finished; },
                .openCustomFixtureEditor = [this] { ++editors; },
            },
            {
                .deleteFile =
                    [this](const std::string& t) {
                        deleted.push_back(t);
                        return true;
                    },
                .isUsed = [this](const std::string& t) { return pm.isFixtureTypeUsed(t); },
            },
            rows);
        stack = AddFixtureTableViewController::inNavigationStack(screen);
        popover = new PopoverWidget(&window);
        popover->setContent(stack);
        popover->showAt(QPoint(100, 100));
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    }
    bool popoverShown() const { return popover && popover->isVisible(); }
    // What the app's event loop does with closed popovers and screens that go.
    static void deleteWhatWent() {
        // Processing events by hand does not carry out deferred deletions, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SelectFixturePropertiesTableViewController* list() {
        // Null while another screen, such as the add screen itself, is on top. The list goes away
        // after a choice, so it is looked up again for each use.
        return qobject_cast<SelectFixturePropertiesTableViewController*>(stack->top());
    }
    QString cell(int row, int column) { return screen->rows->index(row, column).data().toString(); }
    void tapOption(int row) {
        auto* view = list()->customFixturesTableView;
        const QModelIndex index = list()->options->index(row);
        // A row such as the 50th lies below the visible part, and a click at its position would
        // miss the viewport without scrolling first.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
};

TEST_F(AddFixtureScreenViews, RowsOfMatrixAndOtherKinds) {
    open(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 4);
    QAbstractItemModelTester tester(screen->rows,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(screen->rows->rowCount(), 4);
    EXPECT_EQ(cell(0, 0), "Type");
    EXPECT_EQ(cell(0, 1), "RGB");
    EXPECT_EQ(cell(3, 0), "Patching");
    // The view model still says matrix here; the row count follows the number given to the
    // constructor.
    AddFixtureRowsModel mono(model, 3);
    QAbstractItemModelTester monoTester(&mono,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(mono.rowCount(), 3);
}

TEST_F(AddFixtureScreenViews, NumberListStoresTheTappedNumberAndReturns) {
    open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 3);
    const QRect first = screen->addFixtureTableView->visualRect(screen->rows->index(0, 0));
    QTest::mouseClick(screen->addFixtureTableView->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_NE(list(), nullptr);
    QAbstractItemModelTester tester(list()->options,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list()->options->rowCount(), 50);
    EXPECT_EQ(list()->options->index(49).data().toString(), "50");
    // The number list offers no deletion.
    EXPECT_FALSE(list()->deleteFixtureType(0));
    EXPECT_NE(list()->customFixturesTableView->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Rows count from 0 and numbers from 1, so row 11 is 12.
    tapOption(11);
    EXPECT_EQ(model.currentNoOfFixtures, "12");
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(cell(0, 1), "12");
    // The blank area below the rows is inert.
    QTest::mouseClick(screen->addFixtureTableView->viewport(), Qt::LeftButton, {},
                      QPoint(20, screen->addFixtureTableView->viewport()->height() - 5));
    EXPECT_EQ(stack->top(), screen);
}

TEST_F(AddFixtureScreenViews, WarningFollowsEachReturnFromTheList) {
    open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE, C::AMBER}, 3);
    // Width 5 x 50 = 250 channels fit; 30 channels each would not.
    model.currentFixtureType.assign(30, C::DIMMER);
    screen->tapRow(0);
    // Row 49 means 50 fixtures: 50 x 30 = 1500 channels, more than the 1024 there are.
    tapOption(49);
    EXPECT_EQ(screen->warningLabel->text(), "Insufficient continous space for fixtures");
    screen->tapRow(0);
    // Row 1 means 2 fixtures, 60 channels, which fit again and must clear the text.
    tapOption(1);
    EXPECT_EQ(screen->warningLabel->text(), "");
}

TEST_F(AddFixtureScreenViews, DeletingTypesKeepsDefaultsAndUsedOnes) {
    // Put in the area before the screen opens, so that the project reports DRGB as used.
    auto* used = pm.context().insert<TessaroFixture>();
    used->setType("DRGB");
    pm.currentArea->addFixturesObject(used);
    open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 3);
    screen->tapRow(1);
    ASSERT_NE(list(), nullptr);
    // Looks the name up afresh on each call, because deleting shifts the rows. A missing name
    // gives the size of the list, which the last check uses as proof of removal.
    auto row = [&](const std::string& name) {
        const auto& d = model.selectionData;
        return int(std::find(d.begin(), d.end(), name) - d.begin());
    };
    EXPECT_EQ(list()->customFixturesTableView->contextMenuPolicy(), Qt::ActionsContextMenu);
    // RGBW is refused although no fixture uses it, being a default; DRGB is refused only for its
    // use.
    EXPECT_FALSE(list()->deleteFixtureType(row("RGBW")));
    EXPECT_FALSE(list()->deleteFixtureType(row("DRGB")));
    const int rows = list()->options->rowCount();
    // The Delete key on the current row.
    list()->customFixturesTableView->setCurrentIndex(list()->options->index(row("RGBWA")));
    list()->customFixturesTableView->setFocus();
    QTest::keyClick(list()->customFixturesTableView, Qt::Key_Delete);
    EXPECT_EQ(deleted, (std::vector<std::string>{"RGBWA"}));
    EXPECT_EQ(list()->options->rowCount(), rows - 1);
    EXPECT_EQ(row("RGBWA"), int(model.selectionData.size()));
}

// Delete held down on a type deletes that type's file alone, not the types after it.
TEST_F(AddFixtureScreenViews, DeleteHeldDownDeletesOneType) {
    open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 3);
    screen->tapRow(1);
    ASSERT_NE(list(), nullptr);
    const auto& types = model.selectionData;
    const int first = int(std::find(types.begin(), types.end(), "RGBWA") - types.begin());
    // A missing type would give an index past the end, so the test stops here instead of pressing
    // the key on no row.
    ASSERT_LT(first, int(types.size()));
    auto* view = list()->customFixturesTableView;
    view->setCurrentIndex(list()->options->index(first));
    view->setFocus();
    HeldKey::hold(view, Qt::Key_Delete, 3);
    EXPECT_EQ(deleted, (std::vector<std::string>{"RGBWA"}));
}

TEST_F(AddFixtureScreenViews, AddWithoutChannelsAlertsAndCancelChangesNothing) {
    window.show();
    open(AddFixtureType::COLOUR, {}, 3);
    QTest::mouseClick(screen->addButton, Qt::LeftButton);
    // The preparation callback runs before the channels are checked, so it counts even though only
    // an alert follows.
    EXPECT_EQ(prepared, 1);
    auto* alert = screen->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "No channels");
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->steppedAside()) << "the popup stays, out of the alert's way";
    alert->close();
    // The popover returns through later events, hence the wait instead of a direct check.
    WAIT_ASSERT(popoverShown());
    // Set past the screen to show that Cancel neither resets the model nor adds anything.
    model.currentNoOfFixtures = "3";
    QTest::mouseClick(screen->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(popoverShown());
    EXPECT_EQ(model.currentNoOfFixtures, "3");
    EXPECT_TRUE(pm.allFixturesOfCurrentAreas().empty());
}

// The alert takes its Ok, Return or Escape as the window system gives it, the popover stepping
// aside meanwhile; the screen then comes back with nothing added, and asks again.
TEST_F(AddFixtureScreenViews, TheNoChannelsAlertTakesARealClickOrKey) {
    // One wide and one narrow window, as the popover and alert have to work in both.
    for (const QSize size : {QSize(1024, 700), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* answer : {"Ok", "Return", "Escape"}) {
            SCOPED_TRACE(answer);
            // Each answer starts with a new popover. Deleting the old one takes its screen along,
            // and on the first round the pointer is null, which delete accepts.
            delete popover.data();
            open(AddFixtureType::COLOUR, {}, 3);
            // The second round shows that the screen which came back still reacts to Add.
            for (int asked = 0; asked < 2; ++asked) {
                QTest::mouseClick(screen->addButton, Qt::LeftButton);
                QPointer<QMessageBox> alert = screen->findChild<QMessageBox*>();
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->text(), "No channels");
                PlendraTest::answerBox(alert, answer);
                // The alert has to be gone before the next round, or the search by type could find
                // the old one again.
                WAIT_ASSERT(!alert);
                WAIT_ASSERT(popoverShown());
                EXPECT_TRUE(pm.allFixturesOfCurrentAreas().empty());
            }
        }
    }
    window.hide();
}

TEST_F(AddFixtureScreenViews, AddCreatesTheFixturesAndCloses) {
    open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 3);
    model.currentNoOfFixtures = "2";
    QTest::mouseClick(screen->addButton, Qt::LeftButton);
    // RGB has a file already, so the fixtures exist right after the click with no store to
    // complete.
    EXPECT_EQ(pm.allFixturesOfCurrentAreas().size(), 2u);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(model.addLoadedFYX);
    EXPECT_FALSE(popoverShown());
}

// The popover closes at Add, before a new type's file is stored: how the store ended is still
// told, over the app's window, and the fixtures come only when it was stored.
TEST_F(AddFixtureScreenViews, ANewTypeIsAddedOnceStoredAndAFailedStoreIsToldAfterThePopoverWent) {
    // The failed store runs first: both rounds share one project, and the checks for no fixtures
    // and no finish would not hold after a successful one.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "failed");
        // Cold white added to RGB matches none of the listed files, so Add has to store a new type
        // first.
        open(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::COLD_WHITE}, 3);
        QPointer<AddFixtureTableViewController> adding = screen;
        // Drops the completion of the round before, so index 0 is this round's.
        writes.clear();
        QTest::mouseClick(screen->addButton, Qt::LeftButton);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_FALSE(popoverShown());
        // Deletes the popover while the store is still pending, the situation in which the
        // completion must still work.
        deleteWhatWent();
        EXPECT_FALSE(popover);
        writes[0](stored, stored ? "" : "disk full");
        // Searched from the window, since the popover that could have held the alert no longer
        // exists.
        auto* alert = window.findChild<QMessageBox*>();
        if (stored) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(pm.allFixturesOfCurrentAreas().size(), 1u);
            EXPECT_EQ(finished, 1);
        } else {
            ASSERT_NE(alert, nullptr);
            EXPECT_TRUE(alert->isVisible());
            EXPECT_EQ(alert->text(), "Warning");
            EXPECT_EQ(alert->informativeText(), "The fixture type could not be stored: disk full");
            EXPECT_TRUE(pm.allFixturesOfCurrentAreas().empty());
            EXPECT_EQ(finished, 0);
            EXPECT_FALSE(model.addLoadedFYX);
            // Otherwise the successful round would find this alert and fail.
            delete alert;
        }
        // The screen that waited for the store goes with its add.
        deleteWhatWent();
        // The screen outlives its popover until the completion has run, then is deleted too.
        EXPECT_FALSE(adding);
    }
}

TEST_F(AddFixtureScreenViews, CustomKindOpensTheListAndTheEditorAtOnce) {
    open(AddFixtureType::CUSTOM, {C::RED}, 3);
    ASSERT_NE(list(), nullptr);
    // No tap was needed: opening with the custom kind alone calls the editor, and just once.
    EXPECT_EQ(editors, 1);
    // The kind falls back to colour, so whatever is added afterwards is treated as an ordinary
    // fixture.
    EXPECT_EQ(model.addFixtureType, AddFixtureType::COLOUR);
}

TEST_F(AddFixtureScreenViews, MatrixHeightSurvivesOpeningAnotherList) {
    open(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 4);
    // Set directly in the model; filling the width list must not put the height back to a default.
    model.currentHeight = "6";
    screen->tapRow(1);  // width
    EXPECT_EQ(model.currentHeight, "6");
}

}  // namespace
