/*
 * Shows the editor's channel list through an index table, m_shown, which maps each row on screen
 * to a row of the list. During a drag only that mapping is permuted, so the list itself stays
 * untouched. Once the list has changed, reload must run to set the mapping back to one-to-one.
 */
#include "Patch/Views/CustomFixtureRowsModel.h"

#include <QColor>
#include <QSize>

namespace Plendra {

namespace {

QColor qColor(const ChannelBadgeColor& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

}  // namespace

CustomFixtureRowsModel::CustomFixtureRowsModel(CustomFixtureViewModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_model(model) {
    reload();
}

int CustomFixtureRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int CustomFixtureRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CustomFixtureRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // Goes through the mapping, so a dragged row keeps its own name and colours while the number
    // follows its place on screen.
    const auto row = m_model.row(m_shown[size_t(index.row())]);
    if (!row) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(row->name);
        case NumberRole:  // by place on screen, also while a row is dragged
            return QString::number(index.row() + 1);
        case ImageRole:
            return QString::fromStdString(row->imageName);
        case SwatchesRole:
            return row->showsSwatches;
        case Color1Role:
            return qColor(row->color1);
        case Color2Role:
            return qColor(row->color2);
        case Qt::SizeHintRole:
            return QSize(0, int(m_model.rowHeight));
        default:
            return {};
    }
}

bool CustomFixtureRowsModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                      const QModelIndex& destinationParent, int destinationChild) {
    const int n = int(m_shown.size());
    // Takes one top-level row at a time. A destination equal to the source or just after it would
    // change nothing, and beginMoveRows does not allow it.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= n || destinationChild < 0 || destinationChild > n ||
        destinationChild == sourceRow || destinationChild == sourceRow + 1)
        return false;
    beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild);
    const size_t moved = m_shown[size_t(sourceRow)];
    m_shown.erase(m_shown.begin() + sourceRow);
    // The destination counts rows before the removal, so a move down loses one. With A B C D E,
    // moving row 1 to destination 4 gives target 3: A C D B E.
    const int target = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    m_shown.insert(m_shown.begin() + target, moved);
    endMoveRows();
    return true;
}

void CustomFixtureRowsModel::reload() {
    // A full reset, so views drop their selection and current row and read everything again.
    beginResetModel();
    m_shown.resize(m_model.count());
    for (size_t i = 0; i < m_shown.size(); ++i) m_shown[i] = i;
    endResetModel();
}

}  // namespace Plendra
