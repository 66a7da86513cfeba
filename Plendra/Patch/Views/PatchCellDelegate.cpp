/*
 * Draws one square channel cell, with the background chosen by the cell's state and the channel
 * text centred over it. The state arrives from PatchGridModel as an int under StateRole and the
 * text under the display role. The side given at construction fixes both the painted square and
 * the size hint.
 */
#include "Patch/Views/PatchCellDelegate.h"

#include <QPainter>

#include "Patch/PatchViewModel.h"
#include "Patch/Views/PatchGridModel.h"

namespace Plendra {

PatchCellDelegate::PatchCellDelegate(int side, QObject* parent)
    : QStyledItemDelegate(parent), m_side(side) {}

void PatchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    using State = PatchViewModel::CellState;
    const auto state = State(index.data(PatchGridModel::StateRole).toInt());
    // The square takes only its position from the view; its size stays m_side even if the view
    // offers a larger rectangle.
    const QRect cell(option.rect.topLeft(), QSize(m_side, m_side));
    const QColor dark = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    QColor text = Qt::white;
    painter->save();
    switch (state) {
        case State::Default:
            painter->fillRect(cell, Qt::lightGray);
            break;
        case State::Free:
            painter->fillRect(cell, Qt::white);
            text = dark;
            break;
        case State::HeldByOthers:
            // Our own stripes stand in for the pattern image.
            painter->fillRect(cell, Qt::white);
            // The pattern paints only its lines, so the white fill before it is what shows between
            // them.
            painter->fillRect(cell, QBrush(Qt::lightGray, Qt::BDiagPattern));
            text = dark;
            break;
        case State::Selected:
            // QRect::right() is left + width - 1: a 40 wide cell at x = 0 ends at 39, so the bar
            // below covers x = 40 and 41, outside the cell.
            painter->fillRect(cell, Qt::black);
            // The bar closing the block at the cell's right edge.
            painter->fillRect(QRect(cell.right() + 1, cell.top(), 2, cell.height()), Qt::black);
            break;
    }
    painter->setPen(text);
    QFont font = painter->font();
    // Integer arithmetic: a side of 40 gives 12 pixels, a side of 35 gives 10.
    font.setPixelSize(m_side * 3 / 10);
    painter->setFont(font);
    painter->drawText(cell, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize PatchCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {m_side, m_side};
}

}  // namespace Plendra
