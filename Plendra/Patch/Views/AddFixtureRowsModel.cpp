/*
 * Feeds the add screen's table from the texts of the shared AddFixtureViewModel. They are read
 * afresh on each data call and never cached, so the view learns of a change only through reload().
 * The model is held by reference and must outlive this one.
 */
#include "Patch/Views/AddFixtureRowsModel.h"

namespace Plendra {

AddFixtureRowsModel::AddFixtureRowsModel(AddFixtureViewModel& model, int rows, QObject* parent)
    : QAbstractTableModel(parent), m_model(model), m_rows(std::max(rows, 0)) {}

int AddFixtureRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows;
}

int AddFixtureRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant AddFixtureRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int((index.column() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const auto& c = m_model.addFixtureCellViewModel;
    const std::string* cells[4][2] = {{&c.firstCellTitle, &c.firstCellValue},
                                      {&c.secondCellTitle, &c.secondCellValue},
                                      {&c.thirdCellTitle, &c.thirdCellValue},
                                      {&c.fourthCellTitle, &c.fourthCellValue}};
    // The row count comes from the caller and may exceed the four entries of the array above.
    if (index.row() >= 4) return QString();
    return QString::fromStdString(*cells[index.row()][index.column()]);
}

void AddFixtureRowsModel::reload() {
    // With no rows there is no valid index to announce.
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, 1));
}

}  // namespace Plendra
