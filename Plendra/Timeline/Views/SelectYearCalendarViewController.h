#pragma once

#include <QListWidget>
#include <cstdint>
#include <functional>

namespace Plendra {

class CalendarViewModel;
class SelectYearCalendarCell;

// Eleven years from the current one; choosing one shows it on the calendar.
class SelectYearCalendarViewController : public QListWidget {
    Q_OBJECT
public:
    // `dismissed` is called, with this screen, once a year was chosen, to shut the screen.
    SelectYearCalendarViewController(CalendarViewModel& model, int64_t currentYear,
                                     std::function<void(QWidget* shown)> dismissed,
                                     QWidget* parent = nullptr);

    int64_t firstYear = 2020;

    void selectRow(int row);
    SelectYearCalendarCell* cell(int row) const;

private:
    CalendarViewModel& m_model;
    std::function<void(QWidget* shown)> m_dismissed;
};

}  // namespace Plendra
