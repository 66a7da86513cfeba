/*
 * Computes sunrise and sunset by turning the date into a day number, that into the sun's
 * longitude, then into right ascension and declination, and finally into an hour angle either side
 * of noon. Angles are radians inside, while latitude and longitude arrive in degrees. The helpers
 * keep no state between calls.
 */
#include "Qor_RtcInterface.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.2831852;
constexpr double kPi = 3.1415926;

// Brings an angle into one turn from 0. trunc cuts towards zero, so -1 stays -1 and needs the
// added turn, giving 5.283.
double range(double x) {
    const double turns = x / kTwoPi;
    double r = kTwoPi * (turns - std::trunc(turns));
    if (r < 0) r += kTwoPi;
    return r;
}

// Days since 2000-01-01 12:00 plus the fraction of the day.
double dayNumber(int year, int month, int day, float hours) {
    // The integer divisions matter: 2000-01-01 at 12 h gives t = 0, a = -3500 and b = 30, which
    // sum to day 0.
    const int t = (month + 9) / 12;
    const int a = (-7 * (year + t)) / 4;
    const int b = (275 * month) / 9;
    return (a + b + day + 367 * year) - 730531.5 + hours / 24.0;
}

// The sun's ecliptic longitude; its mean longitude into meanLongitude.
double sunLongitude(double d, double& meanLongitude) {
    meanLongitude = range(4.894967789936667 + 0.017202792100273555 * d);
    const double g = range(6.240040661626667 + 0.01720197005020989 * d);
    return range(meanLongitude + 0.03342305460555556 * std::sin(g) +
                 0.00034906584444444446 * std::sin(2 * g));
}

// Hour angle of sunrise and sunset; polar night is clamped like the midnight sun.
double hourAngle(double latitude, double declination) {
    // The sign follows the latitude, so the offset lengthens the day in both hemispheres.
    const double offset = latitude < 0 ? -0.014515321364814815 : 0.014515321364814815;
    double v = std::tan(declination + offset) * std::tan(0.017453292222222222 * latitude);
    if (v > 0.99999) v = 1.0;
    // asin gives NaN below -1; at -1 the angle is about 0, so sunrise and sunset coincide.
    if (v < -1.0 || std::isnan(v)) v = -1.0;
    return std::asin(v) + 1.5707963;
}

void setTimeOfDay(Qor_RtcInterface::RtcData& result, const Qor_RtcInterface::RtcData& date,
                  double hours) {
    result = date;
    const double minutes = 60 * hours;
    // Converting NaN to int is undefined, hence the check. Part minutes are cut: 6.51 hours is
    // 390.6 minutes, stored as 6:30.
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
    const double d = dayNumber(date.year, date.month, date.dayOfMonth,
                               static_cast<float>(date.hours + date.minutes / 60.0f));
    double meanLongitude = 0;
    const double lambda = sunLongitude(d, meanLongitude);
    const double obliquity = 0.4090877163966667 - 6.981316888888889e-9 * d;
    double alpha = std::atan2(std::cos(obliquity) * std::sin(lambda), std::cos(lambda));
    const double delta = std::asin(std::sin(obliquity) * std::sin(lambda));
    if (alpha < 0) alpha += kTwoPi;
    double ll = meanLongitude - alpha;
    // Leaves ll near 0 or near a full turn, so the equation comes out near 1440 or near 0 minutes.
    if (meanLongitude < kPi) ll += kTwoPi;
    const double equation = 1440 * (1 - ll / kPi / 2);
    const double ha = hourAngle(latitude, delta);
    const double common = zoneHours - longitude / 15 + equation / 60;
    double rise = 12 - 12 * ha / kPi + common;
    double set = 12 + 12 * ha / kPi + common;
    // Far from the zone's meridian a time falls on the next or the previous day.
    for (double* time : {&rise, &set}) {
        // Also takes off the whole day an equation near 1440 adds: 30.2 becomes 6.2. The date
        // itself is not moved.
        if (*time > 24) *time -= 24;
        if (*time < 0) *time += 24;
    }
    setTimeOfDay(sunrise, date, rise);
    setTimeOfDay(sunset, date, set);
}
