/*
 * Checks the three duration texts against fixed examples and the hours form also against the
 * system's date command, then the size labels and their stored codes.
 */
#include "Ground/DurationFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "Patch/SizeType.h"

using namespace Plendra;

namespace {

// Formats seconds since the epoch as a UTC time of day, which equals a duration below 24 hours. If
// the command can't be run or prints nothing, the result is empty and the comparison fails.
std::string dateOf(int64_t seconds) {
    std::string command = "date -u -d @" + std::to_string(seconds) + " +%H:%M:%S";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 64> out{};
    if (!pipe || !fgets(out.data(), out.size(), pipe.get())) return {};
    std::string s = out.data();
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

TEST(DurationFormat, Examples) {
    struct Case {
        int64_t ms;
        std::string duration, hours, minutes;
    };
    // For example 3661010 ms is 1 h, 1 min, 1 s and 10 ms: the last part counts hundredths, so 10
    // ms reads 01, and the minutes form runs on to 61. Negative input reads as zero.
    const Case cases[] = {
        {5230, "05.23", "00:00:05", "00:05"},
        {65000, "01:05.00", "00:01:05", "01:05"},
        {3661010, "01:01:01.01", "01:01:01", "61:01"},
        {86400000, "24:00:00.00", "24:00:00", "1440:00"},
        {0, "00.00", "00:00:00", "00:00"},
        {-5, "00.00", "00:00:00", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDuration(c.ms), c.duration) << c.ms;
        EXPECT_EQ(formatHoursMinutes(c.ms), c.hours) << c.ms;
        EXPECT_EQ(formatMinutesSeconds(c.ms), c.minutes) << c.ms;
    }
}

TEST(DurationFormat, HoursMinutesAgreeWithDateBelowADay) {
    // The added 999 ms must be cut off, not rounded up to the next second.
    for (int64_t s : {0, 9, 59, 60, 3599, 3600, 45296, 86399})
        EXPECT_EQ(formatHoursMinutes(s * 1000 + 999), dateOf(s)) << s;
}

TEST(SizeType, LabelsAndStoredCodes) {
    EXPECT_EQ(SizeTypes::shortNames(),
              (std::vector<std::string>{"XS", "S", "M", "L", "XL", "Various"}));
    EXPECT_EQ(SizeTypes::fromStoredCode(3), SizeType::L);
    // Various is the sixth label, but code 5 yields no size: only 0 to 4 do.
    EXPECT_EQ(SizeTypes::fromStoredCode(5), std::nullopt);
    EXPECT_EQ(SizeTypes::fromStoredCode(-1), std::nullopt);
}

}  // namespace
