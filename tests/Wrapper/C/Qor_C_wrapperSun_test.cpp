/*
 * Checks the exported sunrise and sunset function against known times, against the limits of a day
 * and against python3-ephem. A Place holds one date, position and zone, and riseAndSet turns it
 * into a pair with sunrise first. Times are milliseconds after local midnight, which hm builds
 * from hours and minutes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/EphemSun.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// The zone is in minutes east of UTC, such as 330 for Delhi and -300 for five hours west.
// Longitude stands before latitude.
struct Place {
    int32_t year, month, day;
    double longitude, latitude;
    int32_t zone;
};

std::pair<int64_t, int64_t> riseAndSet(const Place& p) {
    // The function takes sunset before sunrise, and the return below turns them round. The -1 lies
    // outside the day, so a call that writes nothing fails the range checks.
    int64_t sunset = -1, sunrise = -1;
    Qor_getSunriseAndSunsetAtPos(p.year, p.month, p.day, p.longitude, p.latitude, p.zone, &sunset,
                                 &sunrise);
    return {sunrise, sunset};
}

// For example, hm(5, 48) is 18000000 + 2880000 = 20880000.
int64_t hm(int hours, int minutes) { return hours * 3600000ll + minutes * 60000ll; }

TEST(QorCWrapperSun, SunsetFirstSunriseSecondInMillisecondsOfWholeMinutes) {
    // Paris at the summer solstice; Delhi at the equinox, whose zone has a half hour.
    // The date is taken at midnight, so a time may be one minute off the noon one.
    const auto paris = riseAndSet({2021, 6, 21, 2.3522, 48.8566, 120});
    EXPECT_NEAR(paris.first, hm(5, 48), 60000);
    EXPECT_NEAR(paris.second, hm(21, 56), 60000);
    const auto delhi = riseAndSet({2021, 3, 20, 77.2090, 28.6139, 330});
    EXPECT_NEAR(delhi.first, hm(6, 26), 60000);
    EXPECT_NEAR(delhi.second, hm(18, 30), 60000);
    EXPECT_EQ(delhi.first % 60000, 0);
    // Polar night and far meridians stay within the day.
    for (const Place& p :
         {Place{2021, 12, 21, 25.0, 78.2, 60}, Place{2021, 6, 21, 170.0, 10.0, 0}}) {
        // At longitude 170 the sun runs 170 / 15 hours, or 11 h 20 min, ahead of zone 0. A morning
        // sunrise there falls on the previous date in that zone and has to be wrapped into the
        // day.
        const auto [rise, set] = riseAndSet(p);
        EXPECT_GE(rise, 0);
        EXPECT_LT(rise, hm(24, 0));
        EXPECT_GE(set, 0);
        EXPECT_LT(set, hm(24, 0));
    }
}

TEST(QorCWrapperSun, BadArgumentsChangeNothing) {
    int64_t sunset = 7, sunrise = 7;
    Qor_getSunriseAndSunsetAtPos(2021, 13, 1, 0, 0, 0, &sunset, &sunrise);
    EXPECT_EQ(Qor_getLastError(), 23);
    EXPECT_EQ(sunset, 7);
    // With one pointer null the other result is not written either.
    Qor_getSunriseAndSunsetAtPos(2021, 1, 1, 0, 0, 0, nullptr, &sunrise);
    EXPECT_EQ(Qor_getLastError(), 67);
    EXPECT_EQ(sunrise, 7);
}

// Against an astronomy library nobody here wrote: the coarse formula stays within 5 minutes.
TEST(QorCWrapperSun, WithinFiveMinutesOfEphem) {
    Qor_ToolRunner::TempDir dir;
    // A trial call tells whether the library is there; after it, a missing result is a failure and
    // no longer a reason to skip.
    if (!ephemSunriseSunset(dir, 2021, 1, 1, 0, 0, 0)) GTEST_SKIP() << "python3-ephem missing";
    const std::vector<Place> places = {
        {2021, 6, 21, 2.3522, 48.8566, 120},    {2021, 3, 20, 77.2090, 28.6139, 330},
        {2024, 12, 1, -74.0060, 40.7128, -300}, {2023, 9, 15, 151.2093, -33.8688, 600},
        {2022, 1, 10, 18.4241, -33.9249, 120},  {2025, 7, 4, -122.4194, 37.7749, -420},
    };
    for (const Place& p : places) {
        // Latitude goes first here, the other way round from Place and the exported function.
        const auto ephem =
            ephemSunriseSunset(dir, p.year, p.month, p.day, p.latitude, p.longitude, p.zone);
        ASSERT_TRUE(ephem.has_value());
        const auto [rise, set] = *ephem;
        const auto [ourRise, ourSet] = riseAndSet(p);
        EXPECT_LE(std::llabs(ourRise - rise), 5 * 60000)
            << p.year << "-" << p.month << " " << p.zone;
        EXPECT_LE(std::llabs(ourSet - set), 5 * 60000) << p.year << "-" << p.month << " " << p.zone;
    }
}

}  // namespace
