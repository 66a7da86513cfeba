/*
 * Lays the parameters out as full-width rows by overriding how cells are made, filled, placed and
 * tapped, while the base class keeps the list of cells and looks up their positions. Percentages
 * are edited with the slider in the row, so a tap matters only on choice rows, which open the
 * curve list. Changes of sliders, switches and segments come in through the phone delegates and
 * reach the model by way of cellChanged.
 */
#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"

#include <QCheckBox>
#include <QLabel>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectEditDirectionCellPhone.h"
#include "EffectEditors/Views/EffectListCellPhone.h"
#include "EffectEditors/Views/EffectParameterCellPhone.h"
#include "EffectEditors/Views/EffectSwitchCellPhone.h"

namespace Plendra {

EffectParameterEditorViewControllerPhone::EffectParameterEditorViewControllerPhone(
    EffectEngine& engine, EffectParameterEditorViewModel& model, QWidget* parent)
    : EffectParameterEditorViewController(engine, model, parent, true) {
    parameterTableView = new QWidget(this);
    parameterTableView->setObjectName(QStringLiteral("parameterTableView"));
    // The base class parents new cells to parameterCollectionView, so it must point at the table
    // before reloadData runs. The first load happens here because the overrides are not yet in
    // effect while the base constructor runs.
    parameterCollectionView = parameterTableView;
    curvePopoverAnchor = curvePopOver;
    reloadData();
}

EffectParameterPageCell* EffectParameterEditorViewControllerPhone::makeCell(ParameterStyle style) {
    switch (style) {
        case ParameterStyle::percent:
            return new EffectParameterCellPhone;
        case ParameterStyle::choice:
            return new EffectListCellPhone;
        case ParameterStyle::toggle:
            return new EffectSwitchCellPhone;
        case ParameterStyle::segments:
            break;
    }
    return new EffectEditDirectionCellPhone;
}

// As in the base class, the cell's type decides the branch. The types must match those from
// makeCell above, or the row stays empty.
void EffectParameterEditorViewControllerPhone::fillCell(EffectParameterPageCell& cell, size_t p,
                                                        const QString& name, int64_t value) {
    if (auto* percent = dynamic_cast<EffectParameterCellPhone*>(&cell)) {
        percent->parameterName->setText(name);
        percent->parameterValue->setText(QString::fromStdString(m_model.shownText(p)));
        percent->sliderView->setValue(double(value));
        percent->sliderView->delegate = percent;
        percent->delegate = this;
    } else if (auto* list = dynamic_cast<EffectListCellPhone*>(&cell)) {
        list->parametreName->setText(name);
        list->parameterValue->setText(QString::fromStdString(m_model.shownText(p)));
    } else if (auto* toggle = dynamic_cast<EffectSwitchCellPhone*>(&cell)) {
        // Only 1 counts as on, as on the tablet.
        toggle->switchControl->setChecked(false);
        if (value == 1) toggle->switchControl->setChecked(true);
        toggle->parameterName->setText(name);
        toggle->delegate = this;
    } else if (auto* direction = dynamic_cast<EffectEditDirectionCellPhone*>(&cell)) {
        // The row keeps its label as laid out.
        direction->directionSegmentedControl->setSelectedSegmentIndex(int(value));
        direction->delegate = this;
    }
}

void EffectParameterEditorViewControllerPhone::reloadData() {
    fillCells();
    const int n = int(m_cells.size());
    // The table sits on the bottom edge, one row height per parameter.
    const int h = int(rowHeight) * n;
    // The top edge is the page height less the table height: three rows of 50 in a page of 400
    // start at 250.
    parameterTableView->setGeometry(parameterTableView->x(), height() - h, width(), h);
    for (int p = 0; p < n; ++p) {
        // h is a whole multiple of n, so the divisions leave no remainder: with three rows of 50
        // the tops are 0, 50 and 100. With no parameters the loop, and with it the division, is
        // skipped.
        m_cells[size_t(p)]->setGeometry(0, p * h / n, width(), h / n);
        m_cells[size_t(p)]->show();
    }
}

// selectedParameterIndex is left alone here: curveSelected writes to position 0 without reading
// it.
void EffectParameterEditorViewControllerPhone::didSelectItem(size_t position) {
    auto* cell = cellAt(position);
    if (!cell || cell->style != ParameterStyle::choice) return;
    // The list points at the middle of the row, not at its top edge as on the tablet. The table's
    // y is added because the anchor is a child of the page.
    const QPointF centre = QRectF(cell->geometry()).center();
    curvePopoverAnchor->setGeometry(int(centre.x()), int(parameterTableView->y() + centre.y()), 1,
                                    1);
    openCurveSelection(curvePopoverAnchor);
}

void EffectParameterEditorViewControllerPhone::directionIsChanged(int segment) {
    m_model.updateParameter(2, segment);
}

void EffectParameterEditorViewControllerPhone::switchCellChanged(EffectSwitchCellPhone* cell,
                                                                 int value) {
    cellChanged(cell, value);
}

void EffectParameterEditorViewControllerPhone::directionCellChanged(
    EffectEditDirectionCellPhone* cell, int segment) {
    cellChanged(cell, segment);
}

// Runs for each slider movement. If the model answers with a reload, fillCells keeps this row as
// long as names and styles are unchanged, so the drag goes on with the same slider.
void EffectParameterEditorViewControllerPhone::parameterCellChanged(EffectParameterCellPhone* cell,
                                                                    int value) {
    cellChanged(cell, value);
}

}  // namespace Plendra
