#pragma once

#include <QWidget>
#include <array>

#include "Store/TessaroCalendarTrigger.h"
#include "Timeline/Views/SelectionDatePickerCellDelegate.h"

namespace Plendra {

class CalendarPicker;
class EditCalendarTriggerViewModel;
class SelectionDateHeaderCell;
class SelectionDatePickerCell;
class SelectionDateTwoPickerCell;

// Chooses the edited trigger's day rule, one section a rule: its header, and
// under the chosen rule's header its pickers (none for every day). Every
// change is stored at once and the editor underneath reloads through the model.
class SelectionDateCalendarTableViewController : public QWidget,
                                                 public SelectionDatePickerCellDelegate {
    Q_OBJECT
public:
    explicit SelectionDateCalendarTableViewController(EditCalendarTriggerViewModel& model,
                                                      QWidget* parent = nullptr);

    // Row 0 of each section, in the rules' order.
    std::array<SelectionDateHeaderCell*, 4> headers{};
    SelectionDatePickerCell* specificDateCell;  // month and day
    SelectionDatePickerCell* everyWeekCell;     // one week day
    SelectionDateTwoPickerCell* twoPickerCell;  // between two week days
    // The cells' pickers.
    CalendarPicker* specificDatePicker;
    CalendarPicker* everyWeekPicker;
    CalendarPicker* firstPickerView;
    CalendarPicker* secondPickerView;

    // Rows of a section: the header, and the pickers under the chosen rule.
    int numberOfRows(int section) const;
    void selectHeader(int section);
    void firstValuePicked(int row) override;
    void secondValuePicked(int row) override;
    void reloadData();

private:
    const TessaroCalendarTrigger& shown() const;
    EditCalendarTriggerViewModel& m_model;
    TessaroCalendarTrigger m_empty;
    std::array<QWidget*, 4> m_pickerRows{};
};

}  // namespace Plendra
