#include "HardwareLink/Views/CalendarView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "Ground/CalendarDates.h"

namespace Plendra {

namespace {
const std::array<const char*, 12> monthLabels{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const std::array<const char*, 7> weekdayLabels{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
const QColor lineColor = QColor::fromRgbF(0.6862745f, 0.6862745f, 0.6862745f);
const QColor darkColor = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
constexpr int64_t snapMillis = 900'000;
constexpr int64_t dayMillis = 86'400'000;
}  // namespace

CalendarView::CalendarView(CalendarViewDelegate* delegate, QWidget* parent)
    : QWidget(parent), delegate(delegate) {
    setObjectName(QStringLiteral("calendarView"));
    setMinimumHeight(200);
}

void CalendarView::setDate(int64_t year, int64_t month, int64_t day, int64_t time) {
    currentYear = year;
    currentMonthNumber = month;
    lastDayOfCurrentMonth = daysInMonth(currentYear, currentMonthNumber);
    firstDayOfCurrentMonth = firstWeekdayOfMonth(currentYear, currentMonthNumber);
    currentDayNumber = day;
    currentMillisecondOfDay = time;
    update();
}

bool CalendarView::timeThumbMarked() const {
    return std::binary_search(timeTriggers.begin(), timeTriggers.end(), currentMillisecondOfDay);
}

std::vector<bool> CalendarView::namedTicks(int count, int current, double spacing, int widest) {
    // Where ticks lie closer than their texts are wide, every n-th tick and the current one
    // are named, so that no two texts run into each other.
    const int every = spacing <= 0 ? 1 : std::max(1, int(std::ceil((widest + 4) / spacing)));
    std::vector<bool> named(size_t(std::max(count, 0)));
    for (int i = 1; i <= count; ++i)
        named[size_t(i - 1)] =
            i == current || ((i - 1) % every == 0 && std::abs(i - current) >= every);
    return named;
}

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QFont major(QStringLiteral("Helvetica Neue"), 12, QFont::Bold);
    major.setPixelSize(12);
    QFont minor(QStringLiteral("Helvetica Neue"));
    minor.setPixelSize(10);
    const double majorOffset = 4 * heigthIntervalLine, minorOffset = 2.5 * heigthIntervalLine;

    auto band = [&](double y) { p.fillRect(QRectF(0, y, width(), centralLineHeight), lineColor); };
    auto tick = [&](double x, double y) {
        p.fillRect(QRectF(x - widthIntervalLine / 2, y - heigthIntervalLine, widthIntervalLine,
                          heigthIntervalLine),
                   lineColor);
    };
    auto label = [&](double x, double top, double w, const QString& text, const QFont& font,
                     bool current) {
        p.setFont(font);
        p.setPen(current ? darkColor : lineColor);
        p.drawText(QRectF(x - w / 2, top, w, 17), Qt::AlignCenter, text);
    };
    auto dot = [&](double x, double y) {
        p.setPen(Qt::NoPen);
        p.setBrush(darkColor);
        p.drawEllipse(QPointF(x, y + centralLineHeight / 2), centralLineHeight / 2,
                      centralLineHeight / 2);
    };
    auto thumb = [&](double x, double y, bool mark) {
        p.setBrush(Qt::white);
        p.setPen(QPen(darkColor, 3));
        p.drawEllipse(QPointF(x, y + centralLineHeight / 2), thumbRadius, thumbRadius);
        if (!mark) return;
        p.setPen(Qt::NoPen);
        p.setBrush(darkColor);
        p.drawEllipse(QPointF(x, y + centralLineHeight / 2), 3, 3);
    };

    const QFontMetrics majorMetrics(major), minorMetrics(minor);
    int widestMonth = minorMetrics.horizontalAdvance(QString::number(currentYear));
    for (const char* m : monthLabels)
        widestMonth = std::max(widestMonth, majorMetrics.horizontalAdvance(QString::fromLatin1(m)));
    const auto months =
        namedTicks(12, int(currentMonthNumber), xForMonth(2) - xForMonth(1), widestMonth);
    const auto days =
        namedTicks(int(lastDayOfCurrentMonth), int(currentDayNumber), xForDay(2) - xForDay(1),
                   std::max(majorMetrics.horizontalAdvance(QStringLiteral("31")),
                            minorMetrics.horizontalAdvance(QStringLiteral("We"))));

    const double ym = yMonthLine(), yd = yDayLine(), yh = yHourLine();
    band(ym);
    band(yd);
    band(yh);
    for (int m = 1; m <= 12; ++m) {
        const double x = xForMonth(m);
        const bool current = m == currentMonthNumber;
        tick(x, ym);
        if (months[size_t(m - 1)]) {
            label(x, ym - majorOffset, 80, QString::fromLatin1(monthLabels[size_t(m - 1)]), major,
                  current);
            label(x, ym - minorOffset, 80, QString::number(currentYear), minor, current);
        }
        if (size_t(m - 1) < monthTriggers.size() && monthTriggers[size_t(m - 1)]) dot(x, ym);
    }
    for (int d = 1; d <= lastDayOfCurrentMonth; ++d) {
        const double x = xForDay(d);
        const bool current = d == currentDayNumber;
        tick(x, yd);
        const int weekday = ((firstDayOfCurrentMonth + d - 2) % 7 + 7) % 7;
        if (days[size_t(d - 1)]) {
            label(x, yd - majorOffset, 40, QString::number(d), major, current);
            label(x, yd - minorOffset, 40, QString::fromLatin1(weekdayLabels[size_t(weekday)]),
                  minor, current);
        }
        if (size_t(d - 1) < dayTriggers.size() && dayTriggers[size_t(d - 1)]) dot(x, yd);
    }
    const int64_t shownHour = currentMillisecondOfDay / 3'600'000 % 25;
    const auto hours = namedTicks(26, int(shownHour) + 1, spaceIntervalHour(),
                                  minorMetrics.horizontalAdvance(QStringLiteral("00:00")));
    for (int w = 1; w <= 26; ++w) {
        const double x = w * spaceIntervalHour();
        tick(x, yh);
        if (hours[size_t(w - 1)])
            label(x, yh - minorOffset, 40,
                  QStringLiteral("%1:00").arg(w - 1, 2, 10, QLatin1Char('0')), minor,
                  w - 1 == shownHour);
    }
    for (const int64_t t : timeTriggers) dot(xForTime(t), yh);
    thumb(xForMonth(currentMonthNumber), ym, false);
    thumb(xForDay(currentDayNumber), yd, false);
    thumb(xForTime(currentMillisecondOfDay), yh, timeThumbMarked());
}

void CalendarView::mousePressEvent(QMouseEvent* e) {
    const double x = e->position().x(), y = e->position().y();
    touchMode = TouchMode::None;
    thumbsIsTouched = false;
    isDrag = false;
    const std::array<std::pair<double, double>, 3> bands{
        std::pair{yMonthLine(), xForMonth(currentMonthNumber)},
        std::pair{yDayLine(), xForDay(currentDayNumber)},
        std::pair{yHourLine(), xForTime(currentMillisecondOfDay)}};
    for (size_t i = 0; i < bands.size(); ++i) {
        if (std::abs(y - bands[i].first) > thumbRadius) continue;
        touchMode = TouchMode(i);
        thumbsIsTouched = std::abs(x - bands[i].second) <= thumbRadius;
        break;
    }
}

void CalendarView::mouseMoveEvent(QMouseEvent* e) {
    isDrag = true;
    if (thumbsIsTouched) chooseAt(e->position().x(), true);
}

void CalendarView::mouseReleaseEvent(QMouseEvent* e) {
    if (!isDrag && !thumbsIsTouched) chooseAt(e->position().x(), false);
    isDrag = false;
    thumbsIsTouched = false;
    touchMode = TouchMode::None;
}

void CalendarView::chooseAt(double x, bool moving) {
    if (!delegate || width() <= 0) return;
    switch (touchMode) {
        case TouchMode::Month: {
            const auto n = int64_t(std::trunc(x / spaceIntervalMonth()));
            if (n > 0 && n <= 12 && n != currentMonthNumber) delegate->didSelectMonth(n);
            break;
        }
        case TouchMode::Day: {
            const auto n = int64_t(std::trunc(x / spaceIntervalDay()));
            if (n > 0 && n <= lastDayOfCurrentMonth && n != currentDayNumber)
                delegate->didSelectDay(n);
            break;
        }
        case TouchMode::Time: {
            if (x < spaceIntervalHour()) return;
            auto t = int64_t((x - spaceIntervalHour()) * maxMillisecondInWidth / width());
            t -= t % 60'000;
            if (!moving && !timeTriggers.empty()) {
                const int64_t* nearest = &timeTriggers.front();
                for (const int64_t& c : timeTriggers)
                    if (std::llabs(c - t) < std::llabs(*nearest - t)) nearest = &c;
                if (std::llabs(*nearest - t) < snapMillis) t = *nearest;
            }
            if (t <= dayMillis) delegate->didSelectTime(t, moving);
            break;
        }
        case TouchMode::None:
            break;
    }
}

}  // namespace Plendra
