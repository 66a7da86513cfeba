#pragma once

#include <cstdint>

namespace Plendra {

// Days of a month on the Gregorian calendar, month 1 to 12; 31 for a month
// outside that range.
int daysInMonth(int64_t year, int64_t month);
// Weekday of the 1st of a month as the calendar numbers it: 1 Sunday to 7
// Saturday; 0 for a month outside 1 to 12.
int firstWeekdayOfMonth(int64_t year, int64_t month);
// A time of day (ms) on a date read as UTC, as the time of day in the process's
// own zone; the time unchanged for a date that does not exist.
// The hour of the day (0-23) and the year, now, in the process's own zone.
int localHourNow();
int64_t localYearNow();
int64_t localTimeOfDay(int64_t year, int month, int day, int64_t utcMilliseconds);

}  // namespace Plendra
