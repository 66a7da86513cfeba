#pragma once

#include <QStyledItemDelegate>

namespace Plendra {

// Paints a channel cell by its state: grey, free (white), held by other fixtures
// (stripes) or selected (black, with a black bar on its right edge).
class PatchCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PatchCellDelegate(int side, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_side;
};

}  // namespace Plendra
