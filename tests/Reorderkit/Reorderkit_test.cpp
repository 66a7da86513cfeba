/*
 * Drives drag-to-reorder on a shown table of 20 rows and checks row order, delegate calls,
 * auto-scroll and the snapshot under the finger. Input comes in two ways: mouse events pass
 * through the helper's long press recogniser and need waiting, while direct handleLongPress steps
 * skip it. A drag runs from Began over Changed to Ended, Cancelled or Failed, after which settle
 * waits until the snapshot has landed. Rows holds the data; Recorder, the delegate, reorders it
 * and logs the calls that the tests compare.
 */
#include "Reorderkit/Reorderkit.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Reorderkit/DragableHelper.h"
#include "support/QtWaitAssert.h"

using namespace Reorderkit;

// Fontconfig keeps its caches until the process ends, by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

QApplication& application() {
    // QApplication keeps referring to argc and argv, so both are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "test_Reorderkit";
    static char* argv[] = {name, nullptr};
    // Made on the first call; later calls return the same object.
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        // Gone before the exit handlers, which take Qt's own statics first.
        struct Close : ::testing::Environment {
            // gtest owns the environment and runs this after the last test, when no fixture with
            // its table is left.
            void TearDown() override { delete qApp; }
        };
        ::testing::AddGlobalTestEnvironment(new Close);
        return made;
    }();
    return *app;
}

// An adaptor over the app's list: the delegate reorders the list, the model only announces it.
class Rows : public QAbstractTableModel {
public:
    // Tests shorten this list directly, without model signals. After that they set the table's
    // model to null and back, so that the table counts its rows anew.
    std::vector<QString> items;
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(items.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Roles other than the display text get an empty value; at() throws for a row outside the
        // list.
        return role == Qt::DisplayRole ? QVariant(items.at(size_t(index.row()))) : QVariant();
    }
    bool moveRows(const QModelIndex& source, int row, int count, const QModelIndex& destination,
                  int child) override {
        // The list is already reordered by now. Qt names the destination as the row before which
        // the block lands, so a move from place 1 to place 2 is announced with child 3.
        if (!beginMoveRows(source, row, row + count - 1, destination, child)) return false;
        endMoveRows();
        return true;
    }
};

// Logs the delegate calls as short strings and answers yes unless a refuse flag is set. It is both
// a QObject and a DragableTableDelegate, and needs to be: a plain QObject is not accepted as a
// delegate.
class Recorder : public QObject, public DragableTableDelegate {
public:
    explicit Recorder(Rows* rows) : rows(rows) {}
    // Not owned; the list has to outlive the recorder.
    Rows* rows;
    std::vector<std::string> calls;
    bool refuseTo = false, refuseFrom = false, refuseOver = false;
    // The point of the last start question, measured from the row's top left corner.
    QPointF touchPoint;

    static std::string row(const QModelIndex& index) {
        // A release over no row hands in an invalid index, logged as "none".
        return index.isValid() ? std::to_string(index.row()) : "none";
    }
    void dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                 const QModelIndex& to) override {
        calls.push_back("move " + row(from) + ">" + row(to));
        // The item is copied out before the erase. The target is the place after removal, so the
        // insert fits both directions: for 1>2 the old row 2 slides to 1 and the item lands at 2.
        QString item = rows->items[size_t(from.row())];
        rows->items.erase(rows->items.begin() + from.row());
        rows->items.insert(rows->items.begin() + to.row(), item);
    }
    void dragCellFromOverIndexPath(QTableView*, const QModelIndex& from,
                                   const QModelIndex& over) override {
        // A drop over a row is logged and leaves the list as it is.
        calls.push_back("over " + row(from) + ">" + row(over));
    }
    bool canDragCellFromWithTouchPoint(QTableView*, const QModelIndex& index,
                                       const QPointF& point) override {
        calls.push_back("canFrom " + row(index));
        touchPoint = point;
        return !refuseFrom;
    }
    bool canDragCellTo(QTableView*, const QModelIndex& index) override {
        // Repeated questions about the same row are logged once, so the expected lists do not
        // depend on how many moves fall on that row.
        if (calls.empty() || calls.back() != "canTo " + row(index))
            calls.push_back("canTo " + row(index));
        return !refuseTo;
    }
    bool canDragCellFromOver(QTableView*, const QModelIndex&, const QModelIndex&) override {
        // Answered without a log entry; the expected lists show the drop itself instead.
        return !refuseOver;
    }
    void endDragCellTo(QTableView*, const QModelIndex& index) override {
        calls.push_back("end " + row(index));
    }
};

class ReorderkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        for (int i = 0; i < 20; ++i) rows.items.push_back(QString("row %1").arg(i));
        // Watches the model's answers and signals while the tests run. Fatal ends the process at
        // the first breach of Qt's model rules.
        tester = std::make_unique<QAbstractItemModelTester>(
            &rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        table.setModel(&rows);
        // With no headers, frame or horizontal scroll bar, row n covers y from 44 * n to 44 * n +
        // 44 in the unscrolled viewport. So 66 is the centre of row 1, and five rows fill the
        // height of 220.
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        // Lowered before the default size is set, since a larger minimum from the style would
        // override the 44.
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(44);
        table.setFrameShape(QFrame::NoFrame);
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.resize(300, 220);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        // The coordinates in the tests rest on this height, so a different one stops the test
        // here.
        ASSERT_EQ(table.viewport()->height(), 220);
        setDragable(&table, true);
        setDragableDelegate(&table, &recorder);
    }
    // Null once reordering is switched off, as the helper exists just while it is on.
    DragableHelper* helper() { return DragableHelper::of(&table); }
    qreal offset() { return table.verticalScrollBar()->value(); }
    // Takes viewport coordinates, unlike handleLongPress, whose points count from the top of the
    // content. On a release the button is named as the cause but no longer as held down.
    void mouse(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, table.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &event);
    }
    // Until the snapshot's flight home (200 ms) has ended, however slow the host.
    void settle() { WAIT_ASSERT_WITH_TIMEOUT(!helper() || !helper()->floatShown(), 10000); }

    // Members are initialised in the order of declaration, so this one creates the QApplication
    // before the table below, which as a widget cannot be built without it.
    struct ApplicationFirst {
        ApplicationFirst() { application(); }
    } applicationFirst;
    // Declared before the tester, the table and the recorder, which point to it and are destroyed
    // earlier.
    Rows rows;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTableView table;
    Recorder recorder{&rows};
};

TEST_F(ReorderkitTest, ValuesKeptWithTheTable) {
    QTableView other;
    EXPECT_FALSE(dragable(&other));
    EXPECT_EQ(paddingTop(&other), 0.0);
    EXPECT_EQ(dragableDelegate(&other), nullptr);
    setPaddingTop(&other, 0.1);
    // The value is kept with float precision: 0.1 widened back to double reads
    // 0.10000000149011612.
    EXPECT_EQ(paddingTop(&other), 0.10000000149011612);
    // Delegate first, then on: both kept.
    setDragableDelegate(&other, &recorder);
    setDragable(&other, true);
    EXPECT_TRUE(dragable(&other));
    EXPECT_EQ(dragableDelegate(&other), &recorder);
    // Switching on twice must not install a second helper.
    setDragable(&other, true);
    EXPECT_EQ(other.findChildren<DragableHelper*>().size(), 1);
    // Installing again replaces the helper and leaves the flag alone.
    setupDragable(&other);
    EXPECT_EQ(other.findChildren<DragableHelper*>().size(), 1);
    EXPECT_TRUE(dragable(&other));
    setDragable(&other, false);
    EXPECT_FALSE(dragable(&other));
    EXPECT_TRUE(other.findChildren<DragableHelper*>().isEmpty());
    EXPECT_EQ(paddingTop(&other), 0.10000000149011612);  // untouched by the others
    {
        // This delegate is destroyed at the end of the block while the table still has it set.
        auto gone = std::make_unique<Recorder>(&rows);
        setDragableDelegate(&other, gone.get());
    }
    EXPECT_EQ(dragableDelegate(&other), nullptr);  // not kept alive, and not dangling
    QObject plain;
    // A QObject that is no DragableTableDelegate reads back as null.
    setDragableDelegate(&other, &plain);
    EXPECT_EQ(dragableDelegate(&other), nullptr);
}

