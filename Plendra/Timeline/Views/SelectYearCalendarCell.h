#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// One row of the year list: the year as a plain number.
class SelectYearCalendarCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit SelectYearCalendarCell(QWidget* parent = nullptr);

    QLabel* yearLabel;
};

}  // namespace Plendra
