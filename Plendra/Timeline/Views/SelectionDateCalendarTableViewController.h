#pragma once

#include <QWidget>
#include <array>

#include "Store/TessaroCalendarTrigger.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Plendra {

class CalendarPicker;
class EditCalendarTriggerViewModel;

// Chooses the edited trigger's day rule, one section a rule: its header, and
// under the chosen rule's header its pickers (none for every day). Every
// change is stored at once and the editor underneath reloads through the model.
class SelectionDateCalendarTableViewController : public QWidget {
    Q_OBJECT
public:
    explicit SelectionDateCalendarTableViewController(EditCalendarTriggerViewModel& model,
                                                      QWidget* parent = nullptr);

    struct Section {
        QPushButton* header;  // dateTypeLabel
        QLabel* checkImageView;
    };
    std::array<Section, 4> sections{};
    CalendarPicker* specificDatePicker;  // month and day
    CalendarPicker* everyWeekPicker;     // one week day
    CalendarPicker* firstPickerView;     // between two week days
    CalendarPicker* secondPickerView;

    // Rows of a section: the header, and the pickers under the chosen rule.
    int numberOfRows(int section) const;
    void selectHeader(int section);
    void firstValuePicked(int row);
    void secondValuePicked(int row);
    void reloadData();

private:
    const TessaroCalendarTrigger& shown() const;
    EditCalendarTriggerViewModel& m_model;
    TessaroCalendarTrigger m_empty;
    std::array<QWidget*, 4> m_pickerRows{};
};

}  // namespace Plendra
