#include "Interfaces/Qor_RtcInterface.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.2831852;
constexpr double kPi = 3.1415926;

void setTimeOfDay(Qor_RtcInterface::RtcData& result, const Qor_RtcInterface::RtcData& date,
                  double hours) {
    result = date;
    const double minutes = 60 * hours;
    const int m = std::isfinite(minutes) ? static_cast<int>(minutes) : 0;
    result.hours = static_cast<uint8_t>(m / 60);
    result.minutes = static_cast<uint8_t>(m % 60);
    result.seconds = 0;
}

}  // namespace

void Qor_RtcInterface::getSunriseAndSunsetAtPos(const RtcData& date, int timeZoneMinutes,
                                                double latitude, double longitude, RtcData& sunrise,
                                                RtcData& sunset) {
    const double zoneHours = timeZoneMinutes / 60.0;
    const double d = FNday(date.year, date.month, date.dayOfMonth,
                           static_cast<float>(date.hours + date.minutes / 60.0f));
    double meanLongitude = 0, alpha = 0, delta = 0;
    pSunEquatorial(d, meanLongitude, alpha, delta);
    double ll = meanLongitude - alpha;
    if (meanLongitude < kPi) ll += kTwoPi;
    const double equation = 1440 * (1 - ll / kPi / 2);
    const double ha = f0(latitude, delta);
    const double common = zoneHours - longitude / 15 + equation / 60;
    double rise = 12 - 12 * ha / kPi + common;
    double set = 12 + 12 * ha / kPi + common;
    // Far from the zone's meridian a time falls on the next or the previous day.
    for (double* time : {&rise, &set}) {
        if (*time > 24) *time -= 24;
        if (*time < 0) *time += 24;
    }
    setTimeOfDay(sunrise, date, rise);
    setTimeOfDay(sunset, date, set);
}
