#pragma once

#include <QWidget>

#include "Ground/TriggerDayType.h"

namespace Plendra {

class CalendarPicker;
class SelectionDatePickerCellDelegate;

// The pickers of a specific date (month and day) or of one week day. A specific date
// reports both rows once either changes, the day list following the month first; a week
// day reports the chosen row; any other rule reports nothing.
class SelectionDatePickerCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 100;

    explicit SelectionDatePickerCell(QWidget* parent = nullptr);

    CalendarPicker* pickerView;
    int numberOfComponents = 2;
    TriggerDayType typeCell = TriggerDayType::SPECIFIC_DATE;
    SelectionDatePickerCellDelegate* delegate = nullptr;

    // Takes the component count and rule set above.
    void reloadAllComponents();

private:
    void picked(int row, int component);
};

}  // namespace Plendra
