#include "HardwareLink/CalendarViewModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../HardwareLink/CalendarPlayWrite.h"
#include "Plendra/HardwareLink/CountedCalendarView.h"
#include "support/ScopedZone.h"

namespace {

using namespace Plendra;
using Address = CalendarViewModel::SceneAddress;
using Days = std::vector<std::pair<int, int>>;

CalendarTriggerRule rule(int64_t dayType, int64_t p1 = 0, int64_t p2 = 0) {
    CalendarTriggerRule r;
    r.dayType = dayType;
    r.dayParam1 = p1;
    r.dayParam2 = p2;
    return r;
}

std::set<int> daysOfMonth(const Days& days, int month) {
    std::set<int> out;
    for (const auto& [m, d] : days)
        if (m == month) out.insert(d + 1);
    return out;
}

TEST(CalendarTriggerRule, OccurrencesOfEachDayRule) {
    auto everyDayMarch = rule(0);
    everyDayMarch.startMonth = everyDayMarch.endMonth = 2;
    everyDayMarch.startDayOfMonth = 4;
    everyDayMarch.endDayOfMonth = 9;
    EXPECT_EQ(daysOfMonth(everyDayMarch.occurrences(2024), 2), (std::set<int>{5, 6, 7, 8, 9, 10}));

    // June 2024 begins on a Saturday.
    EXPECT_EQ(daysOfMonth(rule(2, 0).occurrences(2024), 5), (std::set<int>{3, 10, 17, 24}));
    EXPECT_EQ(daysOfMonth(rule(3, 4, 0).occurrences(2024), 5),
              (std::set<int>{1, 2, 3, 7, 8, 9, 10, 14, 15, 16, 17, 21, 22, 23, 24, 28, 29, 30}));
    EXPECT_EQ(rule(1, 11, 23).occurrences(2024), (Days{{11, 23}}));

    // Real days only: no 30 February, no 31 April.
    EXPECT_EQ(rule(0).occurrences(2023).size(), 365u);
    EXPECT_EQ(rule(0).occurrences(2024).size(), 366u);
    EXPECT_TRUE(rule(1, 1, 29).occurrences(2024).empty());
    EXPECT_EQ(daysOfMonth(rule(2, 0).occurrences(2024), 3), (std::set<int>{1, 8, 15, 22, 29}));
}

TEST(CalendarTriggerRule, StoredValuesOutOfRangeAreBounded) {
    struct Case {
        CalendarTriggerRule r;
        size_t most;
    };
    auto span = [](int64_t sm, int64_t em, int64_t sd, int64_t ed) {
        auto r = rule(0);
        r.startMonth = sm;
        r.endMonth = em;
        r.startDayOfMonth = sd;
        r.endDayOfMonth = ed;
        return r;
    };
    for (const Case& c : {Case{rule(7), 0}, Case{rule(-1), 0}, Case{rule(1, 12, 0), 0},
                          Case{rule(1, 0, -1), 0}, Case{rule(2, 9), 0}, Case{rule(3, -4, 99), 366},
                          Case{span(5, 2, 0, 30), 0}, Case{span(-40, 99, 0, 30), 366},
                          Case{span(0, 0, -1, 30), 0}, Case{span(0, 0, 0, INT64_MAX), 31}}) {
        const auto days = c.r.occurrences(2024);
        EXPECT_LE(days.size(), c.most);
        for (const auto& [m, d] : days) {
            EXPECT_TRUE(m >= 0 && m <= 11);
            EXPECT_TRUE(d >= 0 && d <= 30);
        }
    }
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedZone = tz ? tz : "";
        hadZone = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        calendar.triggerSource = [this] { return scenes; };
        calendar.sunTimes = [this](int32_t, int32_t month, int32_t day, double, double, int32_t) {
            ++sunCalls;
            (void)month;
            (void)day;
            return std::pair<int64_t, int64_t>{6 * 3'600'000, 20 * 3'600'000};
        };
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void show(int64_t year, int64_t month, int64_t day) {
        calendar.refreshForSelectedScenes(year, month, day);
    }
    CalendarTriggerRule at(CalendarTriggerRule r, int64_t timeType, int64_t time) {
        r.triggerTimeType = timeType;
        r.triggerTime = time;
        return r;
    }

    std::string savedZone;
    bool hadZone = false;
    std::vector<CalendarViewModel::SceneTriggers> scenes;
    int sunCalls = 0;
    CalendarRig::NotedCalendar noted;
    CalendarRig::NotedPlayWrite& playWrite = noted.playWrite;
    CalendarViewModel& calendar = noted.calendar;
};

TEST_F(CalendarTest, NoTriggersMarkNothing) {
    show(2024, 6, 1);
    EXPECT_EQ(calendar.monthTriggerArray, std::vector<bool>(12, false));
    EXPECT_EQ(calendar.dayTriggerArray, std::vector<bool>(31, false));
    EXPECT_TRUE(calendar.timeTriggerArray.empty());
}

TEST_F(CalendarTest, ASpecificDateMarksItsMonthDayAndTime) {
    scenes = {{{1, 2}, {at(rule(1, 11, 23), 0, 64'800'000)}}};
    show(2024, 12, 24);
    EXPECT_TRUE(calendar.monthTriggerArray[11]);
    EXPECT_TRUE(calendar.dayTriggerArray[23]);
    ASSERT_EQ(calendar.timeTriggerArray.count(64'800'000), 1u);
    EXPECT_EQ(calendar.timeTriggerArray[64'800'000], (Address{1, 2}));
    calendar.setDay(25);
    EXPECT_TRUE(calendar.timeTriggerArray.empty());
    EXPECT_TRUE(calendar.dayTriggerArray[23]);
}

TEST_F(CalendarTest, TheLaterOfTwoEqualTimesOwnsIt) {
    scenes = {{{0, 0}, {at(rule(0), 0, 1000)}}, {{0, 1}, {at(rule(0), 0, 1000)}}};
    show(2024, 3, 3);
    EXPECT_EQ(calendar.timeTriggerArray[1000], (Address{0, 1}));
}

TEST_F(CalendarTest, SunOffsetsCarryAcrossMidnightAndMonths) {
    struct Case {
        int64_t timeType, offset, specMonth, specDay;
        int64_t showMonth, showDay;
        int markedMonth;  // -1: none
        int64_t time;
    };
    const int64_t hour = 3'600'000;
    for (const Case& c :
         {// Sunset at 20:00 plus 5 h on 30 June is 01:00 on 1 July.
          Case{2, 5 * hour, 5, 29, 7, 1, 6, 1 * hour},
          // Sunrise at 06:00 less 7 h on 1 March is 23:00 on 29 February.
          Case{1, -7 * hour, 2, 0, 2, 29, 1, 23 * hour},
          // Before 1 January or after 31 December lies another year: not shown.
          Case{1, -7 * hour, 0, 0, 1, 1, -1, 0}, Case{2, 5 * hour, 11, 30, 12, 31, -1, 0},
          // Exactly midnight stays on its day.
          Case{2, 4 * hour, 5, 10, 6, 11, 5, 24 * hour}}) {
        scenes = {{{0, 0}, {at(rule(1, c.specMonth, c.specDay), c.timeType, c.offset)}}};
        show(2024, c.showMonth, c.showDay);
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(calendar.monthTriggerArray[size_t(m)], m == c.markedMonth) << m;
        if (c.markedMonth + 1 == c.showMonth) {
            ASSERT_EQ(calendar.timeTriggerArray.size(), 1u) << c.offset;
            EXPECT_EQ(calendar.timeTriggerArray.begin()->first, c.time);
        }
    }
}

// A sun offset that carries a trigger over the year's end shows it on the day it falls on, in the
// year it falls in, as every other day of that rule shows it.
TEST_F(CalendarTest, ATriggerCarriedOverTheYearsEndShowsInTheYearItFallsIn) {
    const int64_t hour = 3'600'000;
    struct Case {
        CalendarTriggerRule trigger;
        int64_t showMonth, showDay, time;
    };
    for (const Case& c : {// Sunset at 20:00 plus 5 h on 31 December 2023 is 01:00 on 1 January.
                          Case{at(rule(1, 11, 30), 2, 5 * hour), 1, 1, 1 * hour},
                          Case{at(rule(0), 2, 5 * hour), 1, 1, 1 * hour},
                          // Sunrise at 06:00 less 7 h on 1 January 2025 is 23:00 on 31 December.
                          Case{at(rule(1, 0, 0), 1, -7 * hour), 12, 31, 23 * hour},
                          Case{at(rule(0), 1, -7 * hour), 12, 31, 23 * hour}}) {
        scenes = {{{0, 0}, {c.trigger}}};
        show(2024, c.showMonth, c.showDay);
        EXPECT_TRUE(calendar.monthTriggerArray[size_t(c.showMonth - 1)]);
        EXPECT_TRUE(calendar.dayTriggerArray[size_t(c.showDay - 1)]);
        EXPECT_EQ(calendar.timeTriggerArray.count(c.time), 1u)
            << c.trigger.dayType << " shown " << c.showMonth;
    }
}

TEST_F(CalendarTest, SunTimesAreAskedOncePerDay) {
    scenes = {{{0, 0}, {at(rule(0), 1, 0), at(rule(0), 2, 0)}}};
    show(2024, 6, 1);
    const int first = sunCalls;
    EXPECT_LE(first, 3 * 31);
    calendar.loadCalendarTriggers();
    EXPECT_EQ(sunCalls, first);
}

TEST_F(CalendarTest, TheCursorPlaysPassedTriggersAndStopsOnJumps) {
    const int64_t hour = 3'600'000, minute = 60'000;
    scenes = {{{0, 0}, {at(rule(0), 0, 10 * hour + 30 * minute)}},
              {{0, 1}, {at(rule(0), 0, 11 * hour + 15 * minute)}}};
    playWrite.cells(1, 2);
    show(2024, 5, 5);
    playWrite.selectScene(1, 0, false);
    calendar.setTime(10 * hour, false);  // a tap away from a trigger time stops
    EXPECT_TRUE(playWrite.playing().empty());
    playWrite.started.clear();
    for (int64_t t = 10 * hour + minute; t <= 12 * hour; t += minute) calendar.setTime(t, true);
    EXPECT_EQ(playWrite.started, (std::vector<Address>{{0, 0}, {0, 1}}));
    // One scene of an area plays at a time: the later trigger's took over.
    EXPECT_EQ(playWrite.playing(), (std::vector<Address>{{0, 1}}));

    // Back by 20 minutes: nothing; then forward again from where the cursor is.
    calendar.setTime(11 * hour + 40 * minute, true);
    EXPECT_EQ(playWrite.playing(), (std::vector<Address>{{0, 1}}));
    calendar.setTime(11 * hour + 41 * minute, true);
    EXPECT_EQ(playWrite.started.size(), 2u);

    calendar.setTime(9 * hour, true);  // more than 30 minutes back
    EXPECT_TRUE(playWrite.playing().empty());
    calendar.setTime(10 * hour + 30 * minute, false);  // a tap on a trigger time
    EXPECT_EQ(playWrite.started.back(), (Address{0, 0}));
}

// What the cursor played it does not play again on its way on: the trigger a tap started, or
// those a drag passed before it went back by less than half an hour and leapt forward.
TEST_F(CalendarTest, ATriggerPlayedIsNotPlayedAgainOnTheWayOn) {
    const int64_t hour = 3'600'000, minute = 60'000;
    const int64_t trigger = 10 * hour + 30 * minute;
    scenes = {{{0, 0}, {at(rule(0), 0, trigger)}}};
    playWrite.cells(1, 1);
    const std::function<void()> played[] = {[&] { calendar.setTime(trigger, false); },
                                            [&] {
                                                for (int64_t t = 10 * hour; t <= trigger + minute;
                                                     t += minute)
                                                    calendar.setTime(t, true);
                                                calendar.setTime(trigger - 5 * minute, true);
                                            }};
    for (const auto& play : played) {
        show(2024, 5, 5);
        calendar.setTime(10 * hour, false);
        playWrite.started.clear();
        play();
        ASSERT_EQ(playWrite.started.size(), 1u);
        calendar.setTime(trigger, true);
        calendar.setTime(trigger + 10 * minute, true);
        for (int64_t t = trigger + 11 * minute; t <= 11 * hour; t += minute)
            calendar.setTime(t, true);
        EXPECT_EQ(playWrite.started.size(), 1u);
    }
}

// A file may time a trigger between two minutes; the device starts it in its minute, and a drag
// over that minute plays it too.
TEST_F(CalendarTest, ADragPlaysATriggerTimedBetweenTwoMinutes) {
    const int64_t hour = 3'600'000, minute = 60'000;
    scenes = {{{0, 0}, {at(rule(0), 0, 10 * hour + 30 * minute + 30'000)}},
              {{1, 0}, {at(rule(0), 1, 59'999)}}};  // a minute after sunrise, less a millisecond
    playWrite.cells(2, 1);
    show(2024, 5, 5);
    for (int64_t t = minute; t <= 11 * hour; t += minute) calendar.setTime(t, true);
    EXPECT_EQ(playWrite.started, (std::vector<Address>{{1, 0}, {0, 0}}));
}

// Four hours after a sunset at 20:00 is midnight, the end of the day it stays on: the cursor
// dragged to that end plays it, once.
TEST_F(CalendarTest, ADragToTheEndOfTheDayPlaysATriggerAtMidnight) {
    const int64_t hour = 3'600'000, minute = 60'000;
    scenes = {{{0, 0}, {at(rule(0), 2, 4 * hour)}}};
    playWrite.cells(1, 1);
    show(2024, 5, 5);
    ASSERT_EQ(calendar.timeTriggerArray.count(24 * hour), 1u);
    for (int64_t t = 23 * hour; t <= 24 * hour; t += minute) calendar.setTime(t, true);
    calendar.setTime(24 * hour - 10 * minute, true);
    calendar.setTime(24 * hour, true);
    EXPECT_EQ(playWrite.started, (std::vector<Address>{{0, 0}}));
}

// A day, month or year chosen starts its cursor at midnight with nothing of that day played: the
// place the cursor reached on the day before, ahead of midnight by more or less than the half
// hour a drag may go back, does not swallow the first minutes of the new one.
TEST_F(CalendarTest, ADragFromMidnightOfANewDayPlaysItsFirstTriggers) {
    const int64_t hour = 3'600'000, minute = 60'000;
    scenes = {{{0, 0}, {at(rule(0), 0, 0)}}, {{1, 0}, {at(rule(0), 0, 5 * minute)}}};
    playWrite.cells(2, 1);
    const std::function<void()> newDay[] = {[&] { calendar.setDay(6); },
                                            [&] { calendar.setMonth(6); },
                                            [&] { calendar.setYear(2025); }};
    for (const int64_t reached : {18 * hour, 10 * minute}) {
        for (const auto& choose : newDay) {
            show(2024, 5, 5);
            for (int64_t t = minute; t <= reached; t += minute) calendar.setTime(t, true);
            choose();
            playWrite.started.clear();
            for (int64_t t = minute; t <= hour; t += minute) calendar.setTime(t, true);
            EXPECT_EQ(playWrite.started, (std::vector<Address>{{0, 0}, {1, 0}}))
                << "reached " << reached / minute << " min";
        }
    }
}

TEST_F(CalendarTest, ChangingTheYearLeavesScenesPlaying) {
    playWrite.cells(1, 1);
    playWrite.selectScene(0, 0, false);
    calendar.setYear(2031);
    EXPECT_EQ(playWrite.playing(), (std::vector<Address>{{0, 0}}));
    EXPECT_EQ(calendar.currentMonth, 1);
    calendar.setMonth(4);
    EXPECT_TRUE(playWrite.playing().empty());
    calendar.setLocation(std::nullopt);
    EXPECT_DOUBLE_EQ(calendar.latitude, 50.820576);
    EXPECT_DOUBLE_EQ(calendar.longitude, -0.136448);
}

// The library gives sunrise in the zone's standard time, as a device computes it: the calendar
// adds the daylight saving the clock keeps, and nothing more, with a device's zone or, without
// one, the process's own.
TEST_F(CalendarTest, SunTriggersShowTheClockTimeOfTheZone) {
    constexpr int64_t hour = 3'600'000, minute = 60'000;
    calendar.sunTimes = [](int32_t, int32_t, int32_t, double, double, int32_t zone) {
        const int64_t day = 24 * hour;
        auto inDay = [day](int64_t t) { return ((t % day) + day) % day; };
        return std::pair<int64_t, int64_t>{inDay(6 * hour + zone * minute),
                                           inDay(18 * hour + zone * minute)};
    };
    struct Case {
        const char* zone;
        std::optional<int32_t> deviceZone;
        int month, day;
        int64_t sunrise;
    };
    for (const Case& c :
         {Case{"Europe/Paris", 60, 6, 21, 8 * hour}, Case{"Europe/Paris", 60, 12, 21, 7 * hour},
          Case{"Europe/Paris", std::nullopt, 6, 21, 8 * hour},
          Case{"America/St_Johns", -210, 7, 1, 3 * hour + 30 * minute},
          Case{"Australia/Lord_Howe", 630, 12, 21, 17 * hour},
          Case{"Pacific/Kiritimati", 840, 12, 31, 20 * hour}, Case{"UTC", 60, 6, 21, 7 * hour}}) {
        ScopedZone zone(c.zone);
        if (c.deviceZone)
            calendar.setLocation(std::tuple<double, double, int32_t>{48.9, 2.3, *c.deviceZone});
        else
            calendar.setLocation(std::nullopt);
        CalendarTriggerRule sunrise = at(rule(1, c.month - 1, c.day - 1), 1, 0);
        scenes = {{{0, 0}, {sunrise}}};
        show(2027, c.month, c.day);
        ASSERT_EQ(calendar.timeTriggerArray.size(), 1u) << c.zone;
        EXPECT_EQ(calendar.timeTriggerArray.begin()->first, c.sunrise)
            << c.zone << " " << c.month << "-" << c.day;
    }
}

TEST_F(CalendarTest, NoOpenDeviceGivesTheDefaultPlace) {
    calendar.setLocation(std::tuple<double, double, int32_t>{48.1, 11.6, 60});
    PlendraTest::CountedCalendarView shown;
    const auto attached = calendar.attach(shown);
    const int& loads = shown.triggerLists;
    calendar.readDeviceLocation();
    EXPECT_DOUBLE_EQ(calendar.latitude, 50.820576);
    EXPECT_EQ(calendar.timeZone, 0);
    EXPECT_EQ(loads, 1);
}

}  // namespace
