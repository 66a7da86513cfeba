/*
 * Lists the scenes of the controller's area and sorts pointer input into taps, flicks and reorder
 * drags. A left press is remembered, and its release decides what it was; a held press belongs to
 * Reorderkit, which reports row moves through the delegate methods. Each way a press can end calls
 * dragEnded() on the controller and clears m_pressed, so a press is settled once. reload()
 * rebuilds the rows, while refreshSelection() only repaints them.
 */
#include "HardwareLink/Views/PlayWriteSceneTable.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QSwipeGesture>
#include <cstdlib>

#include "HardwareLink/PlayWriteAreaCellController.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/PlainRowList.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "Presentation/Views/ReleaseLost.h"
#include "Reorderkit/Reorderkit.h"

namespace Plendra {

namespace {
constexpr int kFlick = 60;
}

PlayWriteSceneTable::PlayWriteSceneTable(PlayWriteViewModel& model,
                                         PlayWriteAreaCellController& controller, Links links,
                                         QWidget* parent)
    : QTableWidget(parent),
      rowDelegate(links.rowDelegate.value()),
      flicked(links.flicked.value()),
      m_model(model),
      m_controller(controller) {
    setObjectName(QStringLiteral("sceneTableView"));
    PlainRowList::apply(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->grabGesture(Qt::SwipeGesture);
    // Only a held press reorders: a click that slips or a drag to scroll moves no scene.
    Reorderkit::setDragable(this, true);
    Reorderkit::setDragableDelegate(this, this);
}

PlayWriteSceneCell* PlayWriteSceneTable::cell(int row) const {
    return qobject_cast<PlayWriteSceneCell*>(cellWidget(row, 0));
}

// Cells already in place are reused, and the table owns and deletes those of rows that
// setRowCount() drops. An area index out of range gives an empty table.
void PlayWriteSceneTable::reload() {
    const auto& areas = m_model.areaCellViewModels;
    const int64_t a = m_controller.indexArea;
    const bool valid = a >= 0 && a < int64_t(areas.size());
    const int rows = valid ? int(areas[size_t(a)].scenes.size()) : 0;
    setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto* c = cell(r);
        if (!c) {
            c = new PlayWriteSceneCell(rowDelegate);
            setCellWidget(r, 0, c);
        }
        setRowHeight(r, kRowHeight);
        c->configure(areas[size_t(a)].scenes[size_t(r)], r);
    }
}

void PlayWriteSceneTable::refreshSelection() {
    const auto& areas = m_model.areaCellViewModels;
    const int64_t a = m_controller.indexArea;
    if (a < 0 || a >= int64_t(areas.size())) return;
    const auto& scenes = areas[size_t(a)].scenes;
    // Bounded by both counts, as the model's list may have changed since the last reload().
    for (int r = 0; r < rowCount() && r < int(scenes.size()); ++r)
        if (auto* c = cell(r)) c->updatePlaySelection(scenes[size_t(r)].isSelected);
}

bool PlayWriteSceneTable::event(QEvent* event) {
    // A press whose release will not come ends where it is, a drag as on a release.
    if (m_pressed && ReleaseLost::by(*event)) {
        // Cleared first, so that a release arriving after all goes to the base class and selects
        // nothing here.
        m_pressed = false;
        m_controller.dragEnded();
    }
    if (event->type() == QEvent::Gesture) {
        auto* swipe = static_cast<QSwipeGesture*>(
            static_cast<QGestureEvent*>(event)->gesture(Qt::SwipeGesture));
        if (swipe && swipe->state() == Qt::GestureFinished && flicked) {
            if (swipe->horizontalDirection() == QSwipeGesture::Left) flicked(true);
            if (swipe->horizontalDirection() == QSwipeGesture::Right) flicked(false);
        }
        // Gesture events are consumed in every state, but only a finished swipe is reported; a
        // purely vertical one has no horizontal direction and calls nothing.
        return true;
    }
    return QTableWidget::event(event);
}

// A left press is not handed to the base class, which therefore starts no handling of its own.
// Below the last row, rowAt() gives -1 and the release is then no tap.
void PlayWriteSceneTable::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QTableWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    m_pressRow = rowAt(m_pressAt.y());
}

void PlayWriteSceneTable::dragCellFromToIndexPath(QTableView*, const QModelIndex& from,
                                                  const QModelIndex& to) {
    m_controller.dragMoved(from.row(), to.row());
}

void PlayWriteSceneTable::endDragCellTo(QTableView*, const QModelIndex&) {
    // The drag took the release: no tap or flick follows it.
    m_pressed = false;
    m_controller.dragEnded();
}

void PlayWriteSceneTable::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) return QTableWidget::mouseReleaseEvent(event);
    m_pressed = false;
    const QPoint d = event->position().toPoint() - m_pressAt;
    // Read before dragEnded() closes the drag, since a release that ends a reorder must count as
    // neither flick nor tap.
    const bool dragged = m_controller.isDragged();
    m_controller.dragEnded();
    if (dragged) return;
    // A flick is at least 60 pixels sideways and more than twice as wide as high. A move of (-80,
    // 30) passes, as 80 > 60, and reports true for left; (-80, 45) fails, as 80 is not above 90,
    // and can still be a tap.
    if (std::abs(d.x()) >= kFlick && std::abs(d.x()) > 2 * std::abs(d.y())) {
        if (flicked) flicked(d.x() < 0);
        return;
    }
    // A press that slips but is released on the same row still selects it.
    if (m_pressRow >= 0 && rowAt(event->position().toPoint().y()) == m_pressRow) {
        m_controller.selectRow(m_pressRow);
        refreshSelection();
    }
}

}  // namespace Plendra
