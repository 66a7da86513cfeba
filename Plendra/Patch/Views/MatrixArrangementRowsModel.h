#pragma once

#include <QAbstractListModel>
#include <QPixmap>

#include "Ground/MatrixArrangementType.h"

namespace Plendra {

// The 16 arrangements as pictures of their walks, row r showing case r.
class MatrixArrangementRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The picture "matrix<code>": the walk effects take over a 3 by 4 grid.
    static QPixmap picture(MatrixArrangementType type, QSize size = QSize(120, 60));
};

}  // namespace Plendra
