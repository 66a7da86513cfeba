#include <gtest/gtest.h>

#include <cmath>

#include "Interfaces/Qor_RtcInterface.h"

namespace {

using Rtc = Qor_RtcInterface;
constexpr double kDeg = 180.0 / 3.14159265358979;

struct SunCase {
    const char* place;
    unsigned day, month, year, hour, minute;
    int zone;
    double latitude, westLongitude;
    double altitudeDeg, azimuthDeg, toleranceDeg;
};

// Expected values from the almanac's low-precision formulas (computed apart, in python3):
// due south at solar noon, east in the morning, west in the evening, below at night.
TEST(RtcInterfaceSun, PositionAtNoonMorningEveningAndNight) {
    const SunCase cases[] = {
        {"Paris solstice noon", 21, 6, 2021, 13, 50, 120, 48.85, -2.35, 64.6, 180, 1.5},
        {"equator equinox noon", 20, 3, 2021, 12, 7, 0, 0.0, 0.0, 89.5, -1, 1.5},
        {"Paris morning", 21, 6, 2021, 8, 0, 120, 48.85, -2.35, 18.6, 75.4, 1.5},
        {"Paris evening", 21, 6, 2021, 20, 0, 120, 48.85, -2.35, 16.2, 287.2, 1.5},
        {"Paris midnight", 21, 12, 2021, 0, 0, 60, 48.85, -2.35, -64.5, -1, 2},
    };
    for (const SunCase& c : cases) {
        SCOPED_TRACE(c.place);
        double altitude = 0, azimuth = 0;
        Rtc::getSunLocationAtPos(Rtc::RtcData::at(c.day, c.month, c.year, c.hour, c.minute, 0),
                                 c.zone, c.latitude, c.westLongitude, altitude, azimuth);
        ASSERT_TRUE(std::isfinite(altitude) && std::isfinite(azimuth));
        EXPECT_NEAR(altitude * kDeg, c.altitudeDeg, c.toleranceDeg);
        if (c.azimuthDeg >= 0) {
            EXPECT_NEAR(azimuth * kDeg, c.azimuthDeg, c.toleranceDeg);
        }
        EXPECT_GE(azimuth, 0);
        EXPECT_LT(azimuth, 6.2831853);
    }
}

TEST(RtcInterfaceSun, HourAnglesStayNumbersAndTwilightIsLonger) {
    const double summer = 0.409, winter = -0.409;
    // The 6-degree angle spans more of the day than the sunrise one.
    EXPECT_GT(Rtc::f1(48.85, summer), Rtc::f0(48.85, summer));
    EXPECT_GT(Rtc::f1(-33.9, winter), Rtc::f0(-33.9, winter));
    // Polar night and midnight sun: clamped, never NaN.
    for (double latitude : {80.0, -80.0, 89.9})
        for (double declination : {summer, winter}) {
            EXPECT_TRUE(std::isfinite(Rtc::f0(latitude, declination)));
            EXPECT_TRUE(std::isfinite(Rtc::f1(latitude, declination)));
        }
    EXPECT_NEAR(Rtc::FNrange(-0.5), 6.2831852 - 0.5, 1e-9);
    EXPECT_NEAR(Rtc::FNrange(6.2831852 * 3 + 1), 1, 1e-9);
    EXPECT_DOUBLE_EQ(Rtc::FNday(2000, 1, 1, 12.0f), 0.0);
    double meanLongitude = -1;
    // L + 1.915 degrees x sin g at g = 357.528 degrees.
    EXPECT_NEAR(Rtc::FNsun(0, &meanLongitude), 4.89353, 1e-4);
    EXPECT_NEAR(meanLongitude, 4.894967789936667, 1e-12);
}

}  // namespace
