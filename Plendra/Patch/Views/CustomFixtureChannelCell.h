#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <utility>

namespace Plendra {

// One channel row: its number, name and, for the whites, amber and temperature, two
// round swatches with a black border of 2.
class CustomFixtureChannelCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The two swatch circles of a row's rectangle.
    static std::pair<QRect, QRect> swatchRects(const QRect& row);
};

}  // namespace Plendra