TEST_F(ReorderkitTest, ALongPressAndDragMovesTheRowWithCallbacksInOrder) {
    mouse(QEvent::MouseButtonPress, {50, 66});  // row 1
    // Waits for the long press to be recognised instead of sleeping for a fixed time, so slow
    // hosts pass too.
    WAIT_ASSERT_WITH_TIMEOUT(helper()->floatShown(), 10000);
    EXPECT_EQ(helper()->draggingRow(), 1);
    // Row 1 starts at 44, so the touch at 66 lies 66 - 44 = 22 inside it.
    EXPECT_EQ(recorder.touchPoint, QPointF(50, 22));  // from the row's own origin
    // Selecting is off while the drag lasts; the table's own mode has to come back at the release.
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    // At 100 the finger is over row 2 but short of the line at 110 + 14.67 = 124.67 where rows
    // trade places; 126 is past it.
    mouse(QEvent::MouseMove, {50, 100});
    mouse(QEvent::MouseMove, {50, 126});
    mouse(QEvent::MouseButtonRelease, {50, 126});
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"canFrom 1", "canTo 2", "move 1>2", "end 2"}));
    EXPECT_EQ(rows.items[1], "row 2");
    EXPECT_EQ(rows.items[2], "row 1");
    EXPECT_EQ(table.model()->index(2, 0).data().toString(), "row 1");
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::ExtendedSelection);
    settle();
    EXPECT_FALSE(helper()->floatShown());
    EXPECT_EQ(helper()->draggingRow(), -1);
    // The snapshot flew onto the row's final place.
    EXPECT_EQ(helper()->floatFrame(), QRectF(0, 88, table.viewport()->width(), 44));
}

TEST_F(ReorderkitTest, PressesThatStartNoDrag) {
    // Moved beyond the slop before the press was long.
    mouse(QEvent::MouseButtonPress, {50, 66});
    // 12 away from the press yet still inside row 1, which ends at 88, so it is the distance that
    // rules the drag out and not a change of row.
    mouse(QEvent::MouseMove, {50, 78});
    // Gives a press that was still being counted the time to turn into a long one.
    QTest::qWait(600);
    mouse(QEvent::MouseButtonRelease, {50, 78});
    EXPECT_FALSE(helper()->floatShown());
    EXPECT_TRUE(recorder.calls.empty());
    // Refused by the delegate.
    recorder.refuseFrom = true;
    EXPECT_FALSE(dragGestureShouldBegin(&table, {50, 66}));
    recorder.refuseFrom = false;
    // Below the last row.
    rows.items.resize(3);
    table.setModel(nullptr);
    table.setModel(&rows);
    // Three rows end at 3 * 44 = 132, so 150 hits no row while 120 lies in row 2.
    EXPECT_FALSE(dragGestureShouldBegin(&table, {50, 150}));
    EXPECT_TRUE(dragGestureShouldBegin(&table, {50, 120}));
}

TEST_F(ReorderkitTest, RowsTradePlacesAfterAThirdOfTheNextRow) {
    handleLongPress(&table, PressState::Began, {50, 66});
    // Down: row 2's centre is 110, a third of 44 is 14.67.
    handleLongPress(&table, PressState::Changed, {50, 124});
    // The line is at 110 + 14.67 = 124.67: 124 stays short of it and 125 crosses it.
    EXPECT_EQ(helper()->draggingRow(), 1);
    handleLongPress(&table, PressState::Changed, {50, 125});
    EXPECT_EQ(helper()->draggingRow(), 2);
    // Up again: row 1's centre is 66.
    handleLongPress(&table, PressState::Changed, {50, 52});
    // Upwards the line is at 66 - 14.67 = 51.33, so 52 changes nothing and 51 trades the rows
    // back.
    EXPECT_EQ(helper()->draggingRow(), 2);
    handleLongPress(&table, PressState::Changed, {50, 51});
    EXPECT_EQ(helper()->draggingRow(), 1);
    EXPECT_EQ(rows.items[1], "row 1");

    recorder.refuseTo = true;
    recorder.calls.clear();
    // 130 is past the line, so the delegate is asked, and its refusal keeps the row at 1 without a
    // move call.
    handleLongPress(&table, PressState::Changed, {50, 130});
    EXPECT_EQ(helper()->draggingRow(), 1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"canTo 2"}));
    handleLongPress(&table, PressState::Ended, {50, 130});
}

