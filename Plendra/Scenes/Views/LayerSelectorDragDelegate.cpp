/*
 * Translates the table's model indexes into plain row numbers for the layer list. Once the list is
 * gone, both questions answer false and both notices do nothing.
 */
#include "Scenes/Views/LayerSelectorDragDelegate.h"

#include "Scenes/Views/LayerSelectorViewController.h"

namespace Plendra {

LayerSelectorDragDelegate::LayerSelectorDragDelegate(LayerSelectorViewController* screen)
    : QObject(screen), m_screen(screen) {}

bool LayerSelectorDragDelegate::canDragCellFromWithTouchPoint(QTableView*, const QModelIndex& index,
                                                              const QPointF&) {
    return m_screen && m_screen->canDragCellFrom(index.row());
}

bool LayerSelectorDragDelegate::canDragCellTo(QTableView*, const QModelIndex& index) {
    return m_screen && m_screen->canDragCellTo(index.row());
}

void LayerSelectorDragDelegate::dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                                        const QModelIndex& to) {
    if (m_screen) m_screen->dragCellFrom(from.row(), to.row());
}

void LayerSelectorDragDelegate::endDragCellTo(QTableView*, const QModelIndex& index) {
    if (!m_screen) return;
    // A drop outside the rows arrives as an invalid index and is passed on as no row at all,
    // rather than as row -1.
    m_screen->endDragCellTo(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
}

}  // namespace Plendra
