/*
 * Places two week-day pickers side by side under their labels and passes their choices to one
 * delegate, the left as the first value and the right as the second. The two are independent here:
 * a choice in one neither limits nor moves the other.
 */
#include "Timeline/Views/SelectionDateTwoPickerCell.h"

#include <QGridLayout>

#include "Ground/LocalizedTexts.h"
#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/SelectionDatePickerCellDelegate.h"

namespace Plendra {

SelectionDateTwoPickerCell::SelectionDateTwoPickerCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectionDateTwoPickerCell"));
    setFixedHeight(kHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    firstLabel = new QLabel(QString::fromStdString(localizedText("From")), this);
    secondLabel = new QLabel(QString::fromStdString(localizedText("Until")), this);
    firstPickerView = new CalendarPicker(
        CalendarPicker::weekDayRows,
        [this](CalendarPicker&, int row, int) {
            // The delegate is looked up at the moment of the choice, so it can be set after
            // construction; until then choices are dropped.
            if (delegate) delegate->firstValuePicked(row);
        },
        this);
    secondPickerView = new CalendarPicker(
        CalendarPicker::weekDayRows,
        [this](CalendarPicker&, int row, int) {
            if (delegate) delegate->secondValuePicked(row);
        },
        this);
    layout->addWidget(firstLabel, 0, 0);
    layout->addWidget(secondLabel, 0, 1);
    layout->addWidget(firstPickerView, 1, 0);
    layout->addWidget(secondPickerView, 1, 1);
    firstPickerView->reloadAllComponents();
    secondPickerView->reloadAllComponents();
}

}  // namespace Plendra
