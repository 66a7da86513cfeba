#pragma once

#include <QListWidget>

namespace Plendra {

class EffectSelectionViewModel;

// The tablet's list of matrix effects: the nine types from "Sweep" on, without
// the plain matrix; a chosen row closes the list, then makes the effect.
class MatrixEffectSelectionViewController : public QListWidget {
public:
    static constexpr int matrixCellHeight = 44, matrixCellWidth = 180,
                         maximumNumberOfCellsVisible = 15, numberMatrixEffect = 9;

    explicit MatrixEffectSelectionViewController(EffectSelectionViewModel& model,
                                                 QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void selectRow(int row);

private:
    EffectSelectionViewModel& m_model;
};

}  // namespace Plendra
