#include "Ground/CalendarDates.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Plendra {

namespace {

// Years the calendar answers for; far outside them nobody schedules a show.
bool usableYear(int64_t year) { return year >= -30000 && year <= 30000; }

}  // namespace

int daysInMonth(int64_t year, int64_t month) {
    using namespace std::chrono;
    if (month < 1 || month > 12 || !usableYear(year)) return 31;
    const year_month_day_last last{std::chrono::year(int(year)) /
                                   std::chrono::month(unsigned(month)) / std::chrono::last};
    return int(unsigned(last.day()));
}

int firstWeekdayOfMonth(int64_t year, int64_t month) {
    using namespace std::chrono;
    if (month < 1 || month > 12 || !usableYear(year)) return 0;
    const weekday w{
        sys_days{std::chrono::year(int(year)) / std::chrono::month(unsigned(month)) / 1}};
    return int(w.c_encoding()) + 1;
}

namespace {

// Seconds the process's zone is ahead of UTC at local noon of a real date.
int64_t offsetAtNoon(int64_t year, int month, int day) {
    std::tm noon{};
    noon.tm_year = int(year - 1900);
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    if (mktime(&noon) == time_t(-1)) return 0;
    return noon.tm_gmtoff;
}

bool realDate(int64_t year, int month, int day) {
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

}  // namespace

int32_t standardZoneMinutes(int64_t year) {
    if (!realDate(year, 1, 1)) return 0;
    // Daylight saving only ever moves a clock ahead of its standard time, in either
    // hemisphere.
    return int32_t(std::min(offsetAtNoon(year, 1, 1), offsetAtNoon(year, 7, 1)) / 60);
}

int64_t daylightSavingShift(int64_t year, int month, int day) {
    if (!realDate(year, month, day)) return 0;
    return (offsetAtNoon(year, month, day) - int64_t(standardZoneMinutes(year)) * 60) * 1000;
}

}  // namespace Plendra

namespace Plendra {

namespace {
std::tm localNow() {
    const time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace

int localHourNow() { return localNow().tm_hour; }
int64_t localYearNow() { return int64_t(localNow().tm_year) + 1900; }

}  // namespace Plendra
