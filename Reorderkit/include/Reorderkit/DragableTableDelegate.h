#pragma once

#include <QModelIndex>
#include <QPointF>

class QTableView;
class QWidget;

namespace Reorderkit {

// What a table with drag-to-reorder tells and asks. Only the move is required;
// the other operations' defaults are what a delegate that does not care wants.
// The delegate is a QObject too (see setDragableDelegate), so the table can
// hold it without keeping it alive.
class DragableTableDelegate {
public:
    virtual ~DragableTableDelegate() = default;

    // The dragged row moves from `from` to `to`: change the data's order now; the table
    // then calls the model's moveRow, which should only announce the move.
    virtual void dragCellFromToIndexPath(QTableView* table, const QModelIndex& from,
                                         const QModelIndex& to) = 0;
    // The drag ended resting over another row.
    virtual void dragCellFromOverIndexPath(QTableView*, const QModelIndex&, const QModelIndex&) {}
    // May a long press on `index` start a drag; `touchPoint` is measured from the row's origin.
    virtual bool canDragCellFromWithTouchPoint(QTableView*, const QModelIndex&, const QPointF&) {
        return true;
    }
    virtual bool canDragCellTo(QTableView*, const QModelIndex&) { return true; }
    virtual bool canDragCellFromOver(QTableView*, const QModelIndex&, const QModelIndex&) {
        return true;
    }
    // The floating snapshot was placed or moved.
    virtual void dragableImageView(QTableView*, QWidget*) {}
    // The press ended over `index`, or over no row (an invalid index).
    virtual void endDragCellTo(QTableView*, const QModelIndex&) {}
};

}  // namespace Reorderkit
