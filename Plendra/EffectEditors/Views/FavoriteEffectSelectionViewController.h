#pragma once

#include <QListWidget>

namespace Plendra {

class EffectSelectionViewModel;
class ProjectManager;

// The tablet's favourite list: one row per favourite in the store's order; a
// chosen row closes the list and applies it, a deleted one goes from the store,
// the records and the list together, and the list shrinks to what is left.
class FavoriteEffectSelectionViewController : public QListWidget {
public:
    static constexpr int matrixCellHeight = 44, matrixCellWidth = 180,
                         maximumNumberOfCellsVisible = 15;

    FavoriteEffectSelectionViewController(EffectSelectionViewModel& model, ProjectManager& store,
                                          QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void selectRow(int row);
    void deleteRow(int row);

private:
    EffectSelectionViewModel& m_model;
    ProjectManager& m_store;
};

}  // namespace Plendra
