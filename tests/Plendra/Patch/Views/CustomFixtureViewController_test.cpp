/*
 * Drives the custom fixture editor inside a real popover with clicks, keys and long press states,
 * then reads the outcome from its rows model, window title, labels and buttons. The editor is
 * reached as in the app: the add screen is shown with the custom kind already set, and its
 * callback pushes the editor onto the same navigation stack. Each test then starts from an empty
 * channel list. Accept leads back to the add screen, while Cancel closes the popover.
 */
#include "Patch/Views/CustomFixtureViewController.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>

#include "Controls/Views/TessaroImageButton.h"
#include "Patch/Views/AddFixtureRowsModel.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/CustomFixtureChannelCell.h"
#include "Patch/Views/CustomFixtureRowsModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Reorderkit/Reorderkit.h"
#include "support/QtTestApplication.h"

using namespace Plendra;

namespace {

// Members are built in declared order, which matters here: pm needs the path from dir, and model
// needs pm.
class CustomFixtureScreenViews : public ::testing::Test {
protected:
    QApplication& app = QtTestApplication::shared();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    AddFixtureViewModel model{pm,
                              {.fileNames = nullptr,
                               .fileExists = nullptr,
                               .write = nullptr,
                               .isLoaded = nullptr,
                               .unreadable = nullptr,
                               .loads = nullptr}};
    // Becomes null by itself when the popover is deleted, so shown() answers false instead of
    // reading a dead widget, and the delete in TearDown is harmless after that.
    QPointer<PopoverWidget> popover;
    bool shown() const { return popover && popover->isVisible(); }
    NavigationStack* stack = nullptr;
    AddFixtureTableViewController* root = nullptr;
    CustomFixtureViewController* editor = nullptr;

