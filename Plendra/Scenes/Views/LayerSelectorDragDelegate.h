/*
 * Connects the reorder library's drag callbacks to the layer list without the list having to
 * implement that interface itself.
 */
#pragma once

#include <QObject>
#include <QPointer>

#include "Reorderkit/DragableTableDelegate.h"

namespace Plendra {

class LayerSelectorViewController;

// What the layer table's long-press drag asks and tells, handed to the layer list.
class LayerSelectorDragDelegate : public QObject, public Reorderkit::DragableTableDelegate {
    Q_OBJECT
public:
    // The list becomes the QObject parent and so owns this delegate.
    explicit LayerSelectorDragDelegate(LayerSelectorViewController* screen);
    bool canDragCellFromWithTouchPoint(QTableView*, const QModelIndex& index,
                                       const QPointF&) override;
    bool canDragCellTo(QTableView*, const QModelIndex& index) override;
    void dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                 const QModelIndex& to) override;
    void endDragCellTo(QTableView*, const QModelIndex& index) override;

private:
    // Clears itself when the list is destroyed, so a late callback finds null instead of a
    // dangling pointer.
    QPointer<LayerSelectorViewController> m_screen;
};

}  // namespace Plendra
