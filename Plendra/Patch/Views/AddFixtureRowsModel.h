#pragma once

#include <QAbstractTableModel>

#include "Patch/AddFixtureViewModel.h"

namespace Plendra {

// The option rows of the add screen: title and value of each of the model's four cells;
// rows past the fourth are empty.
class AddFixtureRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    AddFixtureRowsModel(AddFixtureViewModel& model, int rows, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void reload();

private:
    AddFixtureViewModel& m_model;
    int m_rows;
};

}  // namespace Plendra
