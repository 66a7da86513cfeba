#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Ground/TriggerDayType.h"
#include "Ground/TriggerTimeType.h"

namespace Plendra {

class TessaroCalendarTrigger;

// What the calendar reads of a stored trigger. Months count 0 to 11, days of the
// month 0 to 30 and week days 0 (Monday) to 6; stored values outside those are
// kept here as they are and bounded where they are used.
struct CalendarTriggerRule {
    int64_t dayType = 0;
    int64_t dayParam1 = 0;
    int64_t dayParam2 = 0;
    int64_t startMonth = 0;
    int64_t endMonth = 11;
    int64_t startDayOfMonth = 0;
    int64_t endDayOfMonth = 30;
    int64_t triggerTime = 0;  // ms: a time of day, or an offset from sunrise or sunset
    int64_t triggerTimeType = 0;

    static CalendarTriggerRule fromStored(const TessaroCalendarTrigger& trigger);

    // (month index, day index) of every day of the year the rule holds on, in
    // order, real days only. An unknown day rule holds on none.
    std::vector<std::pair<int, int>> occurrences(int64_t year) const;
};

}  // namespace Plendra
