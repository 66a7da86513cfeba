#pragma once

#include <QWidget>

#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/Views/CalendarView.h"

namespace Plendra {

// Joins the calendar view to the calendar model: the view's choices go to the
// model, the model's date and trigger lists back into the view. The newest
// screen is the one the model tells; one that goes hands back to the one
// before it.
class CalendarViewController : public QWidget,
                               public CalendarViewDelegate,
                               private CalendarViewModel::View {
    Q_OBJECT
public:
    explicit CalendarViewController(CalendarViewModel& model, QWidget* parent = nullptr);
    ~CalendarViewController() override;

    CalendarView* calendarView = nullptr;

    void didSelectMonth(int64_t month) override;
    void didSelectDay(int64_t day) override;
    void didSelectTime(int64_t milliseconds, bool moving) override;

private:
    void sendDateTime() override;
    void sendTriggersToView() override;

    CalendarViewModel& m_model;
    // Last: detached first of the members; the sends check for a view gone before.
    ListenerSlot<CalendarViewModel::View>::Registration m_attached;
};

}  // namespace Plendra
