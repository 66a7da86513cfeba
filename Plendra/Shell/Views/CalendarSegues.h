#pragma once

namespace Plendra {

struct AppModels;
class Presenter;

// The calendar screens opened by segue name, over the process's `models`:
// "CalendarTriggeringSegue" (the open scene's trigger list, whose rows open
// the trigger editor and its day-rule screen on the same stack),
// "EditCalendarTriggerSegue" (the editor on the trigger the editor model
// holds) and "SelectYearCalendarSegue" (the calendar's year list). Segues
// already known to the presenter stay as they are.
void installCalendarSegues(Presenter& presenter, const AppModels& models);

}  // namespace Plendra
