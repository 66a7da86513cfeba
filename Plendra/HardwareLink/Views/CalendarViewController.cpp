#include "HardwareLink/Views/CalendarViewController.h"

#include <QVBoxLayout>

#include "HardwareLink/CalendarViewModel.h"

namespace Plendra {

CalendarViewController::CalendarViewController(CalendarViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_attached(model.attach(*this)) {
    setObjectName(QStringLiteral("calendarScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    calendarView = new CalendarView(this, this);
    layout->addWidget(calendarView);
    // What the model already shows, until it next sends.
    sendDateTime();
    sendTriggersToView();
}

// The view goes while the screen it tells still exists.
CalendarViewController::~CalendarViewController() {
    delete calendarView;
    calendarView = nullptr;
}

void CalendarViewController::sendDateTime() {
    if (calendarView)
        calendarView->setDate(m_model.currentYear, m_model.currentMonth, m_model.currentDay,
                              m_model.currentTime);
}

void CalendarViewController::sendTriggersToView() {
    if (!calendarView) return;
    calendarView->monthTriggers = m_model.monthTriggerArray;
    calendarView->dayTriggers = m_model.dayTriggerArray;
    calendarView->timeTriggers.clear();
    // The map's keys come out ascending.
    for (const auto& [time, scene] : m_model.timeTriggerArray)
        calendarView->timeTriggers.push_back(time);
    calendarView->update();
}

void CalendarViewController::didSelectMonth(int64_t month) { m_model.setMonth(month); }

void CalendarViewController::didSelectDay(int64_t day) { m_model.setDay(day); }

void CalendarViewController::didSelectTime(int64_t milliseconds, bool moving) {
    m_model.setTime(milliseconds, moving);
}

}  // namespace Plendra
