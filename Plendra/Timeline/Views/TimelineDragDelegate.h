#pragma once

#include <QObject>
#include <QPointer>

#include "Reorderkit/DragableTableDelegate.h"

namespace Plendra {

class TimelineViewController;

// The timeline table's long-press drag: a row lifts only by its name, and the
// layer moves once the drag ends.
class TimelineDragDelegate : public QObject, public Reorderkit::DragableTableDelegate {
    Q_OBJECT
public:
    explicit TimelineDragDelegate(TimelineViewController* screen);
    bool canDragCellFromWithTouchPoint(QTableView*, const QModelIndex& index,
                                       const QPointF& touchPoint) override;
    void dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                 const QModelIndex& to) override;
    void endDragCellTo(QTableView*, const QModelIndex&) override;

private:
    QPointer<TimelineViewController> m_screen;
};

}  // namespace Plendra
