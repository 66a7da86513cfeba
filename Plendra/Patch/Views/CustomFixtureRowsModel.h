#pragma once

#include <QAbstractTableModel>

#include "Patch/CustomFixtureViewModel.h"

namespace Plendra {

// The channel rows of the custom fixture editor, one column, over the editor's model.
class CustomFixtureRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { NumberRole = Qt::UserRole + 1, ImageRole, SwatchesRole, Color1Role, Color2Role };
    explicit CustomFixtureRowsModel(CustomFixtureViewModel& model, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reload();

private:
    CustomFixtureViewModel& m_model;
};

}  // namespace Plendra
