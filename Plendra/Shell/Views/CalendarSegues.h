#pragma once

namespace Plendra {

class CalendarTriggeringViewModel;
class CalendarViewModel;
class EditCalendarTriggerViewModel;
class Presenter;

// What the calendar screens show; they outlive the presenter's segues.
struct CalendarSegueModels {
    CalendarViewModel& calendar;
    CalendarTriggeringViewModel& triggering;
    EditCalendarTriggerViewModel& editor;
};

// The calendar screens opened by segue name, over the models given:
// "CalendarTriggeringSegue" (the open scene's trigger list, whose rows open
// the trigger editor and its day-rule screen on the same stack),
// "EditCalendarTriggerSegue" (the editor on the trigger the editor model
// holds) and "SelectYearCalendarSegue" (the calendar's year list). Segues
// already known to the presenter stay as they are.
void installCalendarSegues(Presenter& presenter, const CalendarSegueModels& models);

}  // namespace Plendra
