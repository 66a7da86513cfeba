/*
 * Offers the matrix arrangements to a Qt view as a flat, read-only list, one per row, each with a
 * title, a picture and its image name. data() turns the row into an arrangement type first, and
 * the title and picture helpers work from that type alone.
 */
#include "Patch/Views/MatrixArrangementRowsModel.h"

#include <iterator>

#include "Controls/Views/AppPictures.h"

namespace Plendra {

int MatrixArrangementRowsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : MatrixArrangements::kCount;
}

QVariant MatrixArrangementRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const auto type = MatrixArrangements::fromRow(index.row());
    if (!type) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return title(*type);
        case Qt::UserRole:
            return QString::fromStdString(MatrixArrangements::imageName(*type));
        case Qt::DecorationRole:
            return picture(*type);
        case Qt::SizeHintRole:
            // Fixes the row height at 70; the zero width makes no demand.
            return QSize(0, 70);
        default:
            return {};
    }
}

QString MatrixArrangementRowsModel::title(MatrixArrangementType type) {
    // Which way the walk runs, in the cases' order; a zigzag turns back at each end.
    static const char* const titles[MatrixArrangements::kCount] = {
        "Right, down",         "Left, down",         "Right, up",         "Left, up",
        "Right, down, zigzag", "Left, down, zigzag", "Right, up, zigzag", "Left, up, zigzag",
        "Down, right",         "Down, left",         "Up, right",         "Up, left",
        "Down, right, zigzag", "Down, left, zigzag", "Up, right, zigzag", "Up, left, zigzag"};
    // The enum value is the index, so 4 gives "Right, down, zigzag", and a new type needs its
    // title at the matching place. A negative value would become huge as size_t and yield an empty
    // title.
    const auto row = size_t(type);
    return row < std::size(titles) ? QString::fromLatin1(titles[row]) : QString();
}

QPixmap MatrixArrangementRowsModel::picture(MatrixArrangementType type, QSize size) {
    // Drawn at a pixel ratio of 2 for sharp displays: a size of 48 by 48 asks for 96 by 96 pixels.
    return AppPictures::picture(MatrixArrangements::imageName(type), size).pixmap(size, 2.0);
}

}  // namespace Plendra
