/*
 * Paints a month line, a day line and an hour line with a thumb on each, and turns mouse drags
 * into model changes. A press picks the line, and moves and the release then set its value from
 * the x position alone. The view keeps no date of its own: painting reads the model, and the
 * model's two callbacks request a repaint. The touch conversions have to stay the inverse of the
 * drawing positions.
 */
#include "Timeline/Views/CalendarView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "Timeline/CalendarDates.h"
#include "Timeline/CalendarViewModel.h"

namespace Plendra {

namespace {
const std::array<const char*, 12> months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const std::array<const char*, 7> weekdays{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
const QColor lineColor = QColor::fromRgbF(0.6862745, 0.6862745, 0.6862745);
const QColor darkColor = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
}  // namespace

CalendarView::CalendarView(CalendarViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("calendarView"));
    setMinimumHeight(200);
    // Each callback is assigned, not added, so the model reports to one view at a time.
    m_model.sendDateTime = [this] { update(); };
    m_model.sendTriggersToView = [this] { update(); };
}

CalendarView::~CalendarView() {
    // The callbacks capture this view and the model may outlive it, so they are cleared here.
    m_model.sendDateTime = nullptr;
    m_model.sendTriggersToView = nullptr;
}

double CalendarView::xForDay(int64_t day) const {
    const int last = daysInMonth(m_model.currentYear, m_model.currentMonth);
    // One part more than there are days leaves a margin at both ends. At width 640 a month of 31
    // days gets 20 points a day, from 20 to 620.
    return width() / double(last + 1) * double(day);
}

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const int last = daysInMonth(m_model.currentYear, m_model.currentMonth);
    const int first = firstWeekdayOfMonth(m_model.currentYear, m_model.currentMonth);
    auto band = [&](double y) { p.fillRect(QRectF(0, y - 2.5, width(), 5), lineColor); };
    auto dot = [&](double x, double y) {
        p.setBrush(darkColor);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y - 12), 3, 3);
    };
    auto thumb = [&](double x, double y) {
        p.setBrush(Qt::white);
        p.setPen(QPen(darkColor, 3));
        p.drawEllipse(QPointF(x, y), thumbRadius, thumbRadius);
    };
    band(yMonthLine());
    band(yDayLine());
    band(yHourLine());
    for (int m = 1; m <= 12; ++m) {
        // Set anew in each round because dot leaves the painter without a pen, and text drawn that
        // way would not show.
        p.setPen(m == m_model.currentMonth ? darkColor : lineColor);
        p.drawText(QRectF(xForMonth(m) - 20, yMonthLine() - 34, 40, 14), Qt::AlignCenter,
                   QString::fromLatin1(months[size_t(m - 1)]));
        // Months past the end of the array simply get no dot; the same holds for the days below.
        if (size_t(m - 1) < m_model.monthTriggerArray.size() &&
            m_model.monthTriggerArray[size_t(m - 1)])
            dot(xForMonth(m), yMonthLine());
    }
    for (int d = 1; d <= last; ++d) {
        p.setPen(d == m_model.currentDay ? darkColor : lineColor);
        // The first weekday counts from 1 for Sunday. With 4, day 1 gives index 3, We, and day 5
        // wraps to 0, Su.
        const int weekday = (first - 1 + d - 1) % 7;
        p.drawText(QRectF(xForDay(d) - 12, yDayLine() - 34, 24, 14), Qt::AlignCenter,
                   QString::fromLatin1(weekdays[size_t(std::max(weekday, 0))]));
        p.drawText(QRectF(xForDay(d) - 12, yDayLine() + 8, 24, 14), Qt::AlignCenter,
                   QString::number(d));
        if (size_t(d - 1) < m_model.dayTriggerArray.size() &&
            m_model.dayTriggerArray[size_t(d - 1)])
            dot(xForDay(d), yDayLine());
    }
    for (int h = 0; h <= 26; h += 2) {
        p.setPen(lineColor);
        p.drawText(QRectF(xForTime(h * 3'600'000LL) - 14, yHourLine() + 8, 28, 14), Qt::AlignCenter,
                   QStringLiteral("%1").arg(h % 24, 2, 10, QLatin1Char('0')));
    }
    for (const auto& [time, scene] : m_model.timeTriggerArray) dot(xForTime(time), yHourLine());
    // The thumbs come last so that they lie over the lines and dots.
    thumb(xForMonth(m_model.currentMonth), yMonthLine());
    thumb(xForDay(m_model.currentDay), yDayLine());
    thumb(xForTime(m_model.currentTime), yHourLine());
}

void CalendarView::mousePressEvent(QMouseEvent* e) {
    const double y = e->position().y();
    m_isDrag = false;
    touchMode = TouchMode::None;
    // Where the reach of two lines overlaps, the first match wins: month, then day, then hour. The
    // press itself changes no value; a plain click takes effect on release.
    if (std::abs(y - yMonthLine()) <= 2 * thumbRadius)
        touchMode = TouchMode::Month;
    else if (std::abs(y - yDayLine()) <= 2 * thumbRadius)
        touchMode = TouchMode::Day;
    else if (std::abs(y - yHourLine()) <= 2 * thumbRadius)
        touchMode = TouchMode::Time;
}

void CalendarView::mouseMoveEvent(QMouseEvent* e) {
    m_isDrag = true;
    touchAt(e->position().x(), true);
}

void CalendarView::mouseReleaseEvent(QMouseEvent* e) {
    // Passes false for the final position so that the model can tell it from a drag in progress.
    // The mode is reset afterwards because touchAt depends on it.
    touchAt(e->position().x(), false);
    touchMode = TouchMode::None;
}

void CalendarView::touchAt(double x, bool moving) {
    // At least 1, because the width is a divisor below.
    const double w = std::max(1, width());
    switch (touchMode) {
        case TouchMode::Month:
            // Rounds to the nearest month: at width 1300 a month takes 100 points, so 349 gives 3,
            // and anything left of the line gives 1.
            m_model.setMonth(std::clamp<int64_t>(std::llround(x / (w / 13.0)), 1, 12));
            break;
        case TouchMode::Day: {
            // Uses the same last + 1 parts as xForDay, so the thumb lands on the day nearest to
            // the mouse.
            const int last = daysInMonth(m_model.currentYear, m_model.currentMonth);
            m_model.setDay(std::clamp<int64_t>(std::llround(x / (w / (last + 1))), 1, last));
            break;
        }
        case TouchMode::Time: {
            const auto t = int64_t(std::clamp(x, 0.0, w) * maxMillisecondInWidth / w);
            // The time stays within the day, at most its last millisecond, although the hour
            // labels run on to 26.
            m_model.setTime(std::min<int64_t>(t, CalendarViewModel::dayMillis - 1), moving);
            break;
        }
        case TouchMode::None:
            return;
    }
    update();
}

}  // namespace Plendra
