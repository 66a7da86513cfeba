#pragma once

namespace Plendra {

// The day-rule screen, told each row its pickers chose: the first and the second day
// parameter of the edited trigger.
class SelectionDatePickerCellDelegate {
public:
    virtual ~SelectionDatePickerCellDelegate() = default;
    virtual void firstValuePicked(int row) = 0;
    virtual void secondValuePicked(int row) = 0;
};

}  // namespace Plendra
