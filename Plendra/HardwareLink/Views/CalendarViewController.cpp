#include "HardwareLink/Views/CalendarViewController.h"

#include <QPointer>
#include <QVBoxLayout>

#include "HardwareLink/CalendarViewModel.h"

namespace Plendra {

CalendarViewController::CalendarViewController(CalendarViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("calendarScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    calendarView = new CalendarView(this);
    layout->addWidget(calendarView);
    bind();
}

CalendarViewController::~CalendarViewController() { calendarView->delegate = nullptr; }

void CalendarViewController::bind() {
    calendarView->delegate = this;
    QPointer<CalendarView> view(calendarView);
    CalendarViewModel* model = &m_model;
    m_model.sendDateTime = [view, model] {
        if (view)
            view->setDate(model->currentYear, model->currentMonth, model->currentDay,
                          model->currentTime);
    };
    m_model.sendTriggersToView = [view, model] {
        if (!view) return;
        view->monthTriggers = model->monthTriggerArray;
        view->dayTriggers = model->dayTriggerArray;
        view->timeTriggers.clear();
        // The map's keys come out ascending.
        for (const auto& [time, scene] : model->timeTriggerArray)
            view->timeTriggers.push_back(time);
        view->update();
    };
    // What the model already shows, until it next sends.
    m_model.sendDateTime();
    m_model.sendTriggersToView();
}

void CalendarViewController::didSelectMonth(int64_t month) { m_model.setMonth(month); }

void CalendarViewController::didSelectDay(int64_t day) { m_model.setDay(day); }

void CalendarViewController::didSelectTime(int64_t milliseconds, bool moving) {
    m_model.setTime(milliseconds, moving);
}

}  // namespace Plendra
