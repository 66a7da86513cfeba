/*
 * Wraps one CalendarPicker whose rows and reports depend on typeCell. The picker gets its rows
 * from the first callback and announces a choice through the second, which leads to picked and on
 * to the delegate. Both callbacks read typeCell when they run, so an owner may change it after
 * construction and then call reloadAllComponents.
 */
#include "Timeline/Views/SelectionDatePickerCell.h"

#include <QHBoxLayout>

#include "Timeline/Views/CalendarPicker.h"
#include "Timeline/Views/SelectionDatePickerCellDelegate.h"

namespace Plendra {

SelectionDatePickerCell::SelectionDatePickerCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectionDatePickerCell"));
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pickerView = new CalendarPicker(
        [this](int component, const CalendarPicker& picker) {
            return typeCell == TriggerDayType::SPECIFIC_DATE
                       ? CalendarPicker::monthAndDayRows(component, picker)
                       : CalendarPicker::weekDayRows(component, picker);
        },
        [this](CalendarPicker&, int row, int component) { picked(row, component); }, this);
    layout->addWidget(pickerView);
    reloadAllComponents();
}

void SelectionDatePickerCell::reloadAllComponents() {
    // The count is set before the reload so that the reload works with the new components.
    pickerView->setNumberOfComponents(numberOfComponents);
    pickerView->reloadAllComponents();
}

void SelectionDatePickerCell::picked(int row, int component) {
    switch (typeCell) {
        case TriggerDayType::SPECIFIC_DATE:
            // The days follow the month before both are reported.
            pickerView->reloadComponent(1);
            if (!delegate) return;
            // Both values are read back from the picker, not taken from `row`, so they match its
            // state after the day list was rebuilt.
            delegate->firstValuePicked(pickerView->selectedRow(0));
            delegate->secondValuePicked(pickerView->selectedRow(1));
            return;
        case TriggerDayType::EVERY_WEEK:
            if (delegate && component == 0) delegate->firstValuePicked(row);
            return;
        default:
            return;
    }
}

}  // namespace Plendra
