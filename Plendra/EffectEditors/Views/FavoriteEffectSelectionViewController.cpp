#include "EffectEditors/Views/FavoriteEffectSelectionViewController.h"

#include <QAction>
#include <QItemSelectionModel>
#include <algorithm>

#include "Controls/Views/PopoverPresentation.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/MatrixEffectSelectionCell.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Store/ProjectManager.h"

namespace Plendra {

FavoriteEffectSelectionViewController::FavoriteEffectSelectionViewController(
    EffectSelectionViewModel& model, ProjectManager& store, QWidget* parent)
    : QListWidget(parent), m_model(model), m_store(store) {
    setStyleSheet(QStringLiteral("background: white;"));
    // Rows as wide as the list: no frame or sideways bar takes their room.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model.reloadFavorites();
    for (const auto& record : m_model.favoriteLayersCellVM) {
        auto* item = new QListWidgetItem(QString::fromStdString(record.name));
        item->setSizeHint({matrixCellWidth, matrixCellHeight});
        item->setData(Qt::UserRole,
                      QString::fromStdString(EffectTypes::imageName(record.typeIndex)));
        addItem(item);
        MatrixEffectSelectionCell::show(*this, *item, "FavoriteEffectSelectionCell",
                                        EffectTypes::imageName(record.typeIndex), record.colors);
    }
    resize(sizeHint());
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
    // The swipe to delete: a row's context menu, or the Delete key on the current row.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* remove = new QAction(QStringLiteral("Delete"), this);
    remove->setShortcut(QKeySequence::Delete);
    // One row a press, as one swipe takes one: a key held down deletes no more.
    remove->setAutoRepeat(false);
    remove->setShortcutContext(Qt::WidgetShortcut);
    // Only a row the designer chose: the list makes its first row current as it takes the
    // focus, unselected.
    connect(remove, &QAction::triggered, this, [this] {
        if (selectionModel()->isSelected(currentIndex())) deleteRow(currentRow());
    });
    addAction(remove);
}

QSize FavoriteEffectSelectionViewController::sizeHint() const {
    return {matrixCellWidth,
            matrixCellHeight * std::min(int(m_model.favoriteCount()), maximumNumberOfCellsVisible)};
}

void FavoriteEffectSelectionViewController::selectRow(int r) {
    if (r < 0 || size_t(r) >= m_model.favoriteLayersCellVM.size()) return;
    dismissPopover(this);
    m_model.applyFavorite(size_t(r));
}

void FavoriteEffectSelectionViewController::deleteRow(int r) {
    if (r < 0 || size_t(r) >= m_model.favoriteLayersCellVM.size()) return;
    m_store.deleteFavoriteLayer(size_t(r));
    m_model.favoriteLayersCellVM.erase(m_model.favoriteLayersCellVM.begin() + r);
    delete takeItem(r);
    resize(sizeHint());
    if (auto* popover = popoverOf(this)) popover->adjustSize();
}

}  // namespace Plendra
