/*
 * Serves the view model's cards to Qt as a flat list, reading each value from m_list when it is
 * asked for and keeping no copy. Attached views therefore learn of a changed list only through
 * reload(). The list is held by reference and must outlive the model.
 */
#include "Projects/Views/ProjectListModel.h"

#include <QVariantList>

namespace Plendra {

ProjectListModel::ProjectListModel(ProjectListViewModel& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list) {}

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_list.count());
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row past the end, before it is used as a position in the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto card = m_list.card(size_t(index.row()));
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(card.name);
        case DateRole:
            return QString::fromStdString(card.dateText);
        case SynchronizedRole:
            return card.isSynchronized;
        case TagRole:
            return qlonglong(card.tag);
        case AreaColorsRole: {
            QVariantList colours;
            for (size_t c : card.areaColors) colours << qulonglong(c);
            return colours;
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> ProjectListModel::roleNames() const {
    auto names = QAbstractListModel::roleNames();
    names[DateRole] = "date";
    names[SynchronizedRole] = "isSynchronized";
    names[TagRole] = "tag";
    names[AreaColorsRole] = "areaColors";
    return names;
}

void ProjectListModel::reload() {
    // The data has already changed in m_list; the reset only makes the views ask again.
    beginResetModel();
    endResetModel();
}

}  // namespace Plendra