// A drag whose release never comes (the table is hidden, a modal window opens) is cancelled
// there, once: a later click elsewhere is a click, not the drop.
TEST_F(ReorderkitTest, ADragCutOffByHidingOrAModalWindowEndsThere) {
    // The second round starts with rows 1 and 2 already swapped by the first. The log names
    // places, not texts, so the same list is expected both times.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        recorder.calls.clear();
        mouse(QEvent::MouseButtonPress, {50, 66});
        WAIT_ASSERT_WITH_TIMEOUT(helper()->floatShown(), 10000);
        // Trades rows 1 and 2 before the cut, so the end has to name place 2.
        mouse(QEvent::MouseMove, {50, 126});
        QWidget other;
        if (modal) {
            other.setWindowModality(Qt::ApplicationModal);
            other.show();
        } else {
            table.hide();
        }
        // Checked without running the event loop in between, so the end must arrive during show()
        // or hide() itself.
        EXPECT_EQ(recorder.calls,
                  (std::vector<std::string>{"canFrom 1", "canTo 2", "move 1>2", "end 2"}));
        EXPECT_EQ(table.selectionMode(), QAbstractItemView::ExtendedSelection);
        if (modal)
            other.hide();
        else
            table.show();
        settle();
        EXPECT_FALSE(helper()->floatShown());
        // A plain click on row 4, which covers 176 to 220. The log must stay at the four calls of
        // the cut-off drag.
        mouse(QEvent::MouseButtonPress, {50, 180});
        mouse(QEvent::MouseButtonRelease, {50, 180});
        EXPECT_EQ(recorder.calls.size(), 4u);
    }
}

TEST_F(ReorderkitTest, EdgeZonesGiveTheScrollSpeed) {
    // Begins at mid-height, outside both edge zones.
    handleLongPress(&table, PressState::Began, {50, 110});
    // Negative speeds scroll up, positive ones down, and the edges mirror each other: 11 and 209
    // both lie 11 from their edge and give -3 and 3. At 22 from the edge the speed is already 0.
    const std::pair<qreal, qreal> cases[] = {{11, -3}, {0, -5.5}, {22, 0},
                                             {110, 0}, {209, 3},  {220, 5.5}};
    for (auto [y, speed] : cases) {
        // With the bar at 0, content and viewport coordinates agree for each case.
        table.verticalScrollBar()->setValue(0);
        handleLongPress(&table, PressState::Changed, {50, y});
        EXPECT_DOUBLE_EQ(helper()->scrollSpeed(), speed) << y;
        // The scroll timer runs just while there is a speed, so it must be paused exactly at 0.
        EXPECT_EQ(helper()->displayLinkPaused(), speed == 0) << y;
    }
    // The padding moves both zones down.
    setPaddingTop(&table, 11);
    // 22 - 11 = 11 into the view, so the speed is the -3 that 11 gave without padding. A padding
    // set during a drag counts from the next step.
    handleLongPress(&table, PressState::Changed, {50, 22});
    EXPECT_DOUBLE_EQ(helper()->scrollSpeed(), -3);
    setPaddingTop(&table, 0);
    handleLongPress(&table, PressState::Ended, {50, 110});
    EXPECT_TRUE(helper()->displayLinkPaused());
}

