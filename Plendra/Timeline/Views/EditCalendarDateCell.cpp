/*
 * Lays the title at the left and the rule's text at the right of one row; the owner fills in
 * dateLabel and listens for clicked.
 */
#include "Timeline/Views/EditCalendarDateCell.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

EditCalendarDateCell::EditCalendarDateCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EditCalendarDateCell"));
    auto* layout = new QHBoxLayout(this);
    titleLabel = new QLabel(QString::fromStdString(localizedText("Date")), this);
    dateLabel = new QLabel(this);
    dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(titleLabel);
    // Stretch 1 hands the spare width to dateLabel.
    layout->addWidget(dateLabel, 1);
    setCursor(Qt::PointingHandCursor);
}

void EditCalendarDateCell::mouseReleaseEvent(QMouseEvent*) { emit clicked(); }

}  // namespace Plendra
