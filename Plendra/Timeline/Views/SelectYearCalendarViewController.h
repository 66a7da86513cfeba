#pragma once

#include <QListWidget>
#include <cstdint>
#include <functional>

namespace Plendra {

class CalendarViewModel;

// Eleven years from the current one; choosing one shows it on the calendar.
class SelectYearCalendarViewController : public QListWidget {
    Q_OBJECT
public:
    SelectYearCalendarViewController(CalendarViewModel& model, int64_t currentYear,
                                     QWidget* parent = nullptr);

    int64_t firstYear = 2020;
    // Called once a year was chosen, to shut the screen.
    std::function<void()> dismissed;

    void selectRow(int row);

private:
    CalendarViewModel& m_model;
};

}  // namespace Plendra
