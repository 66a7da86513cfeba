/*
 * Fills a list with a fixed run of effect types, all drawn with the same picture and colour, and
 * hands the type of a clicked row to the selection model. Row and type are tied only by a constant
 * offset, used both when filling and when choosing.
 */
#include "EffectEditors/Views/MatrixEffectSelectionViewController.h"

#include <algorithm>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/MatrixEffectSelectionCell.h"
#include "Ground/EffectType.h"

namespace Plendra {

MatrixEffectSelectionViewController::MatrixEffectSelectionViewController(
    EffectSelectionViewModel& model, QWidget* parent)
    : QListWidget(parent), m_model(model) {
    setStyleSheet(QStringLiteral("background: white;"));
    // Rows as wide as the list: no frame or sideways bar takes their room.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto& types = EffectTypes::allTypes();
    for (int r = 0; r < numberMatrixEffect; ++r) {
        // Row r stands for type r + 5, so row 0 is type 5 and row 8 is type 13; selectRow must use
        // the same offset.
        auto* item = new QListWidgetItem(QString::fromStdString(EffectTypes::name(types[r + 5])));
        item->setSizeHint({matrixCellWidth, matrixCellHeight});
        item->setBackground(QColor(222, 184, 255));
        addItem(item);
        MatrixEffectSelectionCell::show(*this, *item, "MatrixEffectSelectionCell", "matrix",
                                        {{222 / 255.0, 184 / 255.0, 1, 1}});
    }
    resize(sizeHint());
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
}

QSize MatrixEffectSelectionViewController::sizeHint() const {
    return {matrixCellWidth,
            matrixCellHeight * std::min(numberMatrixEffect, maximumNumberOfCellsVisible)};
}

void MatrixEffectSelectionViewController::selectRow(int r) {
    if (r < 0 || r >= numberMatrixEffect) return;
    // Inside another window, that window is closed as well; when the list is its own window, the
    // test avoids closing it twice.
    if (auto* shown = window(); shown != this) shown->close();
    close();
    m_model.chooseEffect(EffectTypes::allTypes()[size_t(r) + 5]);
}

}  // namespace Plendra
