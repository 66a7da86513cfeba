/*
 * Shows speed and time parameters as cells side by side, one for each entry of the model's
 * currentProperties, and reuses the cells while that list stays the same. A tap on a time field
 * stores its cell, property and centre in the model, moves a tiny anchor widget there and opens a
 * popover on it. The popover's percentage returns through popoverValueChanged, which scales it to
 * the property's maximum, while the speed slider reports straight to the model. The cell width
 * kept in the model has to be refreshed after each layout, because the anchor's position is
 * computed from it.
 */
#include "EffectEditors/Views/EffectSpeedTimeEditorViewController.h"

#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
#include "EffectEditors/Views/EffectSpeedCell.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

EffectSpeedTimeEditorViewController::EffectSpeedTimeEditorViewController(
    EffectEngine& engine, EffectSpeedTimeViewModel& model, QWidget* parent)
    : EffectSpeedTimeEditorViewController(engine, model, parent, false) {
    collectionView = new QWidget(this);
    collectionView->setObjectName(QStringLiteral("collectionView"));
    collectionView->setGeometry(0, 0, width(), int(itemHeight));
    reloadCollectionView();
}

// The unnamed bool only selects this overload. No collectionView is made here, so the delegating
// constructor has to supply one before the layout functions run.
EffectSpeedTimeEditorViewController::EffectSpeedTimeEditorViewController(
    EffectEngine& engine, EffectSpeedTimeViewModel& model, QWidget* parent, bool)
    : QWidget(parent), m_engine(engine), m_model(model), m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("EffectSpeedTimeEditor"));
    sliderAnchor = new QWidget(this);
    sliderAnchor->setObjectName(QStringLiteral("sliderAnchor"));
    sliderAnchor->setGeometry(0, 0, 1, 1);
}

EffectSpeedTimeEditorViewController::~EffectSpeedTimeEditorViewController() {
    // An open popover was handed this object, so it has to go before the object does.
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
}

void EffectSpeedTimeEditorViewController::showEvent(QShowEvent*) { updateContainerView(); }

void EffectSpeedTimeEditorViewController::resizeEvent(QResizeEvent*) {
    // The platform's layout pass: rows follow the page's new size.
    reloadCollectionView();
    // Comes after the rows, since it divides the collection's new width, and before
    // followTappedField, which multiplies by the result.
    updateContainerView();
    // The open popover points at its field where the new size has put it.
    if (editParameterPopoverController) followTappedField();
}

void EffectSpeedTimeEditorViewController::followTappedField() {
    const int64_t index = m_model.cellIndexTapped;
    QWidget* cell = index >= 0 ? cellAt(size_t(index)) : nullptr;
    auto* row = dynamic_cast<EffectTimeFieldOutlets*>(cell);
    // With no tapped cell, or one that has no time fields, the anchor stays where it was.
    if (!row) return;
    const QPointF centre =
        EffectTimeFields::centreIn(row->fields->buttons[size_t(m_model.timeProperty)], cell);
    m_model.cellOffset = double(index) * m_model.cellWidth;
    m_model.tappedViewCentre = {centre.x(), centre.y()};
    placeSliderAnchor();
}

QWidget* EffectSpeedTimeEditorViewController::cellAt(size_t section) const {
    return section < m_cells.size() ? m_cells[section].data() : nullptr;
}

int64_t EffectSpeedTimeEditorViewController::layerSpeedPercent() const {
    const auto* layer = m_engine.projectManager.currentLayer;
    return layer ? layer->speedPercent() : 20;
}

// On true, m_cells is empty and the caller must append exactly one cell per row in order, because
// later passes cast cells by position. Old cells are hidden at once, as deleteLater acts only when
// the event loop runs again.
bool EffectSpeedTimeEditorViewController::rowsChanged(
    const std::vector<EffectParameterName>& rows) {
    if (rows == m_rowNames && m_cells.size() == rows.size()) return false;
    for (auto& cell : m_cells)
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
    m_cells.clear();
    m_rowNames = rows;
    return true;
}

