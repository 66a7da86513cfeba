#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace Plendra {

// Where the calendar view hands the user's choices: the calendar screen.
class CalendarViewDelegate {
public:
    virtual ~CalendarViewDelegate() = default;
    virtual void didSelectMonth(int64_t month) = 0;  // 1 to 12
    virtual void didSelectDay(int64_t day) = 0;      // 1 to 31
    virtual void didSelectTime(int64_t milliseconds, bool moving) = 0;
};

// One year as three bands: the months, the days of the shown month and the
// hours of the shown day, each with a thumb and dots where triggers fall. A
// tap on a band or a drag of its thumb chooses another month, day or time; the
// shown date and the trigger lists come back from the screen.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    enum class TouchMode { Month, Day, Time, None };
    static constexpr double maxMillisecondInWidth = 93'600'000;  // 26 hours
    static constexpr double thumbRadius = 13;
    static constexpr double centralLineHeight = 5;
    static constexpr double heigthIntervalLine = 10;
    static constexpr double widthIntervalLine = 2;

    // The choices go to `delegate` (none: nowhere).
    explicit CalendarView(CalendarViewDelegate* delegate, QWidget* parent = nullptr);

    CalendarViewDelegate* const delegate;
    std::vector<bool> monthTriggers;
    std::vector<bool> dayTriggers;
    std::vector<int64_t> timeTriggers;  // ascending

    void setDate(int64_t year, int64_t month, int64_t day, int64_t time);

    int64_t currentYear = 2020;
    int64_t currentMonthNumber = 1;
    int64_t currentDayNumber = 1;
    int64_t currentMillisecondOfDay = 0;
    int lastDayOfCurrentMonth = 31;
    int firstDayOfCurrentMonth = 1;  // 1 Sunday to 7 Saturday
    TouchMode touchMode = TouchMode::None;
    bool thumbsIsTouched = false;
    bool isDrag = false;

    double yMonthLine() const { return height() * 0.3; }
    double yDayLine() const { return height() * 0.6; }
    double yHourLine() const { return height() * 0.9; }
    double spaceIntervalMonth() const { return width() / 13.0; }
    double spaceIntervalDay() const { return width() / double(lastDayOfCurrentMonth + 1); }
    double spaceIntervalHour() const { return width() / 26.0; }
    // Which of `count` ticks (1-based, `current` among them) `spacing` apart carry their
    // text, at most `widest` wide, without two texts touching.
    static std::vector<bool> namedTicks(int count, int current, double spacing, int widest);
    double millisToPixelMultiplier() const { return width() / maxMillisecondInWidth; }
    double xForMonth(int64_t month) const { return spaceIntervalMonth() * double(month); }
    double xForDay(int64_t day) const { return spaceIntervalDay() * double(day); }
    double xForTime(int64_t millis) const {
        return double(millis) * millisToPixelMultiplier() + spaceIntervalHour();
    }
    // The shown time sits on a trigger time: its thumb carries a mark.
    bool timeThumbMarked() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void chooseAt(double x, bool moving);
};

}  // namespace Plendra
