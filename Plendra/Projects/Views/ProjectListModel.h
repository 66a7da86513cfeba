#pragma once

#include <QAbstractListModel>

#include "Store/ProjectListViewModel.h"

namespace Plendra {

// The project cards as a Qt list model: one row per stored project, newest first.
class ProjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DateRole = Qt::UserRole + 1, SynchronizedRole, TagRole, AreaColorsRole };

    explicit ProjectListModel(ProjectListViewModel& list, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The store's list changed: every row is read again.
    void reload();

private:
    ProjectListViewModel& m_list;
};

}  // namespace Plendra
