#pragma once

#include <QAbstractListModel>

#include "Patch/PatchViewModel.h"

namespace Plendra {

// The 512 channel cells of the universe shown: the text "001".."512" and each cell's state.
class PatchGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit PatchGridModel(PatchViewModel& model, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every cell again, after the model's lists changed.
    void reload();

private:
    PatchViewModel& m_model;
};

}  // namespace Plendra
