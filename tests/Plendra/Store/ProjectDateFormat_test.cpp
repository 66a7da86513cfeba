/*
 * Checks that ProjectDateFormat reads and writes dates as Python does. Each sample is parsed into
 * seconds, compared with Python's timestamp, then formatted back in its own zone, so a parsing
 * error cannot hide behind a matching formatting error. Python is started through a command line,
 * so python3 must be installed.
 */
#include "Store/ProjectDateFormat.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

using namespace Plendra;

namespace {

// Python's own reading of the same text.
double pythonStrptime(const std::string& text) {
    // The text is put between single quotes in the command, so it must not contain one; stod
    // ignores the newline that print adds.
    return std::stod(StoreTest::run(
        "python3 -c 'import datetime,sys; print(datetime.datetime.strptime(sys.argv[1], "
        "\"%Y-%m-%d %H:%M:%S %z\").timestamp())' '" +
        text + "'"));
}

std::string pythonStrftime(double seconds, int offsetMinutes) {
    return StoreTest::run(
        "python3 -c 'import datetime,sys; z=datetime.timezone(datetime.timedelta(minutes=int("
        "sys.argv[2]))); print(datetime.datetime.fromtimestamp(float(sys.argv[1]), "
        "z).strftime(\"%d %b %Y - %H:%M\"), end=\"\")' " +
        std::to_string(seconds) + " " + std::to_string(offsetMinutes));
}

TEST(ProjectDateFormat, CloudDatesAndCardDatesAgreeWithPython) {
    struct Case {
        const char* text;
        const char* zone;
        int offsetMinutes;
    };
    // zone and offsetMinutes give the same offset twice and must agree: GMT-08:00 is -8 * 60 =
    // -480.
    for (auto c : {Case{"2026-03-01 10:00:00 +0000", "UTC", 0},
                   Case{"2026-12-31 23:59:59 +0530", "GMT+05:30", 330},
                   Case{"2024-02-29 01:02:03 -0800", "GMT-08:00", -480}}) {
        auto seconds = ProjectDateFormat::parse(c.text, ProjectDateFormat::kCloudPattern);
        ASSERT_TRUE(seconds) << c.text;
        EXPECT_DOUBLE_EQ(*seconds, pythonStrptime(c.text)) << c.text;
        EXPECT_EQ(ProjectDateFormat::format(*seconds, ProjectDateFormat::kCloudPattern, c.zone),
                  c.text);
        EXPECT_EQ(ProjectDateFormat::format(*seconds, ProjectDateFormat::kCardPattern, c.zone),
                  pythonStrftime(*seconds, c.offsetMinutes))
            << c.text;
    }
    // The pattern must match the whole text: a missing zone or trailing words make parse fail.
    for (const char* bad : {"", "2026-13-01 10:00:00 +0000", "2026-03-01 10:00:00", "yesterday",
                            "2026-03-01 10:00:00 +0000 and more"})
        EXPECT_FALSE(ProjectDateFormat::parse(bad, ProjectDateFormat::kCloudPattern)) << bad;
}

}  // namespace
