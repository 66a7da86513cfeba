/*
 * Builds the wizard's area and layer cells: a panel inside a thin margin, holding labels laid out
 * in a line. A fill call copies a view model's values into the child widgets and then applies the
 * selected or plain look. Both cells turn a mouse release within their bounds into the tapped
 * signal and leave the selection itself to whoever listens.
 */
#include "Scenes/Views/WizardCells.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Controls/Views/AppPictures.h"
#include "Ground/EffectType.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

// The labels start without a parent; adding them to the panel's layout makes the panel their
// owner. The name takes the stretch, which pushes the count to the right edge.
WizardAreaCell::WizardAreaCell(QWidget* parent)
    : QWidget(parent),
      m_panel(new SceneFillView(this)),
      m_dot(new QLabel),
      m_name(new ElidedLabel),
      m_count(new QLabel) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(m_panel);
    auto* line = new QHBoxLayout(m_panel);
    line->addWidget(m_dot);
    line->addWidget(m_name, 1);
    line->addWidget(m_count);
    setFixedHeight(50);
}

// Copies what it shows, so the cell does not follow later changes to the view model: fill must run
// again for a new name, colour or count.
void WizardAreaCell::fill(const WizardAreaCellVM& area, bool selected) {
    m_dotColour = toQColor(area.areaColor);
    m_dot->setPixmap(dotPixmap(m_dotColour, 20));
    m_name->setText(qs(area.areaName));
    m_count->setText(counted(area.numberLayerSelected));
    setAreaSelected(selected);
}

// Changes the look alone and can be called without refilling. When selected, the cell paints its
// own background white, so the 2-point margin frames the dark panel.
void WizardAreaCell::setAreaSelected(bool selected) {
    if (selected) {
        setAutoFillBackground(true);
        QPalette own = palette();
        own.setColor(QPalette::Window, Qt::white);
        setPalette(own);
        SceneFillView::paintLook(m_panel, darkGrey(), Qt::white, {m_name, m_count});
    } else {
        SceneFillView::paintLook(m_panel, Qt::white, darkGrey(), {m_name, m_count});
    }
}

QColor WizardAreaCell::nameColour() const { return m_name->palette().color(QPalette::WindowText); }
QColor WizardAreaCell::panelColour() const { return m_panel->fill(); }

// The widget that took the press also gets the release, even outside its bounds. Dragging off
// therefore cancels the tap: in this 50-high cell a release at y = 60 emits nothing.
void WizardAreaCell::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit tapped();
}

WizardLayerCell::WizardLayerCell(QWidget* parent)
    : QWidget(parent),
      m_panel(new SceneFillView(this)),
      m_icon(new QLabel),
      m_name(new ElidedLabel),
      m_gradient(new SceneGradientView) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(m_panel);
    auto* line = new QHBoxLayout(m_panel);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(m_icon);
    auto* column = new QVBoxLayout;
    column->addWidget(m_name);
    m_gradient->setFixedHeight(8);
    column->addWidget(m_gradient);
    line->addLayout(column, 1);
    setFixedHeight(50);
}

// The image name and the picked flag are stored before the look is updated, because
// updateSelectionLook reads both.
void WizardLayerCell::fill(const WizardLayerCellVM& layer, bool picked) {
    m_name->setText(qs(layer.name));
    m_image = EffectTypes::imageName(layer.typeIndex);
    m_icon->setText(qs(m_image));
    m_gradient->setGradientColors(layer.colors);
    isLayerSelected = picked;
    updateSelectionLook();
}

// Works from the stored flag and image name, so it can be repeated at will. Code that sets
// isLayerSelected directly has to call this for the change to show.
void WizardLayerCell::updateSelectionLook() {
    if (isLayerSelected)
        SceneFillView::paintLook(m_panel, darkGrey(), Qt::white, {m_name, m_icon});
    else
        SceneFillView::paintLook(m_panel, Qt::white, darkGrey(), {m_name, m_icon});
    AppPictures::show(m_icon, m_image);
}

QColor WizardLayerCell::nameColour() const { return m_name->palette().color(QPalette::WindowText); }
QColor WizardLayerCell::panelColour() const { return m_panel->fill(); }

// As in the area cell, a release outside the tile counts as a cancelled tap.
void WizardLayerCell::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace Plendra
