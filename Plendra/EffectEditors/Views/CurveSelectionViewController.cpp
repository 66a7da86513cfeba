/*
 * Lists the choice texts of the current effect and turns a clicked row into a parameter value. The
 * row number itself is what gets stored, so the rows must stay in the order in which the view
 * model gives them.
 */
#include "EffectEditors/Views/CurveSelectionViewController.h"

#include <algorithm>

#include "Controls/Views/PopoverPresentation.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"

namespace Plendra {

CurveSelectionViewController::CurveSelectionViewController(EffectEngine& engine, QWidget* parent)
    : QListWidget(parent), m_engine(engine) {
    setStyleSheet(QStringLiteral("background: white;"));
    EffectParameterEditorViewModel texts(engine);
    // Kept from when the rows were made, since it decides whether a row number is written as a
    // pattern or as a curve.
    m_basic = texts.currentIsBasic();
    for (const auto& t : texts.choiceTexts()) {
        auto* item = new QListWidgetItem(QString::fromStdString(t));
        item->setSizeHint({curveCellWidth, curveCellHeight});
        addItem(item);
    }
    resize(sizeHint());
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(row(item)); });
}

QSize CurveSelectionViewController::sizeHint() const {
    // Three choices give a height of 132; twenty stop at 15 × 44 = 660 and the rest are scrolled
    // to.
    return {curveCellWidth, curveCellHeight * std::min(count(), maximumNumberOfCellsVisible)};
}

void CurveSelectionViewController::selectRow(int r) {
    if (r < 0 || r >= count()) return;
    dismissPopover(this);
    if (auto& effect = m_engine.manager().currentEffect)
        effect->setParameter(m_basic ? EffectParameterName::Pattern : EffectParameterName::Curve,
                             r);
    if (auto* delegate = m_delegate.get()) delegate->curveSelected(r);
}

void CurveSelectionViewController::setCurveSelectionDelegate(CurveSelectionDelegate* delegate) {
    m_delegate = delegate;
}

}  // namespace Plendra
