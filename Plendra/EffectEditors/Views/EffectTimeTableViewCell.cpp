/*
 * Lays out the time fields across the row and turns a tap on one of them into shared model state,
 * then has the model's current listener show its slider.
 */
#include "EffectEditors/Views/EffectTimeTableViewCell.h"

#include <QHBoxLayout>

#include "Controls/Views/EffectTimeFields.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"

namespace Plendra {

EffectTimeTableViewCell::EffectTimeTableViewCell(EffectSpeedTimeViewModel& model, QWidget* parent)
    : QWidget(parent),
      EffectTimeFieldOutlets(
          new EffectTimeFields([this](QObject* sender) { showSliderWithSender(sender); })),
      m_model(model) {
    setObjectName(QLatin1String(reuseIdentifier));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(fields);
}

void EffectTimeTableViewCell::showSliderWithSender(QObject* sender) {
    // The tap is stored before showSlider because the phone page reads the row index and centre
    // back to place its anchor. With cellWidth 180, row 1 gets offset 180.
    m_model.cellIndexTapped = index;
    m_model.cellOffset = double(index) * m_model.cellWidth;
    const QPointF centre = EffectTimeFields::centreIn(sender, this);
    m_model.tappedViewCentre = {centre.x(), centre.y()};
    const auto property = fields->propertyOf(sender);
    if (!property) return;
    m_model.timeProperty = *property;
    if (auto* page = m_model.listener()) page->showSlider();
}

}  // namespace Plendra
