#include "Reorderkit/Reorderkit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "FloatImageView.h"
#include "Reorderkit/DragableHelper.h"

namespace Reorderkit {
namespace {

const char* kDragableKey = "dragableKey";
const char* kDelegateKey = "dragableDelegateKey";
const char* kPaddingTopKey = "dragablePaddingTopKey";

qreal offsetOf(const QTableView* table) { return table->verticalScrollBar()->value(); }

// Rows are named by their place on screen. A model that cannot move a row keeps its rows where
// they are while the drag moves their header sections, so a place and a model row can differ
// until the drag ends.

// The place whose area holds the table-space y, or -1.
int rowAt(const QTableView* table, qreal y) {
    qreal viewportY = y - offsetOf(table);
    if (viewportY < 0 || viewportY >= table->verticalHeader()->length() - offsetOf(table))
        return -1;
    return table->verticalHeader()->visualIndexAt(static_cast<int>(std::floor(viewportY)));
}

// The model row shown at the place.
int modelRowAt(const QTableView* table, int place) {
    return place < 0 ? -1 : table->verticalHeader()->logicalIndex(place);
}

// The place's area in the table's own space; empty while it is off screen (it has no cell).
QRectF cellFrame(const QTableView* table, int place) {
    if (place < 0 || !table->model() || place >= table->model()->rowCount(table->rootIndex()))
        return {};
    const int row = modelRowAt(table, place);
    if (row < 0) return {};
    QRectF frame(0, table->rowViewportPosition(row) + offsetOf(table), table->viewport()->width(),
                 table->rowHeight(row));
    QRectF visible(0, offsetOf(table), table->viewport()->width(), table->viewport()->height());
    return frame.intersects(visible) ? frame : QRectF();
}

QModelIndex indexOf(const QTableView* table, int row) {
    return row < 0 || !table->model() ? QModelIndex()
                                      : table->model()->index(row, 0, table->rootIndex());
}

void tellImage(QTableView* table, DragableHelper* helper) {
    if (auto* delegate = dragableDelegate(table))
        delegate->dragableImageView(table, helper->floatImageView());
}

// Target row, direction and how far the snapshot's centre has passed its centre.
struct Step {
    int from = -1, to = -1;
    qreal distance = 0, height = 0;
};
std::optional<Step> stepOf(QTableView* table, DragableHelper* helper) {
    Step step;
    step.to = rowAt(table, helper->floatFrame().center().y());
    step.from = helper->draggingRow();
    if (step.to < 0 || step.from < 0 || step.to == step.from) return std::nullopt;
    QRectF target = cellFrame(table, step.to);
    if (target.isEmpty()) return std::nullopt;  // no cell on screen there
    int direction = step.to >= step.from ? 1 : -1;
    step.distance = (helper->floatFrame().center().y() - target.center().y()) * direction;
    step.height = target.height();
    return step;
}

}  // namespace

bool dragable(const QTableView* table) { return table->property(kDragableKey).toBool(); }

namespace {

void dropHelper(QTableView* table) {
    if (DragableHelper* old = DragableHelper::of(table)) {
        old->detach();
        delete old;
    }
}

}  // namespace

void setDragable(QTableView* table, bool on) {
    dropHelper(table);
    if (on) setupDragable(table);
    table->setProperty(kDragableKey, on);
}

void setupDragable(QTableView* table) {
    // One helper per table, whoever installs it.
    dropHelper(table);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    new DragableHelper(table);
}

DragableTableDelegate* dragableDelegate(const QTableView* table) {
    auto* object = table->property(kDelegateKey).value<QObject*>();
    return dynamic_cast<DragableTableDelegate*>(object);
}

void setDragableDelegate(QTableView* table, QObject* delegate) {
    table->setProperty(kDelegateKey, QVariant::fromValue(delegate));
    if (!delegate) return;
    QPointer<QObject> guard(table);
    QObject::connect(delegate, &QObject::destroyed, table, [guard, delegate] {
        if (guard && guard->property(kDelegateKey).value<QObject*>() == delegate)
            guard->setProperty(kDelegateKey, QVariant());
    });
}

qreal paddingTop(const QTableView* table) {
    QVariant value = table->property(kPaddingTopKey);
    return value.isValid() ? static_cast<qreal>(value.value<float>()) : 0;
}

void setPaddingTop(QTableView* table, qreal padding) {
    table->setProperty(kPaddingTopKey, QVariant::fromValue(static_cast<float>(padding)));
}

bool dragGestureShouldBegin(QTableView* table, QPointF location) {
    if (!table) return false;
    int row = rowAt(table, location.y());
    if (row < 0) return false;
    QRectF cell = cellFrame(table, row);
    if (cell.isEmpty()) return false;
    if (auto* delegate = dragableDelegate(table))
        return delegate->canDragCellFromWithTouchPoint(table, indexOf(table, row),
                                                       location - cell.topLeft());
    return true;
}

void handleLongPress(QTableView* table, PressState state, QPointF location) {
    // The delegate's callbacks may switch reordering off or on again, dropping this helper.
    QPointer<DragableHelper> helper = DragableHelper::of(table);
    if (!helper) return;
    // The recogniser's current location, which the display frames follow.
    helper->m_lastPoint = location - QPointF(0, offsetOf(table));
    switch (state) {
        case PressState::Began: {
            int row = rowAt(table, location.y());
            QRectF cell = cellFrame(table, row);
            if (row < 0 || cell.isEmpty()) return;
            if (table->selectionModel()) table->selectionModel()->clear();
            // A second Began keeps the mode from before the first.
            if (helper->m_savedSelectionMode < 0)
                helper->m_savedSelectionMode = table->selectionMode();
            table->setSelectionMode(QAbstractItemView::NoSelection);
            helper->m_draggingRow = modelRowAt(table, row);
            auto* view = static_cast<FloatImageView*>(helper->floatImageView());
            QRect visible = cell.translated(0, -offsetOf(table)).toAlignedRect();
            view->image = table->viewport()->grab(visible);
            helper->m_floatFrame = cell;
            tellImage(table, helper);
            if (!helper) return;
            view->setGeometry(table->viewport()->rect());
            view->show();
            view->raise();
            // Lift: 0.2 s to a scale of 1.1 and half opacity.
            helper->m_animation.stop();
            helper->m_animation.disconnect(helper);
            QObject::connect(&helper->m_animation, &QVariantAnimation::valueChanged, helper,
                             [helper = helper.data()](const QVariant& value) {
                                 qreal t = value.toReal();
                                 helper->m_scale = 1 + 0.1 * t;
                                 helper->m_alpha = 1 - 0.5 * t;
                                 helper->floatImageView()->update();
                             });
            helper->m_animation.start();
            table->viewport()->update();
            break;
        }
        case PressState::Changed: {
            adjusFloatImageViewCenterY(table, location.y());
            if (!helper) return;
            helper->m_scrollSpeed = 0;
            qreal frameHeight = table->viewport()->height();
            if (table->verticalHeader()->length() > frameHeight) {
                qreal half = helper->m_floatFrame.height() / 2;
                qreal y = helper->m_floatFrame.center().y() - offsetOf(table) - paddingTop(table);
                tellImage(table, helper);
                if (!helper) return;
                if (y < half)
                    helper->m_scrollSpeed = (y / half - 1.1) * 5;
                else if (y > frameHeight - half)
                    helper->m_scrollSpeed = ((y - frameHeight) / half + 1.1) * 5;
                if (helper->m_scrollSpeed == 0)
                    helper->m_displayLink.stop();
                else if (!helper->m_displayLink.isActive())
                    helper->m_displayLink.start();
            }
            break;
        }
        case PressState::Ended:
        case PressState::Cancelled:
        case PressState::Failed: {
            // The snapshot the drag showed, also while the table itself is hidden.
            bool dragging = helper->m_draggingRow >= 0 && !helper->floatImageView()->isHidden();
            helper->restoreSelection();
            helper->m_displayLink.stop();
            if (dragging) {
                bool dropped = adjustFinalCellOrderIfNecessary(table);
                if (helper) helper->settle(dropped);
            }
            const int place = helper ? helper->draggingRow() : -1;
            if (state != PressState::Failed)
                if (auto* delegate = dragableDelegate(table))
                    delegate->endDragCellTo(table, indexOf(table, rowAt(table, location.y())));
            // Rows moved on screen only go back: the table shows its data as the delegate left
            // it, and the settling snapshot keeps the place it was dropped at.
            if (helper && std::exchange(helper->m_movedSections, false)) {
                helper->restoreSections();
                if (helper->m_draggingRow >= 0) helper->m_draggingRow = place;
            }
            break;
        }
    }
}

void adjusFloatImageViewCenterY(QTableView* table, qreal y) {
    DragableHelper* helper = DragableHelper::of(table);
    if (!helper) return;
    qreal top = offsetOf(table);
    y = std::max(y, top);
    y = std::min(y, top + table->viewport()->height());
    helper->m_floatFrame.moveCenter(QPointF(helper->m_floatFrame.center().x(), y));
    helper->floatImageView()->update();
    tellImage(table, helper);
    adjustCellOrderIfNecessary(table);
}

void adjustCellOrderIfNecessary(QTableView* table) {
    DragableHelper* helper = DragableHelper::of(table);
    DragableTableDelegate* delegate = dragableDelegate(table);
    if (!helper || !delegate) return;
    auto step = stepOf(table, helper);
    if (!step) return;
    QPointer<DragableHelper> alive(helper);
    if (!delegate->canDragCellTo(table, indexOf(table, step->to)) || !alive) return;
    if (step->distance < step->height / 3) return;
    QModelIndex from = indexOf(table, step->from), to = indexOf(table, step->to);
    const int dragged = helper->m_draggingRow;
    // A delegate that rebuilt or moved the rows itself needs no move from here.
    bool rebuilt = false;
    std::vector<QMetaObject::Connection> watches;
    if (QAbstractItemModel* before = table->model()) {
        auto mark = [&rebuilt] { rebuilt = true; };
        watches.push_back(QObject::connect(before, &QAbstractItemModel::modelReset, mark));
        watches.push_back(QObject::connect(before, &QAbstractItemModel::layoutChanged, mark));
        watches.push_back(QObject::connect(before, &QAbstractItemModel::rowsMoved, mark));
    }
    delegate->dragCellFromToIndexPath(table, from, to);
    for (const auto& watch : watches) QObject::disconnect(watch);
    // Qt's destination is the row before which the moved row lands.
    int destination = step->to > step->from ? step->to + 1 : step->to;
    // The delegate may have taken the model away.
    QAbstractItemModel* model = table->model();
    if (!model) return;
    QHeaderView* header = table->verticalHeader();
    if (rebuilt ||
        (!(alive && helper->m_movedSections) &&
         model->moveRow(table->rootIndex(), step->from, table->rootIndex(), destination))) {
        if (alive) helper->m_draggingRow = step->to;
    } else if (alive && helper->m_draggingRow == dragged &&
               header->visualIndex(dragged) == step->from &&
               step->to < model->rowCount(table->rootIndex())) {
        // The model keeps its rows: the dragged one moves on screen only.
        header->moveSection(step->from, step->to);
        helper->m_movedSections = true;
    }
    if (!alive) return;
    table->viewport()->update();
}

bool adjustFinalCellOrderIfNecessary(QTableView* table) {
    DragableHelper* helper = DragableHelper::of(table);
    DragableTableDelegate* delegate = dragableDelegate(table);
    if (!helper || !delegate) return false;
    auto step = stepOf(table, helper);
    if (!step) return false;
    QModelIndex from = indexOf(table, step->from), to = indexOf(table, step->to);
    QPointer<DragableHelper> alive(helper);
    if (!delegate->canDragCellFromOver(table, from, to) || !alive) return false;
    if (step->distance > step->height / 3) return false;
    delegate->dragCellFromOverIndexPath(table, from, to);
    return true;
}

}  // namespace Reorderkit
