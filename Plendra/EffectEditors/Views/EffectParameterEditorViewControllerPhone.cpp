#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"

#include "EffectEditors/Views/EffectParameterCell.h"

namespace Plendra {

EffectParameterEditorViewControllerPhone::EffectParameterEditorViewControllerPhone(
    EffectEngine& engine, EffectParameterEditorViewModel& model, QWidget* parent)
    : EffectParameterEditorViewController(engine, model, parent, true) {
    parameterTableView = new QWidget(this);
    parameterTableView->setObjectName(QStringLiteral("parameterTableView"));
    parameterCollectionView = parameterTableView;
    curvePopoverAnchor = curvePopOver;
    reloadData();
}

void EffectParameterEditorViewControllerPhone::reloadData() {
    fillCells(true);
    const int n = int(m_cells.size());
    // The table sits on the bottom edge, one row height per parameter.
    const int h = int(rowHeight) * n;
    parameterTableView->setGeometry(parameterTableView->x(), height() - h, width(), h);
    for (int p = 0; p < n; ++p) {
        m_cells[size_t(p)]->setGeometry(0, p * h / n, width(), h / n);
        m_cells[size_t(p)]->show();
    }
}

void EffectParameterEditorViewControllerPhone::didSelectItem(size_t position) {
    auto* cell = cellAt(position);
    if (!cell || cell->style != ParameterStyle::choice) return;
    const QPointF centre = QRectF(cell->geometry()).center();
    curvePopoverAnchor->setGeometry(int(centre.x()), int(parameterTableView->y() + centre.y()), 1,
                                    1);
    openCurveSelection(curvePopoverAnchor);
}

void EffectParameterEditorViewControllerPhone::directionIsChanged(int segment) {
    m_model.updateParameter(2, segment);
}

}  // namespace Plendra
