#pragma once

#include <QObject>
#include <QPointer>

#include "Reorderkit/DragableTableDelegate.h"

namespace Plendra {

class CustomFixtureViewController;

// What the channel table's long-press drag asks and tells, handed to the editor.
class CustomFixtureDragDelegate : public QObject, public Reorderkit::DragableTableDelegate {
    Q_OBJECT
public:
    explicit CustomFixtureDragDelegate(CustomFixtureViewController* screen);
    void dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                 const QModelIndex& to) override;
    bool canDragCellTo(QTableView*, const QModelIndex& index) override;
    void endDragCellTo(QTableView*, const QModelIndex& index) override;

private:
    QPointer<CustomFixtureViewController> m_screen;
};

}  // namespace Plendra
