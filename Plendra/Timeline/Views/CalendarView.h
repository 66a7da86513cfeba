#pragma once

#include <QWidget>
#include <cstdint>

namespace Plendra {

class CalendarViewModel;

// One year as three bands: the months, the days of the shown month and the
// hours of the shown day, each with a thumb and dots where triggers fall.
// Dragging a thumb shows another month, day or time through the model; the
// time is reported as moving until the touch ends.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    enum class TouchMode { Month, Day, Time, None };
    static constexpr double maxMillisecondInWidth = 93'600'000;
    static constexpr double thumbRadius = 13;

    explicit CalendarView(CalendarViewModel& model, QWidget* parent = nullptr);
    ~CalendarView() override;

    double yMonthLine() const { return height() * 0.25; }
    double yDayLine() const { return height() * 0.55; }
    double yHourLine() const { return height() * 0.85; }
    double xForMonth(int64_t month) const { return width() / 13.0 * double(month); }
    double xForDay(int64_t day) const;
    double xForTime(int64_t millis) const {
        return double(millis) * width() / maxMillisecondInWidth;
    }
    TouchMode touchMode = TouchMode::None;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void touchAt(double x, bool moving);
    CalendarViewModel& m_model;
    bool m_isDrag = false;
};

}  // namespace Plendra
