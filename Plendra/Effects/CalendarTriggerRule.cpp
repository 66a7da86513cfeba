/*
 * Copies a stored trigger into plain numbers, then lists the days of a year its day rule holds on.
 * A specific date is answered at once; other rules walk the months of the span day by day and test
 * the weekday where the rule asks for one. Stored values are not checked on loading, so the bounds
 * are applied during the walk.
 */
#include "Effects/CalendarTriggerRule.h"

#include <algorithm>

#include "Ground/CalendarDates.h"
#include "Store/TessaroCalendarTrigger.h"

namespace Plendra {

CalendarTriggerRule CalendarTriggerRule::fromStored(const TessaroCalendarTrigger& trigger) {
    CalendarTriggerRule rule;
    rule.dayType = trigger.dayType();
    rule.dayParam1 = trigger.dayParam1().value_or(0);
    rule.dayParam2 = trigger.dayParam2().value_or(0);
    // Missing limits widen to the whole year, from month 0, day 0 to month 11, day 30.
    rule.startMonth = trigger.startMonth().value_or(0);
    rule.endMonth = trigger.endMonth().value_or(11);
    rule.startDayOfMonth = trigger.startDayOfMonth().value_or(0);
    rule.endDayOfMonth = trigger.endDayOfMonth().value_or(30);
    rule.triggerTime = trigger.triggerTime();
    rule.triggerTimeType = trigger.triggerTimeType();
    return rule;
}

std::vector<std::pair<int, int>> CalendarTriggerRule::occurrences(int64_t year) const {
    std::vector<std::pair<int, int>> out;
    const auto rule = triggerDayTypeAt(dayType);
    if (!rule) return out;
    // Days count from 0, so 29 February is month 1, day 28, and passes only in leap years.
    auto realDay = [&](int64_t m, int64_t d) {
        return m >= 0 && m <= 11 && d >= 0 && d < daysInMonth(year, m + 1);
    };
    // Here dayParam1 is the month and dayParam2 the day; the weekly rules read them as weekdays.
    if (*rule == TriggerDayType::SPECIFIC_DATE) {
        if (realDay(dayParam1, dayParam2)) out.emplace_back(int(dayParam1), int(dayParam2));
        return out;
    }
    // Months outside the year are cut to it; a span that ends before it starts has no day.
    const int64_t first = std::max<int64_t>(startMonth, 0);
    const int64_t last = std::min<int64_t>(endMonth, 11);
    for (int64_t m = first; m <= last; ++m) {
        const int64_t w0 = (firstWeekdayOfMonth(year, m + 1) + 5) % 7;  // Monday = 0
        // Only the every-day rule has days of the month; a negative start day
        // leaves its start month empty.
        const bool everyDay = *rule == TriggerDayType::EVERY_DAY;
        const int64_t from = everyDay && m == startMonth ? startDayOfMonth : 0;
        const int64_t to = everyDay && m == endMonth ? endDayOfMonth : 30;
        if (from < 0) continue;
        for (int64_t d = from; d <= std::min<int64_t>(to, 30); ++d) {
            if (!realDay(m, d)) continue;
            // In a month starting on Wednesday w0 is 2, so day index 5, the 6th, gives 0, Monday.
            const int64_t k = (w0 + d) % 7;
            bool holds = true;
            if (*rule == TriggerDayType::EVERY_WEEK) {
                holds = k == dayParam1;
            } else if (*rule == TriggerDayType::EVERY_WEEK_BETWEEN_DAYS) {
                const int64_t i = dayParam1, j = dayParam2;
                // A span may run over the week's end: from 5 to 1, Saturday and Sunday pass the
                // first half, Monday and Tuesday the second, and Wednesday neither.
                holds = (k >= i && (k <= j || j < i)) || (k < i && k <= j && j < i);
            }
            if (holds) out.emplace_back(int(m), int(d));
        }
    }
    return out;
}

}  // namespace Plendra
