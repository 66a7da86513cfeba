#pragma once

#include <QAbstractTableModel>
#include <vector>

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
    // A dragged row moves on screen only; the lists change when the drag ends.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    void reload();

private:
    CustomFixtureViewModel& m_model;
    std::vector<size_t> m_shown;  // the list row each table row shows
};

}  // namespace Plendra
