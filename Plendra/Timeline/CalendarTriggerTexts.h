#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Ground/TimeProperty.h"

namespace Plendra {

// The hours, minutes, seconds and hundredths of a time or offset in ms, its sign left
// out; the most negative number too.
TimeFields timeFieldsOf(int64_t milliseconds);

class TessaroCalendarTrigger;

// The texts the calendar-trigger screens show of a stored trigger. Stored
// indexes outside their lists (imported files) are taken to the nearest entry.

// A rank as the locale writes it ("21st"); the process's default locale unless
// one is named; empty when the formatter gives nothing.
std::string ordinalText(int64_t number, const char* locale = nullptr);
std::string_view monthName(std::optional<int64_t> index);
// An absent week day is Monday.
std::string_view weekDayName(std::optional<int64_t> index);
// "07" for 7: two digits at least.
std::string twoDigits(int64_t value);
// Hours and minutes of the absolute value of a time in ms, "HH:MM".
std::string hoursMinutesText(int64_t milliseconds);

// The trigger list's first line: time text, two spaces, day text.
std::string triggerTimeText(const TessaroCalendarTrigger& trigger);
std::string triggerDayText(const TessaroCalendarTrigger& trigger);
// The second line: span text, one space, repetition text.
std::string dateRangeText(const TessaroCalendarTrigger& trigger);
std::string repeatingText(const TessaroCalendarTrigger& trigger);
// The day rule as the trigger editor's day row writes it.
std::string dayRuleDescription(const TessaroCalendarTrigger& trigger);

// Whether typing may turn the repetition field's text `before` into `after`:
// the whole resulting text is checked (digits only, at most 1440 minutes, not
// grown past four characters); a deletion always may.
bool typedIntervalAllowed(std::string_view before, std::string_view after);
// The minutes the field holds: 0 when empty, at most 1440.
int64_t typedIntervalMinutes(std::string_view text);

}  // namespace Plendra
