#include "Ground/CalendarDates.h"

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

int64_t localTimeOfDay(int64_t year, int month, int day, int64_t utcMilliseconds) {
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || year < 1900 ||
        year > 9999 || utcMilliseconds < 0 || utcMilliseconds >= 86'400'000)
        return utcMilliseconds;
    std::tm utc{};
    utc.tm_year = int(year - 1900);
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    const int64_t seconds = utcMilliseconds / 1000;
    utc.tm_hour = int(seconds / 3600);
    utc.tm_min = int(seconds / 60 % 60);
    utc.tm_sec = int(seconds % 60);
    const time_t stamp = timegm(&utc);
    std::tm local{};
    if (!localtime_r(&stamp, &local)) return utcMilliseconds;
    // Whole seconds, as the date text the time is read from carries.
    return int64_t(local.tm_hour) * 3'600'000 + int64_t(local.tm_min) * 60'000 +
           int64_t(local.tm_sec) * 1000;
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
