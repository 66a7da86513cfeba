#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

class CalendarPicker;
class SelectionDatePickerCellDelegate;

// Two week-day pickers, the first and the last day of a weekly span, each reporting its
// own row.
class SelectionDateTwoPickerCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 100;

    explicit SelectionDateTwoPickerCell(QWidget* parent = nullptr);

    CalendarPicker* firstPickerView;
    CalendarPicker* secondPickerView;
    QLabel* firstLabel;
    QLabel* secondLabel;
    SelectionDatePickerCellDelegate* delegate = nullptr;
};

}  // namespace Plendra
