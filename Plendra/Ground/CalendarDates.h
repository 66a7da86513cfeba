#pragma once

#include <cstdint>

namespace Plendra {

// Days of a month on the Gregorian calendar, month 1 to 12; 31 for a month
// outside that range.
int daysInMonth(int64_t year, int64_t month);
// Weekday of the 1st of a month as the calendar numbers it: 1 Sunday to 7
// Saturday; 0 for a month outside 1 to 12.
int firstWeekdayOfMonth(int64_t year, int64_t month);
// Minutes the process's zone is ahead of UTC in its standard time that year: the
// lesser of its offsets at noon on 1 January and on 1 July.
int32_t standardZoneMinutes(int64_t year);
// Milliseconds the process's clock is ahead of its standard time at noon on a date,
// its daylight saving; 0 for a date that does not exist.
int64_t daylightSavingShift(int64_t year, int month, int day);
// The hour of the day (0-23) and the year, now, in the process's own zone.
int localHourNow();
int64_t localYearNow();

}  // namespace Plendra