TEST_F(ReorderkitTest, AutoScrollStaysWithinTheContent) {
    QScrollBar* bar = table.verticalScrollBar();
    // 20 rows of 44 less the viewport's 220 give 660, so the bar counts pixels, not rows.
    ASSERT_EQ(bar->maximum(), 20 * 44 - 220);
    // Leaves 3 to scroll, less than the edge speed of 5.5, so the scroll has to stop at the
    // maximum.
    bar->setValue(bar->maximum() - 3);
    // The points are content coordinates, so the scroll offset is added to reach the middle of the
    // view.
    handleLongPress(&table, PressState::Began, {50, offset() + 110});
    handleLongPress(&table, PressState::Changed,
                    {50, offset() + 220});  // the finger at the bottom edge
    WAIT_ASSERT_EQ_WITH_TIMEOUT(bar->value(), bar->maximum(), 10000);
    // The finger now rests at the top edge. No further step is sent, so the bar has to keep moving
    // by itself.
    handleLongPress(&table, PressState::Changed, {50, offset()});
    WAIT_ASSERT_WITH_TIMEOUT(bar->value() < bar->maximum() - 10, 10000);
    // Jumps close to the top, where the remaining 4 is again less than the edge speed, to check
    // the stop at 0.
    bar->setValue(4);
    WAIT_ASSERT_EQ_WITH_TIMEOUT(bar->value(), 0, 10000);
    // The snapshot stays under the finger while the content scrolls.
    EXPECT_EQ(helper()->floatFrame().center().y(), offset());
    handleLongPress(&table, PressState::Ended, {50, offset()});
}

TEST_F(ReorderkitTest, DropOverAndReleaseOffRows) {
    handleLongPress(&table, PressState::Began, {50, 66});
    handleLongPress(&table, PressState::Changed, {50, 100});  // over row 2, before its third line
    // Drops the calls made so far, so that the list below shows what the release alone causes.
    recorder.calls.clear();
    handleLongPress(&table, PressState::Ended, {50, 100});
    // Released over row 2 without having traded with it: the delegate hears of a drop of 1 over 2,
    // then of the end on the row under the finger.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"over 1>2", "end 2"}));
    EXPECT_EQ(rows.items[1], "row 1");
    settle();
    EXPECT_EQ(helper()->floatFrame().center().y(), 100);  // settled where it was
    EXPECT_EQ(helper()->floatScale(), 1);
    EXPECT_EQ(helper()->floatAlpha(), 1);

    // Refused as a drop over: the snapshot flies home.
    recorder.refuseOver = true;
    handleLongPress(&table, PressState::Began, {50, 66});
    handleLongPress(&table, PressState::Changed, {50, 100});
    recorder.calls.clear();
    handleLongPress(&table, PressState::Ended, {50, 100});
    // The refusal suppresses the over call, while the end still names the row under the finger.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"end 2"}));
    settle();
    // Row 1 starts at 44, where the drag began.
    EXPECT_EQ(helper()->floatFrame(), QRectF(0, 44, table.viewport()->width(), 44));

    // Released over no row.
    rows.items.resize(3);
    table.setModel(nullptr);
    table.setModel(&rows);
    handleLongPress(&table, PressState::Began, {50, 66});
    handleLongPress(&table, PressState::Changed, {50, 200});
    recorder.calls.clear();
    handleLongPress(&table, PressState::Ended, {50, 200});
    // The three rows end at 132, so 200 is on no row and the end carries an invalid index.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"end none"}));
}

TEST_F(ReorderkitTest, WithoutADelegateTheSnapshotMovesButNoRow) {
    setDragableDelegate(&table, nullptr);
    handleLongPress(&table, PressState::Began, {50, 66});
    // Far past the line at 124.67 where row 1 would trade with row 2 if a delegate were set.
    handleLongPress(&table, PressState::Changed, {50, 150});
    EXPECT_EQ(helper()->draggingRow(), 1);
    EXPECT_EQ(helper()->floatFrame().center().y(), 150);
    handleLongPress(&table, PressState::Ended, {50, 150});
    settle();
    EXPECT_EQ(rows.items[1], "row 1");
    // Switched off mid-drag: later steps do nothing.
    handleLongPress(&table, PressState::Began, {50, 66});
    setDragable(&table, false);
    handleLongPress(&table, PressState::Changed, {50, 150});
    handleLongPress(&table, PressState::Ended, {50, 150});
}

}  // namespace

