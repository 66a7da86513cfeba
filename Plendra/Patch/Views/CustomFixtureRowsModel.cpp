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
    : QAbstractTableModel(parent), m_model(model) {}

int CustomFixtureRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_model.count());
}

int CustomFixtureRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CustomFixtureRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const auto row = m_model.row(size_t(index.row()));
    if (!row) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(row->name);
        case NumberRole:
            return QString::fromStdString(row->number);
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

void CustomFixtureRowsModel::reload() {
    beginResetModel();
    endResetModel();
}

}  // namespace Plendra
