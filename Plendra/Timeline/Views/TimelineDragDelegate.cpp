/*
 * Translates the table's drag callbacks into plain row numbers for the timeline screen, which
 * makes the decisions and does the moving. The screen is watched through a QPointer: once it is
 * gone, a lift is refused and the other calls do nothing.
 */
#include "Timeline/Views/TimelineDragDelegate.h"

#include "Presentation/Views/PopoverWidget.h"
#include "Timeline/Views/TimelineViewController.h"

namespace Plendra {

TimelineDragDelegate::TimelineDragDelegate(TimelineViewController* screen)
    : QObject(screen), m_screen(screen) {}

bool TimelineDragDelegate::canDragCellFromWithTouchPoint(QTableView*, const QModelIndex& index,
                                                         const QPointF& touchPoint) {
    // Just the x of the touch is passed on, so the height within the row plays no part.
    return m_screen && m_screen->canDragCellFrom(index.row(), int(touchPoint.x()));
}

void TimelineDragDelegate::dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                                   const QModelIndex& to) {
    if (m_screen) m_screen->dragCellFrom(from.row(), to.row());
}

void TimelineDragDelegate::endDragCellTo(QTableView*, const QModelIndex&) {
    // Where the press ended is not used: the last row moved to is.
    if (m_screen) m_screen->endDrag();
}

}  // namespace Plendra
