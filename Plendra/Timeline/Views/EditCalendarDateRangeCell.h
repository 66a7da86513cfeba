#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;

namespace Plendra {

class CalendarPicker;

class EditCalendarDataRangeCellDelegate {
public:
    virtual ~EditCalendarDataRangeCellDelegate() = default;
    virtual void dateRangeDidChange(int startMonth, std::optional<int> startDay, int endMonth,
                                    std::optional<int> endDay) = 0;
};

// The trigger editor's month span: a switch and a start and an end picker of
// a month, and of a day when the rule is every day.
class EditCalendarDateRangeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 170;
    explicit EditCalendarDateRangeCell(EditCalendarDataRangeCellDelegate& delegate,
                                       QWidget* parent = nullptr);

    QCheckBox* switchView;
    CalendarPicker* startMonthPickerView;
    CalendarPicker* endMonthPickerView;
    int numberOfPickerComponents = 2;
    EditCalendarDataRangeCellDelegate& delegate;

    void setNumberOfPickerComponents(int count);
    void pickerDidSelect(CalendarPicker& picker, int component);
};

}  // namespace Plendra
