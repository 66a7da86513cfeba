#include <algorithm>
#include <cmath>

#include "Interfaces/Qor_RtcInterface.h"

namespace {
constexpr double kTwoPi = 6.2831852;
constexpr double kPi = 3.1415926;
constexpr double kDegree = 0.017453292222222222;

double hourAngleWithOffset(double latitudeDeg, double declination, double offset) {
    if (latitudeDeg < 0) offset = -offset;
    double v = std::tan(declination + offset) * std::tan(kDegree * latitudeDeg);
    if (v > 0.99999) v = 1.0;
    if (v < -1.0 || std::isnan(v)) v = -1.0;
    return std::asin(v) + 1.5707963;
}
}  // namespace

double Qor_RtcInterface::FNrange(double x) {
    const double turns = x / kTwoPi;
    double r = kTwoPi * (turns - std::trunc(turns));
    if (r < 0) r += kTwoPi;
    return r;
}

double Qor_RtcInterface::FNday(int year, int month, int day, float hours) {
    const int t = (month + 9) / 12;
    const int a = (-7 * (year + t)) / 4;
    const int b = (275 * month) / 9;
    return (a + b + day + 367 * year) - 730531.5 + hours / 24.0;
}

double Qor_RtcInterface::FNsun(double d, double* meanLongitude) {
    const double l = FNrange(4.894967789936667 + 0.017202792100273555 * d);
    const double g = FNrange(6.240040661626667 + 0.01720197005020989 * d);
    if (meanLongitude) *meanLongitude = l;
    return FNrange(l + 0.03342305460555556 * std::sin(g) +
                   0.00034906584444444446 * std::sin(2 * g));
}

double Qor_RtcInterface::f0(double latitudeDeg, double declination) {
    return hourAngleWithOffset(latitudeDeg, declination, 0.014515321364814815);
}

double Qor_RtcInterface::f1(double latitudeDeg, double declination) {
    return hourAngleWithOffset(latitudeDeg, declination, 0.10471975333333333);
}

void Qor_RtcInterface::pSunEquatorial(double d, double& meanLongitude, double& alpha,
                                      double& delta) {
    const double lambda = FNsun(d, &meanLongitude);
    const double obliquity = 0.4090877163966667 - 6.981316888888889e-9 * d;
    alpha = std::atan2(std::cos(obliquity) * std::sin(lambda), std::cos(lambda));
    delta = std::asin(std::sin(obliquity) * std::sin(lambda));
    if (alpha < 0) alpha += kTwoPi;
}

void Qor_RtcInterface::RaDecHaToAltitudeAzimute(double d, int hour, int minute, int timeZoneMinutes,
                                                double rightAscension, double declination,
                                                double latitude, double longitude, double& altitude,
                                                double& azimuth) {
    const double t = d / 36525;
    const double s = 24110.54841 + 8640184.812866 * t + 0.093104 * t * t - 6.2e-6 * t * t * t;
    const double x = s / 3600 / 24;
    const double g = (x - std::trunc(x)) * 24;
    const double theta =
        g * kTwoPi / 23.934444444444445 +
        (hour + minute / 60.0 - timeZoneMinutes / 60.0) * 2 * kPi / 23.934444444444445;
    const double h = theta - rightAscension - longitude;
    altitude = std::asin(std::clamp(std::sin(declination) * std::sin(latitude) +
                                        std::cos(declination) * std::cos(h) * std::cos(latitude),
                                    -1.0, 1.0));
    // At a pole or with the sun overhead the quotient is undefined: north, not NaN.
    const double below = std::cos(altitude) * std::cos(latitude);
    double a = 0;
    if (below != 0) {
        const double q = (std::sin(declination) - std::sin(altitude) * std::sin(latitude)) / below;
        a = std::isnan(q) ? 0 : std::acos(std::clamp(q, -1.0, 1.0));
    }
    azimuth = std::sin(h) < 0 ? a : kTwoPi - a;
}

void Qor_RtcInterface::getSunLocationAtPos(const RtcData& date, int timeZoneMinutes,
                                           double latitude, double longitude, double& altitude,
                                           double& azimuth) {
    const double d = FNday(date.year, date.month, date.dayOfMonth,
                           static_cast<float>(date.hours + date.minutes / 60.0f));
    double meanLongitude = 0, alpha = 0, delta = 0;
    pSunEquatorial(d, meanLongitude, alpha, delta);
    RaDecHaToAltitudeAzimute(d, date.hours, date.minutes, timeZoneMinutes, alpha, delta,
                             kDegree * latitude, kDegree * longitude, altitude, azimuth);
}
