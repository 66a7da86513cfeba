#pragma once

#include <QAbstractListModel>
#include <QPixmap>

#include "Ground/MatrixArrangementType.h"

namespace Plendra {

// The 16 arrangements as pictures of their walks beside their names, row r showing case r;
// the picture's name under Qt::UserRole.
class MatrixArrangementRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // How the walk runs, as the row names it.
    static QString title(MatrixArrangementType type);
    // The picture "matrix<code>": the walk effects take over a 3 by 4 grid.
    static QPixmap picture(MatrixArrangementType type, QSize size = QSize(120, 60));
};

}  // namespace Plendra
