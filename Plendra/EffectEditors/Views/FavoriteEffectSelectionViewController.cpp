#include "EffectEditors/Views/FavoriteEffectSelectionViewController.h"

#include <algorithm>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

FavoriteEffectSelectionViewController::FavoriteEffectSelectionViewController(
    EffectSelectionViewModel& model, ProjectManager& store, QWidget* parent)
    : QListWidget(parent), m_model(model), m_store(store) {
    setStyleSheet(QStringLiteral("background: white;"));
    m_model.reloadFavorites();
    for (const auto& record : m_model.favoriteLayersCellVM) {
        auto* item = new QListWidgetItem(QString::fromStdString(record.name));
        item->setSizeHint({matrixCellWidth, matrixCellHeight});
        item->setData(Qt::UserRole,
                      QString::fromStdString(EffectTypes::imageName(record.typeIndex)));
        addItem(item);
    }
    resize(sizeHint());
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
}

QSize FavoriteEffectSelectionViewController::sizeHint() const {
    return {matrixCellWidth,
            matrixCellHeight * std::min(int(m_model.favoriteCount()), maximumNumberOfCellsVisible)};
}

void FavoriteEffectSelectionViewController::selectRow(int r) {
    if (r < 0 || size_t(r) >= m_model.favoriteLayersCellVM.size()) return;
    close();
    m_model.applyFavorite(size_t(r));
}

void FavoriteEffectSelectionViewController::deleteRow(int r) {
    if (r < 0 || size_t(r) >= m_model.favoriteLayersCellVM.size()) return;
    m_store.deleteFavoriteLayer(size_t(r));
    m_model.favoriteLayersCellVM.erase(m_model.favoriteLayersCellVM.begin() + r);
    delete takeItem(r);
    resize(sizeHint());
}

}  // namespace Plendra
