/*
 * Passes the table's drag reports on to the editor screen as plain row numbers. The screen owns
 * this object as its parent, and the guarded pointer turns late reports into no-ops once the
 * screen is gone.
 */
#include "Patch/Views/CustomFixtureDragDelegate.h"

#include "Patch/Views/CustomFixtureViewController.h"

namespace Plendra {

CustomFixtureDragDelegate::CustomFixtureDragDelegate(CustomFixtureViewController* screen)
    : QObject(screen), m_screen(screen) {}

void CustomFixtureDragDelegate::dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                                        const QModelIndex& to) {
    if (m_screen) m_screen->dragCellFrom(from.row(), to.row());
}

bool CustomFixtureDragDelegate::canDragCellTo(QTableView*, const QModelIndex& index) {
    return m_screen && m_screen->canDragCellTo(index.row());
}

void CustomFixtureDragDelegate::endDragCellTo(QTableView*, const QModelIndex& index) {
    if (!m_screen) return;
    // An invalid index means the drag ended over no row; it is passed on as an empty optional, not
    // as row -1.
    m_screen->endDragCellTo(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
}

}  // namespace Plendra
