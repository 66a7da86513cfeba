#pragma once

#include <QWidget>

#include "HardwareLink/Views/CalendarView.h"

namespace Plendra {

class CalendarViewModel;

// Joins the calendar view to the calendar model: the view's choices go to the
// model, the model's date and trigger lists back into the view. The model
// keeps the callbacks of the newest screen; those of a screen that is gone do
// nothing.
class CalendarViewController : public QWidget, public CalendarViewDelegate {
    Q_OBJECT
public:
    explicit CalendarViewController(CalendarViewModel& model, QWidget* parent = nullptr);
    ~CalendarViewController() override;

    CalendarView* calendarView;

    void didSelectMonth(int64_t month) override;
    void didSelectDay(int64_t day) override;
    void didSelectTime(int64_t milliseconds, bool moving) override;

private:
    void bind();
    CalendarViewModel& m_model;
};

}  // namespace Plendra
