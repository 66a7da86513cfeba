/*
 * Checks the times the calendar gives to sunrise and sunset triggers against an independent
 * astronomy library. For each place and each of the two events, a calendar gets one rule for that
 * single date, and the key of its only resulting trigger is compared with the expected time. The
 * process zone is UTC during the run and is put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "../HardwareLink/CalendarPlayWrite.h"
#include "HardwareLink/CalendarViewModel.h"
#include "support/EphemSun.h"
#include "support/Qor_ToolRunner.h"

namespace {

using namespace Plendra;

// The calendar's own sun source (the library, through the app-facing interface)
// against python3-ephem, within the library's 5 minutes.
TEST(CalendarSun, SunriseAndSunsetTriggersAtThreeLatitudes) {
    Qor_ToolRunner::TempDir dir;
    if (!ephemSunriseSunset(dir, 2024, 6, 21, 0, 0, 0)) GTEST_SKIP() << "python3-ephem missing";
    const char* tz = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct Place {
        int month, day;
        double latitude, longitude;
        int32_t zone;
    };
    for (const Place& p :
         {Place{6, 21, 50.820576, -0.136448, 60}, Place{3, 20, 40.7128, -74.0060, -240},
          Place{12, 21, -33.8688, 151.2093, 660}}) {
        const auto expected =
            ephemSunriseSunset(dir, 2024, p.month, p.day, p.latitude, p.longitude, p.zone);
        ASSERT_TRUE(expected);
        for (int64_t timeType : {1, 2}) {
            CalendarRig::OwnCalendar own;
            CalendarViewModel& calendar = own.calendar;
            calendar.triggerSource = [&] {
                CalendarTriggerRule rule;
                rule.dayType = 1;
                // Rules count months and days from 0: 21 June is stored as 5 and 20.
                rule.dayParam1 = p.month - 1;
                rule.dayParam2 = p.day - 1;
                rule.triggerTimeType = timeType;
                return std::vector<CalendarViewModel::SceneTriggers>{{{0, 0}, {rule}}};
            };
            // The place and zone must be set before the refresh, which computes the trigger times
            // from them.
            calendar.latitude = p.latitude;
            calendar.longitude = p.longitude;
            calendar.timeZone = p.zone;
            calendar.refreshForSelectedScenes(2024, p.month, p.day);
            ASSERT_EQ(calendar.timeTriggerArray.size(), 1u);
            const int64_t want = timeType == 1 ? expected->first : expected->second;
            // Times are in milliseconds, so 5 * 60'000 allows five minutes either way.
            EXPECT_NEAR(calendar.timeTriggerArray.begin()->first, want, 5 * 60'000)
                << p.latitude << " " << timeType;
        }
    }
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
