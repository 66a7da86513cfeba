#include "Patch/Views/MatrixArrangementRowsModel.h"

#include <QPainter>

namespace Plendra {

int MatrixArrangementRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MatrixArrangements::kCount;
}

QVariant MatrixArrangementRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const auto type = MatrixArrangements::fromRow(index.row());
    if (!type) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(MatrixArrangements::imageName(*type));
        case Qt::DecorationRole:
            return picture(*type);
        case Qt::SizeHintRole:
            return QSize(0, 70);
        default:
            return {};
    }
}

QPixmap MatrixArrangementRowsModel::picture(MatrixArrangementType type, QSize size) {
    constexpr int rows = 3, columns = 4;
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    const auto numbers = MatrixArrangements::numbering(type, rows, columns);
    const auto order = MatrixArrangements::effectOrder(type, rows, columns);
    if (order.empty()) return pixmap;
    const double w = size.width() / double(columns), h = size.height() / double(rows);
    auto centre = [&](size_t cell) {
        return QPointF((double(cell % columns) + 0.5) * w, (double(cell / columns) + 0.5) * h);
    };
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (size_t c = 0; c < numbers.size(); ++c)
        p.drawRect(QRectF(centre(c) - QPointF(w / 2 - 2, h / 2 - 2), QSizeF(w - 4, h - 4)));
    p.setPen(QPen(QColor(51, 51, 51), 2));
    for (size_t i = 1; i < order.size(); ++i) p.drawLine(centre(order[i - 1]), centre(order[i]));
    p.setBrush(QColor(51, 51, 51));
    p.drawEllipse(centre(order.front()), 4, 4);  // where effects start
    return pixmap;
}

}  // namespace Plendra
