#include "EffectEditors/Views/EffectSpeedTimeEditorViewControllerPhone.h"

#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
#include "EffectEditors/Views/EffectSpeedCell.h"
#include "EffectEditors/Views/EffectTimeTableViewCell.h"

namespace Plendra {

EffectSpeedTimeEditorViewControllerPhone::EffectSpeedTimeEditorViewControllerPhone(
    EffectEngine& engine, EffectSpeedTimeViewModel& model, QWidget* parent)
    : EffectSpeedTimeEditorViewController(engine, model, parent, true) {
    speedTimeTableView = new QWidget(this);
    speedTimeTableView->setObjectName(QStringLiteral("speedTimeTableView"));
    collectionView = speedTimeTableView;
    m_popoverCorner = PopoverWidget::Corner::BottomMiddle;
    reloadCollectionView();
}

void EffectSpeedTimeEditorViewControllerPhone::reloadCollectionView() {
    const auto& properties = m_model.currentProperties;
    const int n = int(properties.size());
    // The table sits on the bottom edge, one row height per row.
    const int h = int(rowHeight) * n;
    speedTimeTableView->setGeometry(speedTimeTableView->x(), height() - h, width(), h);
    // Section s shows the rows in reverse order: the speed first.
    std::vector<EffectParameterName> rows(properties.rbegin(), properties.rend());
    const bool rebuild = rowsChanged(rows);
    for (int s = 0; s < n; ++s) {
        const QRect frame(0, s * int(rowHeight), width(), int(rowHeight));
        const auto name = rows[size_t(s)];
        QWidget* shown = rebuild ? nullptr : m_cells[size_t(s)].data();
        if (name == EffectParameterName::Time) {
            auto* cell = shown ? static_cast<EffectTimeTableViewCell*>(shown)
                               : new EffectTimeTableViewCell(m_model, speedTimeTableView);
            cell->index = s;
            if (size_t(s) < m_model.timePropertyValues.size())
                cell->fields->show(m_model.timePropertyValues[size_t(s)]);
            shown = cell;
        } else if (name == EffectParameterName::Speed) {
            auto* cell = static_cast<EffectSpeedCell*>(shown);
            if (!cell) {
                cell = new EffectSpeedCell(true, speedTimeTableView);
                cell->speedSlider->delegate = this;
            }
            // Shown at the speed of the layer opened, as on the tablet: a row kept from the
            // layer opened before would show that layer's.
            cell->speedSlider->setValue(double(layerSpeedPercent()));
            shown = cell;
        } else if (!shown) {
            shown = new QWidget(speedTimeTableView);
        }
        if (rebuild) m_cells.emplace_back(shown);
        shown->setGeometry(frame);
        shown->show();
    }
}

void EffectSpeedTimeEditorViewControllerPhone::updateContainerView() {
    const auto n = m_model.currentProperties.size();
    m_model.cellWidth = n ? double(width()) / double(n) : 0;
}

void EffectSpeedTimeEditorViewControllerPhone::placeSliderAnchor() {
    // Over the tapped field, on the top edge of its row: the popover opens just above it.
    const QPoint centre(int(m_model.tappedViewCentre.x), 0);
    QWidget* row = m_model.cellIndexTapped >= 0 ? cellAt(size_t(m_model.cellIndexTapped)) : nullptr;
    const QPoint at = row ? row->mapTo(this, centre) : centre;
    sliderAnchor->setGeometry(at.x(), at.y(), 1, 1);
}

void EffectSpeedTimeEditorViewControllerPhone::showSlider() {
    placeSliderAnchor();
    if (!editParameterPopoverController) {
        performEditEffectTimeSegue();
        return;
    }
    // Open already: it follows the anchor to the newly tapped field.
    if (PopoverWidget* open = popoverOf(editParameterPopoverController))
        open->showAt(sliderAnchor, QPoint(), m_popoverCorner);
}

}  // namespace Plendra
