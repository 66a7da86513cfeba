#include "Ground/CalendarDates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

namespace {

using namespace Plendra;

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
    EXPECT_EQ(count, 201 * 12);
}

TEST(CalendarDates, MonthsOutsideTheYearAreBounded) {
    EXPECT_EQ(daysInMonth(2024, 0), 31);
    EXPECT_EQ(daysInMonth(2024, 13), 31);
    EXPECT_EQ(daysInMonth(INT64_MAX, 2), 31);
    EXPECT_EQ(firstWeekdayOfMonth(2024, -1), 0);
}

// Local times of UTC moments around the zones' changes, against date(1).
TEST(CalendarDates, LocalTimeOfDayFollowsTheProcessZone) {
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    struct Case {
        const char* zone;
        int month, day;
        const char* utc;
    };
    for (const Case& c :
         {Case{"Europe/London", 3, 31, "00:59:59"}, Case{"Europe/London", 3, 31, "01:00:00"},
          Case{"America/New_York", 11, 3, "05:59:59"}, Case{"America/New_York", 11, 3, "06:00:00"},
          Case{"Australia/Sydney", 4, 6, "15:59:59"}, Case{"Australia/Sydney", 4, 6, "16:00:00"},
          Case{"Asia/Kolkata", 7, 1, "20:30:00"}}) {
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", c.month, c.day);
        const std::string expected = run(std::string("TZ=") + c.zone + " date -d '" + date + " " +
                                         c.utc + " UTC' +'%H %M %S'");
        int h = 0, m = 0, s = 0;
        ASSERT_EQ(std::sscanf(expected.c_str(), "%d %d %d", &h, &m, &s), 3) << expected;
        int uh = 0, um = 0, us = 0;
        std::sscanf(c.utc, "%d:%d:%d", &uh, &um, &us);
        setenv("TZ", c.zone, 1);
        tzset();
        const int64_t u = (uh * 3600 + um * 60 + us) * 1000LL;
        EXPECT_EQ(localTimeOfDay(2024, c.month, c.day, u), (h * 3600 + m * 60 + s) * 1000LL)
            << c.zone << " " << date << " " << c.utc;
    }
    setenv("TZ", "UTC", 1);
    tzset();
    // A date that does not exist keeps the library's time.
    EXPECT_EQ(localTimeOfDay(2023, 2, 29, 21'600'000), 21'600'000);
    EXPECT_EQ(localTimeOfDay(2023, 2, 28, -5), -5);
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace

#include "Timeline/CalendarTexts.h"

namespace {

TEST(CalendarTexts, ListsPickersAndYears) {
    EXPECT_EQ(Plendra::months[0], "January");
    EXPECT_EQ(Plendra::weekDays[6], "Sunday");
    EXPECT_EQ(Plendra::monthDays()[30], "31");
    EXPECT_EQ(Plendra::pickerDaysInMonth(1), 29);
    EXPECT_EQ(Plendra::pickerDaysInMonth(3), 30);
    EXPECT_EQ(Plendra::pickerDaysInMonth(12), 31);
    const auto years = Plendra::yearChoices(2031);
    ASSERT_EQ(years.size(), 11u);
    EXPECT_EQ(years.front(), 2031);
    EXPECT_EQ(years.back(), 2041);
}

}  // namespace
