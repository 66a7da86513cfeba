/*
 * Checks the calendar and clock arithmetic behind Qor_RtcInterface: time zone lookup, daylight
 * saving changes, weekdays, and sunrise and sunset. Clock serves as a device whose stored zone,
 * place and rules are plain fields, which the base reads through the overridden getters. Where an
 * independent answer can be had, the tests compare with zdump and with Python's datetime over many
 * years; elsewhere they use fixed dates. Dates are handed in by the tests, so the results do not
 * depend on the current time.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/DoomsdayDate.h"
#include "Runtime/Qor_MasterObject.h"
#include "support/Qor_ToolRunner.h"

namespace {

using RtcData = Qor_RtcInterface::RtcData;
using Rule = Qor_RtcInterface::FullDstParamStruct;

// A clock whose stored zone, place and DST rule the test sets.
class Clock : public Qor_RtcInterface {
public:
    bool getRtc(RtcData&) override { return false; }
    bool setRtc(const RtcData&) override { return false; }
    // Driven by the same flag as isFullDstParam, so the two answers always agree.
    int getAdvancedRtcSupport() const override { return full ? 2 : 1; }
    // The outputs are filled even when the answer is false, so the base has to go by the return
    // value and not by the numbers.
    bool getSunriseSunsetParam(int& zone, double& latitude, double& longitude) override {
        zone = zoneMinutes;
        latitude = lat;
        longitude = lon;
        return known;
    }
    bool setSunriseSunsetParam(int, double, double) override { return false; }
    bool isFullDstParam() const override { return full; }
    // The order is day before month, for the start and then for the end. The four values must keep
    // that order in simple.
    bool getSimpleDstParam(uint8_t& startDay, uint8_t& startMonth, uint8_t& endDay,
                           uint8_t& endMonth) override {
        startDay = simple[0];
        startMonth = simple[1];
        endDay = simple[2];
        endMonth = simple[3];
        return true;
    }
    bool getFullDstParam(FullDstParamStruct& param) override {
        param = rule;
        return true;
    }
    bool setSimpleDstParam(uint8_t, uint8_t, uint8_t, uint8_t) override { return false; }
    bool setFullDstParam(const FullDstParamStruct&) override { return false; }
    bool isSupportedNtp() const override { return false; }
    bool setNtpServer(bool, const std::string&) override { return false; }
    bool getNtpServer(bool&, std::string&) override { return false; }

    bool full = true;
    bool known = true;
    int zoneMinutes = 60;
    double lat = 48.8566, lon = 2.3522;
    // Two triples, start and then end, of weekday, week and month. Weekday 0 is Sunday. Weeks
    // count from 0, so 1 is the second one, and 4 stands for the last.
    Rule rule{0, 4, 3, 0, 4, 10};  // last Sunday of March to last Sunday of October
    // All zero stands for no stored rule. It comes into play once full is false.
    uint8_t simple[4] = {0, 0, 0, 0};
};

// Day first, then month, so 14 March is the pair (14, 3).
std::pair<int, int> dayMonth(const RtcData& r) { return {r.dayOfMonth, r.month}; }

}  // namespace

TEST(RtcInterfaceDst, TimeZonesByTableOrder) {
    Qor_MasterObject::instance();
    const auto list = Qor_RtcInterface::getTimeZoneList();
    // The table has 32 entries, so valid indexes run from 0 to 31.
    ASSERT_EQ(list.size(), 32u);
    EXPECT_EQ(list[9].getName(), Qor_WString(L"(GMT+5:30) India Standard Time"));
    // The offset is in minutes: 5 * 60 + 30 = 330.
    EXPECT_EQ(list[9].toInt(), 330);
    // The index is the place in the table and does not rise with the offset: 0 is at 0 and 120 at
    // 3, while the negative offsets tested lie from 22 to 31. An offset without an entry, such as
    // 45, gives -1.
    for (const auto& [minutes, index] : std::vector<std::pair<int, int>>{
             {45, -1}, {-180, 29}, {0, 0}, {120, 3}, {-420, 22}, {-300, 25}, {-60, 31}})
        EXPECT_EQ(Qor_RtcInterface::getTimeZoneIndex(minutes), index) << minutes;
}

TEST(RtcInterfaceDst, FullRulesGiveTheDaysZdumpKnows) {
    if (!toolAvailable("zdump")) GTEST_SKIP() << "no zdump";
    // Europe/Paris: last Sundays of March and October; America/New_York: second Sunday of
    // March, first Sunday of November.
    const std::vector<std::pair<std::string, Rule>> zones = {
        {"Europe/Paris", Rule{0, 4, 3, 0, 4, 10}}, {"America/New_York", Rule{0, 1, 3, 0, 0, 11}}};
    // The match begins at the equals sign, so it reads the local time and not the UT part before
    // it. The groups are month, day, year and the DST flag.
    const std::regex line(R"(= \w+ (\w+) +(\d+) [\d:]+ (\d+) \w+ isdst=(\d))");
    // Holds just the months in which the two zones change. With any other month, at() throws and
    // the test fails.
    const std::map<std::string, int> months = {{"Mar", 3}, {"Oct", 10}, {"Nov", 11}};
    for (const auto& [zone, rule] : zones) {
        bool ok = false;
        const std::string out = runTool("zdump -v -c 2020,2031 " + zone, &ok);
        ASSERT_TRUE(ok) << zone;
        std::istringstream lines(out);
        std::string text;
        // -1 means that no line has been read yet for this zone. The first line then sets the
        // state without counting as a change.
        int previous = -1, checked = 0;
        while (std::getline(lines, text)) {
            std::smatch m;
            if (!std::regex_search(text, m, line)) continue;
            const int dst = std::stoi(m[4]);
            // The first line of a new DST state is the change's own day.
            if (previous != -1 && dst != previous) {
                RtcData start, end;
                Qor_RtcInterface::computeDstChange(rule, std::stoul(m[3]), start, end);
                // A flag that has just become 1 marks the start of DST, one that has become 0 its
                // end.
                const RtcData& change = dst ? start : end;
                EXPECT_EQ(dayMonth(change), std::make_pair(std::stoi(m[2]), months.at(m[1])))
                    << zone << " " << text;
                // The computed changes are at 02:00. The hour printed by zdump is not captured, so
                // it plays no part here.
                EXPECT_EQ(change.hours, 2);
                ++checked;
            }
            previous = dst;
        }
        // Eleven years, 2020 to 2030, with two changes each. The count keeps the test from passing
        // when no line matched.
        EXPECT_EQ(checked, 22) << zone;
    }
    RtcData start, end;
    // In March 2021 the Sundays begin on the 7th, so the second one is the 14th.
    Qor_RtcInterface::computeDstChange(Rule{0, 1, 3, 0, 4, 10}, 2021, start, end);
    EXPECT_EQ(dayMonth(start), std::make_pair(14, 3));
}

TEST(RtcInterfaceDst, WeekdaysAsPythonsCalendarHasThem1583To2400) {
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    // Python counts weekdays from Monday as 0. Adding 1 modulo 7 makes Sunday 0 and Monday 1, as
    // DoomsdayDate counts them. A date that does not exist, such as 29 February in a common year,
    // is printed with -1.
    const std::string out = Qor_ToolRunner::runPython(dir.path(), R"(
import datetime
for y in range(1583, 2401):
    for m in (1, 2, 3, 6, 12):
        for d in (1, 28) if m != 2 else (1, 28, 29):
            try:
                print(y, m, d, (datetime.date(y, m, d).weekday() + 1) % 7)
            except ValueError:
                print(y, m, d, -1)
)",
                                                      &ok);
    ASSERT_TRUE(ok);
    std::istringstream lines(out);
    int y, m, d, weekday, count = 0;
    while (lines >> y >> m >> d >> weekday) {
        DoomsdayDate date(true);
        // Set takes the month before the day, unlike RtcData::at, which takes the day first.
        const bool valid = date.Set(m, d, y, true);
        ASSERT_EQ(valid, weekday >= 0) << y << "-" << m << "-" << d;
        if (valid) {
            ASSERT_EQ(date.Weekday(), weekday) << y << "-" << m << "-" << d;
        }
        ++count;
    }
    // 1583 to 2400 is 818 years, with two days in four of the months and three in February, 11 in
    // all. Output that broke off early would end the loop without an error, and this count would
    // show it.
    EXPECT_EQ(count, 818 * 11);
    // 10 October 1582 is one of the days dropped when the Gregorian calendar was introduced: the
    // strict object refuses it, the lax one accepts it. 31 April is refused as well, since April
    // has 30 days.
    DoomsdayDate strict(true), lax(false);
    EXPECT_FALSE(strict.Set(10, 10, 1582, true));
    EXPECT_TRUE(lax.Set(10, 10, 1582, true));
    EXPECT_FALSE(strict.Set(4, 31, 2024, true));
    // Weekdays run from 0 to 6, so 7 is the first number without a name.
    EXPECT_EQ(DoomsdayDate::WeekdayStr(7), "Not Valid");
}

TEST(RtcInterfaceDst, DstBetweenTheChangesAndTheOffset) {
    Qor_MasterObject::instance();
    Clock clock;
    // The default rule gives 28 March and 31 October for 2021, both at 02:00. Neither instant
    // belongs to DST: 02:00:00 in March is still standard time and 02:00:01 is not, while 02:00:00
    // in October is already standard time.
    struct Case {
        RtcData date;
        bool dst;
    } const northern[] = {{RtcData::at(21, 6, 2021, 12, 0, 0), true},
                          {RtcData::at(15, 1, 2021, 12, 0, 0), false},
                          {RtcData::at(28, 3, 2021, 2, 0, 0), false},  // the change itself
                          {RtcData::at(28, 3, 2021, 2, 0, 1), true},
                          {RtcData::at(31, 10, 2021, 2, 0, 0), false}};
    for (const Case& c : northern) {
        EXPECT_EQ(clock.isDst(c.date), c.dst) << int(c.date.month) << "/" << int(c.date.dayOfMonth);
        // The offset is the zone's 60 minutes, plus another 60 during DST.
        EXPECT_EQ(clock.getGmtOffset(c.date), c.dst ? 120 : 60);
    }
    // A southern rule: October to March.
    clock.rule = Rule{0, 0, 10, 0, 0, 3};
    // The start month, 10, comes after the end month, 3, so DST runs across the turn of the year:
    // January is inside it and June outside.
    EXPECT_TRUE(clock.isDst(RtcData::at(15, 1, 2021, 12, 0, 0)));
    EXPECT_FALSE(clock.isDst(RtcData::at(15, 6, 2021, 12, 0, 0)));
    // No rule stored: never DST.
    clock.full = false;
    EXPECT_FALSE(clock.isDst(RtcData::at(21, 6, 2021, 12, 0, 0)));
    EXPECT_EQ(clock.getGmtOffset(RtcData::at(21, 6, 2021, 12, 0, 0)), 60);
    // A simple rule is read into the change records at 02:00.
    clock.simple[0] = 1, clock.simple[1] = 4, clock.simple[2] = 1, clock.simple[3] = 9;
    RtcData start, end;
    // The simple rule set above runs from 1 April to 1 September, so 21 June lies inside it.
    ASSERT_TRUE(clock.getDstChange(2021, start, end));
    EXPECT_EQ(start, RtcData::at(1, 4, 2021, 2, 0, 0));
    EXPECT_TRUE(clock.isDst(RtcData::at(21, 6, 2021, 12, 0, 0)));
}

TEST(RtcInterfaceDst, SunriseAtTheStoredPlaceCountsDst) {
    Qor_MasterObject::instance();
    Clock clock;
    RtcData rise, set;
    // The hour of the date passed in must not matter: midnight and noon give the same times for
    // the day.
    for (unsigned hour : {0u, 12u}) {
        ASSERT_TRUE(clock.getSunriseAndSunset(RtcData::at(21, 6, 2021, hour, 0, 0), rise, set));
        // 05:48 is 03:48 UTC plus 60 minutes for the zone and 60 for DST.
        EXPECT_EQ(rise, RtcData::at(21, 6, 2021, 5, 48, 0));
        EXPECT_EQ(set, RtcData::at(21, 6, 2021, 21, 56, 0));
    }
    clock.known = false;
    // An unmistakable time, so that a write by the failing call would show.
    RtcData untouched = RtcData::at(1, 1, 2000, 1, 1, 1), other = untouched;
    EXPECT_FALSE(clock.getSunriseAndSunset(RtcData::at(21, 6, 2021, 12, 0, 0), untouched, other));
    EXPECT_EQ(untouched, RtcData::at(1, 1, 2000, 1, 1, 1));
    // Ordering ignores weekday and day of the year.
    RtcData a = RtcData::at(1, 1, 2021, 0, 0, 0), b = a;
    b.weekDay = 3;
    EXPECT_EQ(a, b);
    EXPECT_LT(a, RtcData::at(1, 1, 2021, 0, 0, 1));
    // The month weighs more than the day: 1 February comes after 31 January although its day
    // number is smaller.
    EXPECT_GT(RtcData::at(1, 2, 2020, 0, 0, 0), RtcData::at(31, 1, 2020, 23, 59, 59));
}

// A zone of five and a half hours shifts the times by its half hour too.
TEST(RtcInterfaceDst, SunriseInAHalfHourZone) {
    Qor_MasterObject::instance();
    Clock clock;
    // With the full rule off and the simple one all zero, no DST is added to the times below.
    clock.full = false;
    clock.zoneMinutes = 330;
    clock.lat = 28.6139;
    clock.lon = 77.2090;
    RtcData rise, set;
    ASSERT_TRUE(clock.getSunriseAndSunset(RtcData::at(20, 3, 2021, 12, 0, 0), rise, set));
    // 06:26 is 00:56 UTC plus 5:30. A zone cut to whole hours would give 05:56.
    EXPECT_EQ(rise, RtcData::at(20, 3, 2021, 6, 26, 0));
    EXPECT_EQ(set, RtcData::at(20, 3, 2021, 18, 30, 0));
}