namespace {

TEST_F(ReorderkitTest, PressStepsOutOfOrderKeepTheTablesSelectionMode) {
    // Differs from both the table's default and the NoSelection of a drag, so a mode restored from
    // the wrong moment would show.
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    // An end with no drag begun, then a press begun below the last row and ended.
    handleLongPress(&table, PressState::Ended, {50, 66});
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    rows.items.resize(3);
    table.setModel(nullptr);
    table.setModel(&rows);
    // 200 is below the three rows, which end at 132, so no drag begins and the cancel has nothing
    // to undo.
    handleLongPress(&table, PressState::Began, {50, 200});
    handleLongPress(&table, PressState::Cancelled, {50, 200});
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    // Began twice before the end: the mode from before the first comes back.
    handleLongPress(&table, PressState::Began, {50, 66});
    handleLongPress(&table, PressState::Began, {50, 22});
    // The second Began finds NoSelection, set by the first, and must not save that as the mode to
    // restore.
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    handleLongPress(&table, PressState::Ended, {50, 22});
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    handleLongPress(&table, PressState::Failed, {50, 22});
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    // Switched off mid-drag, the table hears no end.
    settle();
    handleLongPress(&table, PressState::Began, {50, 66});
    setDragable(&table, false);
    // With no end to come, switching off has to restore the mode itself.
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
}

// A delegate that switches reordering off, or installs it afresh, from inside its callbacks.
class Reentrant : public Recorder {
public:
    using Recorder::Recorder;
    // Name of the callback to act in, such as "move". It is emptied once that callback has acted,
    // which tells the test that it was reached.
    std::string when;
    bool reinstall = false;
    void again(QTableView* table, const std::string& call) {
        if (call != when) return;
        // Cleared before acting, so a callback reached from inside the switch does not act a
        // second time.
        when.clear();
        if (reinstall)
            setupDragable(table);
        else
            setDragable(table, false);
    }
    void dragCellFromToIndexPath(QTableView* table, const QModelIndex& from,
                                 const QModelIndex& to) override {
        // The move is logged and the list changed first, so the switch happens after the
        // delegate's work but before control returns to the drag.
        Recorder::dragCellFromToIndexPath(table, from, to);
        again(table, "move");
    }
    void dragCellFromOverIndexPath(QTableView* table, const QModelIndex& from,
                                   const QModelIndex& over) override {
        Recorder::dragCellFromOverIndexPath(table, from, over);
        again(table, "over");
    }
    void dragableImageView(QTableView* table, QWidget*) override { again(table, "image"); }
    bool canDragCellFromWithTouchPoint(QTableView* table, const QModelIndex& index,
                                       const QPointF& point) override {
        // Switches before answering, so the yes comes back to a caller whose helper may be gone or
        // replaced.
        again(table, "canFrom");
        return Recorder::canDragCellFromWithTouchPoint(table, index, point);
    }
    bool canDragCellTo(QTableView* table, const QModelIndex& index) override {
        again(table, "canTo");
        return Recorder::canDragCellTo(table, index);
    }
};

TEST_F(ReorderkitTest, ADelegateMayTurnReorderingOffOrOnFromItsCallbacks) {
    struct Case {
        std::string when;
        bool reinstall;
        // Where the finger goes after beginning at 66, and where it is released.
        QPointF changed, ended;
    };
    // The points steer the drag to the callback: 126 crosses the line at 124.67 and brings canTo
    // and move, 100 stays short of it over row 2 and ends as a drop over, and 66 suffices for the
    // image call, which needs no movement.
    const std::vector<Case> cases = {
        {"image", false, {50, 66}, {50, 66}},   {"image", true, {50, 66}, {50, 66}},
        {"move", false, {50, 126}, {50, 126}},  {"move", true, {50, 126}, {50, 126}},
        {"canTo", false, {50, 126}, {50, 126}}, {"over", false, {50, 100}, {50, 100}},
        {"over", true, {50, 100}, {50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when + (c.reinstall ? " reinstalls" : " switches off"));
        // The round before may have switched reordering off.
        setDragable(&table, true);
        table.setSelectionMode(QAbstractItemView::SingleSelection);
        Reentrant delegate(&rows);
        setDragableDelegate(&table, &delegate);
        delegate.when = c.when;
        delegate.reinstall = c.reinstall;
        handleLongPress(&table, PressState::Began, {50, 66});
        handleLongPress(&table, PressState::Changed, c.changed);
        handleLongPress(&table, PressState::Ended, c.ended);
        settle();
        // Proves that the chosen callback was really called; otherwise the case would pass without
        // testing anything.
        EXPECT_TRUE(delegate.when.empty());
        EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
        // Puts the fixture's recorder back before the local delegate is destroyed.
        setDragableDelegate(&table, &recorder);
        // The move cases reorder the list, so the texts are written back in place. The length
        // stays the same, and the table needs no reset.
        for (int i = 0; i < 20; ++i) rows.items[size_t(i)] = QString("row %1").arg(i);
    }
    // Asked by the helper's own recogniser whether the press may start.
    setDragable(&table, true);
    Reentrant delegate(&rows);
    setDragableDelegate(&table, &delegate);
    delegate.when = "canFrom";
    mouse(QEvent::MouseButtonPress, {50, 66});
    WAIT_ASSERT_WITH_TIMEOUT(delegate.when.empty(), 10000);
    mouse(QEvent::MouseButtonRelease, {50, 66});
    // The delegate switched reordering off and then answered yes; that answer must not bring a
    // drag or a helper back.
    EXPECT_EQ(helper(), nullptr);
    setDragableDelegate(&table, &recorder);
}

}  // namespace

namespace {

TEST_F(ReorderkitTest, ATableThatLosesItsModelMidDragEndsTheDrag) {
    // All three ways to finish must clean up after a drag whose rows are gone.
    for (const PressState end : {PressState::Ended, PressState::Cancelled, PressState::Failed}) {
        // Puts back the model that the round before took away.
        table.setModel(&rows);
        handleLongPress(&table, PressState::Began, {50, 66});
        ASSERT_EQ(helper()->draggingRow(), 1);
        table.setModel(nullptr);
        handleLongPress(&table, PressState::Changed, {50, 126});
        handleLongPress(&table, end, {50, 126});
        settle();
        EXPECT_FALSE(helper()->floatShown());
        // -1 means that no row is being dragged.
        EXPECT_EQ(helper()->draggingRow(), -1);
    }
}

// The move's own callback takes the model away before the table moves the row.
TEST_F(ReorderkitTest, ADelegateThatTakesTheModelAwayInItsMove) {
    struct Clearing : Recorder {
        using Recorder::Recorder;
        void dragCellFromToIndexPath(QTableView* table, const QModelIndex& from,
                                     const QModelIndex& to) override {
            Recorder::dragCellFromToIndexPath(table, from, to);
            // Control returns to the running drag step with the list reordered but no model on the
            // table.
            table->setModel(nullptr);
        }
    } clearing(&rows);
    setDragableDelegate(&table, &clearing);
    handleLongPress(&table, PressState::Began, {50, 66});
    handleLongPress(&table, PressState::Changed, {50, 126});
    handleLongPress(&table, PressState::Ended, {50, 126});
    settle();
    // Direct steps skip the canFrom question, so entry 0 is "canTo 2" and entry 1 the move.
    EXPECT_EQ(clearing.calls.at(1), "move 1>2");
    EXPECT_FALSE(helper()->floatShown());
}

// The app's tables keep their rows in models that cannot move a row (a table widget, a standard
// item model): the rows still trade places on screen while the drag lasts, the delegate is told
// places in the list, and at the end the table shows its data as the delegate left it.
TEST_F(ReorderkitTest, RowsOfAModelThatCannotMoveThemTradePlacesOnScreen) {
    QStandardItemModel items;
    // Clearing and refilling stands for an app that reloads its rows, and the new items come in
    // the given order.
    auto fill = [&](std::vector<int> order) {
        items.clear();
        for (int i : order) items.appendRow(new QStandardItem(QString("row %1").arg(i)));
    };
    fill({0, 1, 2, 3});
    table.setModel(&items);
    // Reads the text at the centre of each of the four places on screen (22, 66, 110, 154), so it
    // sees the visual order even where the model's order differs.
    auto shown = [&] {
        std::vector<std::string> out;
        for (int y = 22; y < 4 * 44; y += 44)
            out.push_back(table.indexAt(QPoint(50, y)).data().toString().toStdString());
        return out;
    };
    // Logs moves without touching the fixture's list, since the table shows another model here.
    struct Keeping : Recorder {
        using Recorder::Recorder;
        // Run after the end is logged, at the moment an app would reload its data.
        std::function<void()> atEnd;
        void dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                     const QModelIndex& to) override {
            calls.push_back("move " + row(from) + ">" + row(to));
        }
        void endDragCellTo(QTableView* t, const QModelIndex& index) override {
            Recorder::endDragCellTo(t, index);
            if (atEnd) atEnd();
        }
    } keeping(&rows);
    setDragableDelegate(&table, &keeping);
    handleLongPress(&table, PressState::Began, {50, 154});  // row 3
    // Going up, row 3 passes row 2 at 110 - 14.67 = 95.33 and then row 1 at 66 - 14.67 = 51.33, so
    // 95 and 51 each trade one place.
    handleLongPress(&table, PressState::Changed, {50, 95});
    handleLongPress(&table, PressState::Changed, {50, 51});
    EXPECT_EQ(shown(), (std::vector<std::string>{"row 0", "row 3", "row 1", "row 2"}));
    EXPECT_EQ(helper()->draggingRow(), 1);
    // The second move starts from 2, the place the row had reached, although its row in the model
    // is still 3.
    EXPECT_EQ(keeping.calls,
              (std::vector<std::string>{"canTo 2", "move 3>2", "canTo 1", "move 2>1"}));
    // Back down one place, then released: the delegate reloads its rows in the dropped order.
    handleLongPress(&table, PressState::Changed, {50, 125});
    // Going down again, the neighbour's centre is at 110, so 125 is past the line at 124.67.
    EXPECT_EQ(shown(), (std::vector<std::string>{"row 0", "row 1", "row 3", "row 2"}));
    keeping.atEnd = [&] { fill({0, 1, 3, 2}); };
    handleLongPress(&table, PressState::Ended, {50, 125});
    EXPECT_EQ(keeping.calls.back(), "end 2");
    EXPECT_EQ(shown(), (std::vector<std::string>{"row 0", "row 1", "row 3", "row 2"}));
    // The header's own reordering must be undone at the end; left on top of the reloaded data, it
    // would shuffle the rows twice.
    EXPECT_FALSE(table.verticalHeader()->sectionsMoved());
    settle();
    EXPECT_EQ(helper()->floatFrame(), QRectF(0, 88, table.viewport()->width(), 44));
    // A delegate that keeps its data as it was leaves the table showing that order.
    keeping.atEnd = nullptr;
    // Row 0 passes its neighbour at 66 + 14.67 = 80.67, so 81 trades the two.
    handleLongPress(&table, PressState::Began, {50, 22});
    handleLongPress(&table, PressState::Changed, {50, 81});
    EXPECT_EQ(shown(), (std::vector<std::string>{"row 1", "row 0", "row 3", "row 2"}));
    handleLongPress(&table, PressState::Cancelled, {50, 81});
    // The model still holds 0, 1, 3, 2 from the reload, and the screen falls back to that.
    EXPECT_EQ(shown(), (std::vector<std::string>{"row 0", "row 1", "row 3", "row 2"}));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(table.verticalHeader()->visualIndex(row), row);
    settle();
    // Back to the fixture's model before the local one is destroyed.
    table.setModel(&rows);
}

}  // namespace
