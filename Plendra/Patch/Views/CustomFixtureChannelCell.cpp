/*
 * Paints one channel row straight from the roles of CustomFixtureRowsModel, keeping no state
 * between rows. The swatch geometry is kept apart from the painting, so the circles' places can be
 * worked out from a row rectangle alone.
 */
#include "Patch/Views/CustomFixtureChannelCell.h"

#include <QPainter>

#include "Patch/Views/CustomFixtureRowsModel.h"

namespace Plendra {

std::pair<QRect, QRect> CustomFixtureChannelCell::swatchRects(const QRect& row) {
    // The diameter is half the row height, held between 8 and 24. A 300 by 44 row at the origin
    // gives 22: the second circle starts at x 265, the first at 235, leaving a gap of 8.
    const int d = std::max(8, std::min(24, row.height() / 2));
    const int y = row.center().y() - d / 2;
    const QRect second(row.right() - 12 - d, y, d, d);
    return {second.translated(-(d + 8), 0), second};
}

void CustomFixtureChannelCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // The view hands the same painter to the next cell, so pen, brush and render hint must be
    // restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    painter->fillRect(r, Qt::white);
    painter->setPen(QColor(51, 51, 51));
    painter->drawText(r.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(CustomFixtureRowsModel::NumberRole).toString());
    // The 80 kept free on the right covers both swatches at their largest: 12 + 24 + 8 + 24 = 68.
    painter->drawText(r.adjusted(48, 0, -80, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
    if (index.data(CustomFixtureRowsModel::SwatchesRole).toBool()) {
        const auto [one, two] = swatchRects(r);
        painter->setPen(QPen(Qt::black, 2));
        painter->setBrush(index.data(CustomFixtureRowsModel::Color1Role).value<QColor>());
        painter->drawEllipse(one);
        painter->setBrush(index.data(CustomFixtureRowsModel::Color2Role).value<QColor>());
        painter->drawEllipse(two);
    }
    painter->setPen(QColor(220, 220, 220));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

}  // namespace Plendra
