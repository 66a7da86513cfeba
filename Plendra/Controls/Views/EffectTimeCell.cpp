/*
 * Builds a time row and turns a tap on one of its fields into a report to the row's owner. The
 * fields widget calls back with the pressed button, which is resolved to a time property and a
 * point within the cell. The row index is read at the moment of the tap, so the owner must keep it
 * current.
 */
#include "Controls/Views/EffectTimeCell.h"

#include <QVBoxLayout>

#include "Controls/Views/EffectTimeCellDelegate.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/TessaroLabel.h"

namespace Plendra {

EffectTimeCell::EffectTimeCell(EffectTimeCellDelegate& cellDelegate, QWidget* parent)
    : QWidget(parent),
      EffectTimeFieldOutlets(
          new EffectTimeFields([this](QObject* sender) { showSliderWithSender(sender); })),
      delegate(cellDelegate) {
    setObjectName(QLatin1String(reuseIdentifier));
    // The root view fills the cell and follows its size.
    view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    titleLabel = new TessaroLabel(view);
    // Plain text on the cell: a rounded mask would cut its first letter.
    titleLabel->setCornerRadius(0);
    layout->addWidget(titleLabel);
    layout->addWidget(fields, 1);
    divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgb(226, 226, 226);"));
}

// The cell itself has no layout, so both children are placed here. The divider sits on the right
// edge, 8 short at each end: a cell 60 high gives it 44, and one of 16 or less gives it none.
void EffectTimeCell::resizeEvent(QResizeEvent*) {
    view->setGeometry(rect());
    divider->setGeometry(width() - 1, 8, 1, std::max(0, height() - 16));
}

void EffectTimeCell::showSliderWithSender(QObject* sender) {
    const TimeProperty property = fields->propertyOf(sender).value_or(TimeProperty::HOURS);
    const QPointF centre = EffectTimeFields::centreIn(sender, this);
    delegate.timeFieldTapped(index, property, centre.x(), centre.y());
}

}  // namespace Plendra