void EffectSpeedTimeEditorViewController::reloadCollectionView() {
    const auto& rows = m_model.currentProperties;
    const int n = int(rows.size());
    // One row is half the page wide; the collection stays centred.
    const int w = n == 1 ? width() / 2 : width();
    collectionView->setGeometry(width() / 2 - w / 2, collectionView->y(), w,
                                std::max(collectionView->height(), int(itemHeight)));
    const bool rebuild = rowsChanged(rows);
    const double cellW = n > 0 ? double(collectionView->width()) / n : 0;
    for (int s = 0; s < n; ++s) {
        const bool last = s == n - 1;
        // Start and width are rounded separately, so errors do not add up: three cells in 400
        // start at 0, 133 and 267.
        const QRect frame(int(std::lround(s * cellW)), 0, int(std::lround(cellW)), int(itemHeight));
        if (rows[size_t(s)] == EffectParameterName::Time) {
            auto* cell = rebuild ? new EffectTimeCell(*this, collectionView)
                                 : static_cast<EffectTimeCell*>(m_cells[size_t(s)].data());
            if (rebuild) m_cells.emplace_back(cell);
            cell->index = s;
            // There may be fewer values than rows; a cell without one keeps the fields as they
            // are.
            if (size_t(s) < m_model.timePropertyValues.size())
                cell->fields->show(m_model.timePropertyValues[size_t(s)]);
            cell->divider->setVisible(!last);
            cell->setGeometry(frame);
            cell->show();
        } else if (rows[size_t(s)] == EffectParameterName::Speed) {
            auto* cell = rebuild ? new EffectSpeedCell(false, collectionView)
                                 : static_cast<EffectSpeedCell*>(m_cells[size_t(s)].data());
            if (rebuild) {
                m_cells.emplace_back(cell);
                cell->speedSlider->delegate = this;
            }
            cell->divider->setVisible(!last);
            cell->speedSlider->setValue(double(layerSpeedPercent()));
            cell->setGeometry(frame);
            cell->show();
        } else {
            // Any other parameter gets a blank cell, which keeps the positions in m_cells equal to
            // those of the rows.
            auto* cell = rebuild ? new QWidget(collectionView) : m_cells[size_t(s)].data();
            if (rebuild) m_cells.emplace_back(cell);
            cell->setGeometry(frame);
            cell->show();
        }
    }
}

void EffectSpeedTimeEditorViewController::updateContainerView() {
    const auto n = m_model.currentProperties.size();
    m_model.cellWidth = n ? double(collectionView->width()) / double(n) : 0;
}

// The point is relative to the tapped cell. All four model fields must be set before showSlider,
// which reads them for the anchor and the starting value.
void EffectSpeedTimeEditorViewController::timeFieldTapped(int64_t index, TimeProperty property,
                                                          double x, double y) {
    m_model.cellIndexTapped = index;
    m_model.cellOffset = double(index) * m_model.cellWidth;
    m_model.tappedViewCentre = {x, y};
    m_model.timeProperty = property;
    showSlider();
}

void EffectSpeedTimeEditorViewController::showSlider() {
    placeSliderAnchor();
    performEditEffectTimeSegue();
}

void EffectSpeedTimeEditorViewController::placeSliderAnchor() {
    // Adds up to page coordinates: a collection at x 0, cell offset 200 and centre 50 put the
    // anchor at 250.
    sliderAnchor->setGeometry(
        int(collectionView->x() + m_model.tappedViewCentre.x + m_model.cellOffset),
        int(m_model.tappedViewCentre.y), 1, 1);
}

EditParameterEffectPopoverViewController*
EffectSpeedTimeEditorViewController::performEditEffectTimeSegue() {
    // The old popover goes before the new one is stored, since popoverShouldDismiss clears that
    // same pointer.
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
    QPointer<EffectSpeedTimeEditorViewController> self(this);
    auto* popover = new EditParameterEffectPopoverViewController(nullptr, nullptr, this);
    prepareEditEffectTimeSegue(*popover);
    popover->load();
    presentPopover(
        popover, sliderAnchor, {0, 0},
        [self] { return self ? self->popoverShouldDismiss() : true; }, m_popoverCorner);
    return popover;
}

void EffectSpeedTimeEditorViewController::prepareEditEffectTimeSegue(
    EditParameterEffectPopoverViewController& destination) {
    editParameterPopoverController = &destination;
    const int64_t v = m_model.currentTimeFieldValue();
    const int64_t m = timePropertyMaximum(m_model.timeProperty);
    // Converts to a percentage in whole numbers: 5 of a maximum of 20 gives 25, and 1 of 300 gives
    // 0. Zero and negative values show as 0.
    destination.value = v > 0 ? int(v * 100 / m) : 0;
}

void EffectSpeedTimeEditorViewController::popoverValueChanged(int value) {
    // The effect's Duration parameter takes the layer's speed percentage; the popover's value goes
    // to the model below.
    if (auto& effect = m_engine.manager().currentEffect)
        effect->setParameter(EffectParameterName::Duration, int(layerSpeedPercent()));
    const double m = double(timePropertyMaximum(m_model.timeProperty));
    // The reverse conversion drops the fraction: 25 percent of 30 is 7.5 and becomes 7. The value
    // is stored first because the call after it passes none.
    m_model.timePropertyValue = int64_t(std::trunc(value * (m / 100)));
    m_model.timePropertyValueChanged();
}

void EffectSpeedTimeEditorViewController::sliderViewDidChangeValue(TessaroSliderView* slider) {
    m_model.speedChanged(int64_t(std::trunc(slider->value())));
}

bool EffectSpeedTimeEditorViewController::popoverShouldDismiss() {
    // Forgetting the popover here keeps later resizes and the destructor from acting on a closed
    // one.
    editParameterPopoverController = nullptr;
    return true;
}

}  // namespace Plendra
