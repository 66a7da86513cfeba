#include "Patch/Views/MatrixArrangementRowsModel.h"

#include "Controls/Views/AppPictures.h"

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
    return AppPictures::picture(MatrixArrangements::imageName(type), size).pixmap(size, 2.0);
}

}  // namespace Plendra
