#pragma once

#include <QObject>
#include <QPointF>

#include "Reorderkit/DragableTableDelegate.h"

class QTableView;

// Drag-to-reorder for any QTableView, kept with the table itself: a long press
// (500 ms, 10 points of slop) lifts a snapshot of the row that follows the
// pointer, the table scrolls near its edges, and rows trade places as the
// snapshot passes them.
namespace Reorderkit {

bool dragable(const QTableView* table);
// On: installs the table's one helper (a second call replaces it). Off: removes it.
void setDragable(QTableView* table, bool on);
// Installs a new helper (long-press recogniser, auto-scroll clock, empty snapshot) in
// place of any the table had; the dragable flag stays as it was.
void setupDragable(QTableView* table);

// The delegate must be a QObject that derives from DragableTableDelegate; it is
// not kept alive, and reads as none once gone or when it does not conform.
DragableTableDelegate* dragableDelegate(const QTableView* table);
void setDragableDelegate(QTableView* table, QObject* delegate);

// Moves both auto-scroll edge zones down by this length; kept as a 32-bit float.
qreal paddingTop(const QTableView* table);
void setPaddingTop(QTableView* table, qreal padding);

enum class PressState { Began, Changed, Ended, Cancelled, Failed };
// The long press's steps, `location` in the table's own space (the content, scroll offset
// included).
void handleLongPress(QTableView* table, PressState state, QPointF location);
bool dragGestureShouldBegin(QTableView* table, QPointF location);
void adjusFloatImageViewCenterY(QTableView* table, qreal y);
void adjustCellOrderIfNecessary(QTableView* table);
bool adjustFinalCellOrderIfNecessary(QTableView* table);

}  // namespace Reorderkit
