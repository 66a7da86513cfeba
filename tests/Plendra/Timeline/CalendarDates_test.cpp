/*
 * Compares the calendar arithmetic with two outside sources: Python's calendar module for month
 * lengths and first weekdays, and date(1) for zone offsets. Both are run as child processes and
 * their printed text is parsed, so a tool that gives no output has to be caught by a count or a
 * marker value. The last test covers the fixed texts and the choices offered by the date pickers.
 */
#include "Ground/CalendarDates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "support/ScopedZone.h"

namespace {

using namespace Plendra;

// Returns what the command printed, or an empty string if it could not be started. The exit status
// is not passed on, so callers judge by the text.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(CalendarDates, MonthLengthsAndFirstWeekdaysAgreeWithPython) {
    // Python counts weekdays from Monday as 0, the tested function from Sunday as 1. January 2024
    // began on a Monday: (0 + 1) % 7 + 1 = 2; a Sunday gives (6 + 1) % 7 + 1 = 1.
    const std::string table =
        run("/usr/bin/python3 -c 'import calendar\n"
            "for y in range(1900, 2101):\n"
            "  for m in range(1, 13):\n"
            "    w, n = calendar.monthrange(y, m)\n"
            "    print(y, m, n, (w + 1) % 7 + 1)'");
    std::istringstream lines(table);
    int year, month, days, weekday, count = 0;
    while (lines >> year >> month >> days >> weekday) {
        ASSERT_EQ(daysInMonth(year, month), days) << year << "-" << month;
        ASSERT_EQ(firstWeekdayOfMonth(year, month), weekday) << year << "-" << month;
        ++count;
    }
    // Without Python the loop would run zero times and pass; the count of 2412 months rules that
    // out.
    EXPECT_EQ(count, 201 * 12);
}

TEST(CalendarDates, MonthsOutsideTheYearAreBounded) {
    EXPECT_EQ(daysInMonth(2024, 0), 31);
    EXPECT_EQ(daysInMonth(2024, 13), 31);
    EXPECT_EQ(daysInMonth(INT64_MAX, 2), 31);
    // 0 lies outside the weekdays 1 to 7, so it cannot be mistaken for one.
    EXPECT_EQ(firstWeekdayOfMonth(2024, -1), 0);
}

// Seconds ahead of UTC at local noon of a date in a zone, as date(1) tells.
int64_t noonOffset(const char* zone, int64_t year, int month, int day) {
    char command[128];
    // TZ is set for the child alone, and %%z leaves %z for date, which prints an offset such as
    // +0530.
    std::snprintf(command, sizeof command, "TZ=%s date -d '%04lld-%02d-%02d 12:00' +%%z", zone,
                  static_cast<long long>(year), month, day);
    const std::string text = run(command);
    // Too short for a sign and four digits: INT64_MIN marks that no offset was read.
    if (text.size() < 5) return INT64_MIN;
    const int sign = text[0] == '-' ? -1 : 1;
    // The sign applies to hours and minutes together: -0330 gives -(3 * 3600 + 30 * 60) = -12600.
    return sign * (std::stoi(text.substr(1, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60);
}

// Standard time and daylight saving of zones with half-hour and 45-minute offsets and
// shifts, around the changes, on leap days, at the year's end and far ahead, against
// date(1).
TEST(CalendarDates, StandardZoneAndDaylightSavingFollowTheProcessZone) {
    struct Case {
        const char* zone;
        int64_t year;
        int month, day;
    };
    for (const Case& c :
         {Case{"Europe/Paris", 2027, 3, 27}, Case{"Europe/Paris", 2027, 3, 28},
          Case{"Europe/Paris", 2027, 10, 30}, Case{"Europe/Paris", 2027, 10, 31},
          Case{"Europe/Paris", 2038, 7, 1}, Case{"Europe/Paris", 2107, 6, 21},
          Case{"America/St_Johns", 2028, 2, 29}, Case{"America/St_Johns", 2027, 7, 1},
          Case{"Pacific/Chatham", 2027, 12, 31}, Case{"Pacific/Chatham", 2027, 6, 1},
          Case{"Australia/Lord_Howe", 2027, 1, 15}, Case{"Australia/Lord_Howe", 2027, 7, 15},
          Case{"Pacific/Kiritimati", 2027, 12, 31}, Case{"Asia/Kolkata", 2024, 7, 1},
          Case{"UTC", 2106, 2, 7}}) {
        // Summer falls in January south of the equator, so the smaller offset is the standard one.
        // Lord Howe has +11:00 in January and +10:30 in July: 630 minutes standard and a January
        // shift of 1800000 ms. A failed lookup also wins the minimum, so the assertion below sees
        // it.
        const int64_t standard =
            std::min(noonOffset(c.zone, c.year, 1, 1), noonOffset(c.zone, c.year, 7, 1));
        const int64_t at = noonOffset(c.zone, c.year, c.month, c.day);
        ASSERT_NE(standard, INT64_MIN) << c.zone;
        ASSERT_NE(at, INT64_MIN) << c.zone;
        ScopedZone zone(c.zone);
        EXPECT_EQ(standardZoneMinutes(c.year), standard / 60) << c.zone << " " << c.year;
        EXPECT_EQ(daylightSavingShift(c.year, c.month, c.day), (at - standard) * 1000)
            << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
    }
    ScopedZone paris("Europe/Paris");
    // A date that does not exist has no shift.
    EXPECT_EQ(daylightSavingShift(2027, 2, 29), 0);
    EXPECT_EQ(daylightSavingShift(2027, 13, 1), 0);
}

}  // namespace

#include "Timeline/CalendarTexts.h"

namespace {

TEST(CalendarTexts, ListsPickersAndYears) {
    EXPECT_EQ(Plendra::months[0], "January");
    EXPECT_EQ(Plendra::weekDays[6], "Sunday");
    EXPECT_EQ(Plendra::monthDays()[30], "31");
    // The picker's months count from 0, so 1 is February and 3 is April. No year is given, hence
    // 29 days for February; 12 is past the list and reads as 31.
    EXPECT_EQ(Plendra::pickerDaysInMonth(1), 29);
    EXPECT_EQ(Plendra::pickerDaysInMonth(3), 30);
    EXPECT_EQ(Plendra::pickerDaysInMonth(12), 31);
    const auto years = Plendra::yearChoices(2031);
    ASSERT_EQ(years.size(), 11u);
    EXPECT_EQ(years.front(), 2031);
    EXPECT_EQ(years.back(), 2041);
}

}  // namespace
