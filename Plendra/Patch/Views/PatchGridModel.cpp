/*
 * Presents the patch view model's channels to a Qt list view without keeping a copy: text and
 * state are asked of PatchViewModel at each call. The row count is constant, so a change needs
 * only reload(), never a model reset.
 */
#include "Patch/Views/PatchGridModel.h"

namespace Plendra {

PatchGridModel::PatchGridModel(PatchViewModel& model, QObject* parent)
    : QAbstractListModel(parent), m_model(model) {}

int PatchGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PatchViewModel::kRows;
}

QVariant PatchGridModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes, so the view model sees only rows from 0
    // to kRows - 1.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(PatchViewModel::cellText(index.row()));
        case StateRole:
            return int(m_model.cellState(index.row()));
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

void PatchGridModel::reload() { emit dataChanged(index(0), index(PatchViewModel::kRows - 1)); }

}  // namespace Plendra
