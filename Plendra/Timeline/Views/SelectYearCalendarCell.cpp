/*
 * Builds the widget for one list row: a single dark label inset 16 pixels on either side, created
 * without text so that the list fills in the year.
 */
#include "Timeline/Views/SelectYearCalendarCell.h"

#include <QHBoxLayout>

namespace Plendra {

SelectYearCalendarCell::SelectYearCalendarCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("YearCalendarSelectionCell"));
    // Clicks reach the list, which chooses the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    yearLabel = new QLabel(this);
    yearLabel->setObjectName(QStringLiteral("yearLabel"));
    yearLabel->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51)"));
    layout->addWidget(yearLabel);
}

}  // namespace Plendra