    // Runs before the members are destroyed, so the popover goes while model and pm still exist.
    void TearDown() override { delete popover.data(); }
    void SetUp() override {
        pm.createProject("Hall");
        // Has to be set before the popover is shown: no click in SetUp opens the editor, the add
        // screen does so itself because the kind is CUSTOM.
        model.addFixtureType = AddFixtureType::CUSTOM;
        // The callback reads root through this at the time it runs, so it relies on being called
        // only after the constructor has returned and root is assigned.
        root = new AddFixtureTableViewController(
            model,
            {
                .prepareAdd = nullptr,
                .finishedAdding = nullptr,
                .openCustomFixtureEditor =
                    [this] { editor = CustomFixtureViewController::pushOnto(root, model, pm); },
            },
            {.deleteFile = nullptr, .isUsed = nullptr}, 3);
        stack = AddFixtureTableViewController::inNavigationStack(root);
        popover = new PopoverWidget;
        popover->setContent(stack);
        popover->showAt(QPoint(50, 50));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
        // The custom kind goes from the add screen through the type list to the editor.
        QApplication::processEvents();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // editor.
        ASSERT_TRUE(editor);
        ASSERT_EQ(stack->top(), editor);
    }
    void press(std::initializer_list<QPushButton*> buttons) {
        for (auto* b : buttons) QTest::mouseClick(b, Qt::LeftButton);
    }
    // Joins each row's number and name, as in "2 Green", so one comparison checks both the order
    // and the numbering.
    QStringList names() const {
        QStringList out;
        for (int r = 0; r < editor->rows->rowCount(); ++r)
            out << editor->rows->index(r, 0).data(CustomFixtureRowsModel::NumberRole).toString() +
                       " " + editor->rows->index(r, 0).data().toString();
        return out;
    }
};

TEST_F(CustomFixtureScreenViews, ButtonsAddRowsAndAcceptGoesBackToTheAddScreen) {
    // Checks the model's consistency at each change it signals, and in Fatal mode aborts the run
    // at the first breach.
    QAbstractItemModelTester tester(editor->rows,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(editor->acceptButton->isEnabled());
    EXPECT_EQ(editor->channelTotalLabel->text(), " (0 ch.)");
    press({editor->redChannelButton, editor->greenChannelButton, editor->blueChannelButton,
           editor->whiteChannelButton});
    // The title takes one letter per channel in row order, so it also shows the order the editor
    // holds.
    EXPECT_EQ(editor->windowTitle(), "RGBW");
    EXPECT_EQ(editor->channelTotalLabel->text(), " (4 ch.)");
    EXPECT_TRUE(editor->acceptButton->isEnabled());
    EXPECT_EQ(names(), (QStringList{"1 Red", "2 Green", "3 Blue", "4 White"}));
    EXPECT_TRUE(editor->rows->index(3, 0).data(CustomFixtureRowsModel::SwatchesRole).toBool());
    EXPECT_FALSE(editor->rows->index(0, 0).data(CustomFixtureRowsModel::SwatchesRole).toBool());
    // The four drag steps: the last row to the top.
    editor->dragCellFrom(3, 2);
    // From R G B W the first step gives R G W B; this one lifts White from row 2 to row 0, giving
    // W R G B.
    editor->dragCellFrom(2, 0);
    editor->endDragCellTo(0);
    EXPECT_EQ(editor->windowTitle(), "WRGB");
    QTest::mouseClick(editor->acceptButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(stack->top(), root);
    EXPECT_EQ(stack->count(), 1);
    // Accept leaves the kind at COLOUR instead of CUSTOM, and the add screen's second row carries
    // the new title.
    EXPECT_EQ(model.addFixtureType, AddFixtureType::COLOUR);
    EXPECT_EQ(root->rows->index(1, 1).data().toString(), "WRGB");
    EXPECT_TRUE(shown());
}

// A kind button's badge has a picture of its own for a 2x screen, drawn there as at 1x: the
// same ring and letters in the same place, twice the pixels.
TEST_F(CustomFixtureScreenViews, KindBadgesAreDrawnAtTwiceThePixelsForA2xScreen) {
    // The middle of what a picture draws, in points.
    auto middle = [](const QPixmap& picture) {
        const QImage image = picture.toImage();
        // Sums pixel centres, hence the added half. A 1x pixel at 10 has its centre at 10.5; at 2x
        // it covers 20 and 21, whose centres average 21, and dividing by the ratio gives 10.5
        // again. Without the half the two would differ by a quarter point.
        double x = 0, y = 0, n = 0;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i)
                if (image.pixelColor(i, j).alpha() > 128) x += i + 0.5, y += j + 0.5, ++n;
        const double r = picture.devicePixelRatio();
        // With nothing drawn there is no mean to take, and a point outside the picture avoids
        // dividing by zero.
        return n > 0 ? QPointF(x / n / r, y / n / r) : QPointF(-1, -1);
    };
    for (QPushButton* b : {editor->redChannelButton, editor->whiteChannelButton}) {
        const QPixmap one = b->icon().pixmap(QSize(40, 40), 1.0);
        const QPixmap two = b->icon().pixmap(QSize(40, 40), 2.0);
        EXPECT_EQ(two.devicePixelRatio(), 2);
        // QIcon does not enlarge a pixmap to fill a request, so 80 pixels shows that a real 2x
        // picture was supplied.
        EXPECT_EQ(two.size(), QSize(80, 80));
        const QPointF a = middle(one), c = middle(two);
        // Half a point is one pixel at 2x, which leaves room for edges smoothed differently.
        EXPECT_NEAR(a.x(), c.x(), 0.5);
        EXPECT_NEAR(a.y(), c.y(), 0.5);
    }
}

TEST_F(CustomFixtureScreenViews, ALongPressDragsTheFourthRowToTheTop) {
    QAbstractItemModelTester tester(editor->rows,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    press({editor->redChannelButton, editor->greenChannelButton, editor->blueChannelButton,
           editor->whiteChannelButton});
    auto* table = editor->customFixtureTableView;
    ASSERT_TRUE(Reorderkit::dragable(table));
    ASSERT_TRUE(Reorderkit::dragableDelegate(table));
    // Gives the middle of a place in the list, not of a channel: once rows have traded, centre(2)
    // is wherever row 2 now stands.
    auto centre = [&](int row) {
        return QPointF(table->visualRect(editor->rows->index(row, 0)).center());
    };
    using P = Reorderkit::PressState;
    Reorderkit::handleLongPress(table, P::Began, centre(3));
    // Each step needs the row carried a third of a row past the next row's middle.
    const qreal beyond = 0.4 * table->visualRect(editor->rows->index(0, 0)).height();
    // Goes up one row at a time, so White trades places with Blue, Green and Red in turn.
    for (int row : {2, 1, 0})
        Reorderkit::handleLongPress(table, P::Changed, centre(row) - QPointF(0, beyond));
    // On screen the rows have traded places; the lists wait for the release.
    EXPECT_EQ(names().front(), "1 White");
    EXPECT_EQ(editor->windowTitle(), "RGBW");
    Reorderkit::handleLongPress(table, P::Ended, centre(0));
    EXPECT_EQ(editor->windowTitle(), "WRGB");
    EXPECT_EQ(names(), (QStringList{"1 White", "2 Red", "3 Green", "4 Blue"}));
    // Pressed and let go in place: nothing moves.
    Reorderkit::handleLongPress(table, P::Began, centre(1));
    Reorderkit::handleLongPress(table, P::Ended, centre(1));
    EXPECT_EQ(editor->windowTitle(), "WRGB");
}

TEST_F(CustomFixtureScreenViews, DeleteKeyAndContextMenuRemoveRowsAndTheLastDisablesAccept) {
    QAbstractItemModelTester tester(editor->rows,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    press({editor->redChannelButton, editor->amberChannelButton, editor->blueChannelButton});
    auto* table = editor->customFixtureTableView;
    // Setting the current index in code also selects the row, which Delete needs; merely giving
    // the list focus does not.
    table->setCurrentIndex(editor->rows->index(1, 0));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"1 Red", "2 Blue"}));
    EXPECT_EQ(editor->windowTitle(), "RB");
    ASSERT_EQ(table->actions().size(), 1);
    EXPECT_EQ(table->actions()[0]->text(), "Delete");
    for (int i = 0; i < 2; ++i) {
        // Row 0 is looked up afresh each time, because after the first removal Blue has moved up
        // into it.
        table->setCurrentIndex(editor->rows->index(0, 0));
        table->actions()[0]->trigger();
    }
    EXPECT_EQ(editor->rows->rowCount(), 0);
    EXPECT_FALSE(editor->acceptButton->isEnabled());
    EXPECT_EQ(editor->channelTotalLabel->text(), " (0 ch.)");
    EXPECT_EQ(editor->windowTitle(), "");
    table->actions()[0]->trigger();  // no row: nothing
}

// Tab to the channel list makes its first row current without choosing it: Delete then takes
// no channel.
TEST_F(CustomFixtureScreenViews, DeleteOnARowNotChosenTakesNone) {
    press({editor->redChannelButton, editor->blueChannelButton});
    auto* table = editor->customFixtureTableView;
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"1 Red", "2 Blue"}));
}

TEST_F(CustomFixtureScreenViews, ThirtyFirstPressIsIgnoredAndCancelClosesThePopover) {
    for (int i = 0; i < 31; ++i) editor->otherChannelButton->click();
    EXPECT_EQ(editor->rows->rowCount(), 30);
    EXPECT_EQ(editor->channelTotalLabel->text(), " (30 ch.)");
    // Thirty rows may not stretch the list past about half of viewHeight. int() drops the
    // fraction, hence the extra pixel: 650 gives 331.5, cut to 331, so 332 is allowed.
    EXPECT_LE(editor->customFixtureTableView->height(), int(0.51 * editor->model.viewHeight) + 1);
    editor->addChannel(nullptr);  // a sender that is no kind button
    EXPECT_EQ(editor->rows->rowCount(), 30);
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(shown());
    // The thirty rows lived only in the editor; cancelling leaves no channel in the project.
    EXPECT_TRUE(pm.fixtureChannels.empty());
}

}  // namespace
