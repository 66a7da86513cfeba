#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../Store/StoreTestSupport.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "HardwareLink/SceneRules.h"
#include "PickedDevice.h"
#include "SceneRulesFuzzOne.h"
#include "Store/ProjectManager.h"

using namespace Plendra;

namespace {

using Settings = std::vector<uint32_t>;

TEST(NSAChannelCreator, ChannelsBeforeTheDimmerHaveDimmerFlagZero) {
    struct Case {
        std::vector<std::string> letters;
        Settings expected;
    };
    const Case cases[] = {
        {{"D", "R", "G", "B"}, {7, 1, 1, 0, 0, 25, 1, 1, 0, 0, 26, 1, 1, 0, 0, 27, 1, 1, 0, 0}},
        {{"R", "G", "B", "D"}, {25, 1, 0, 0, 0, 26, 1, 0, 0, 0, 27, 1, 0, 0, 0, 7, 1, 1, 0, 0}},
        {{"Cw", "Ww", "A", "Ct"}, {31, 1, 1, 0, 12910591, 31, 1, 1, 0,       16766607,
                                   31, 1, 1, 0, 48895,    31, 1, 1, 5362175, 16775376}},
        // Letters of no single channel, and none at all, read as white.
        {{"RGB", "MC", "", "O"},
         {31, 1, 1, 0, 16777215, 31, 1, 1, 0, 16777215, 31, 1, 1, 0, 16777215, 0, 1, 1, 0, 0}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSAChannelCreator::channelSettings(c.letters), c.expected) << c.letters.size();
}

class ShowSettings : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};

    TessaroFixture* fixture(int16_t address, std::vector<std::string> letters, int16_t rows = 1,
                            int16_t columns = 1, bool patched = true) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setAddress(address);
        f->setRows(rows);
        f->setColumns(columns);
        f->setPatching(patched);
        // Added out of number order: the settings follow the channel numbers.
        for (int i = int(letters.size()) - 1; i >= 0; --i) {
            auto* c = pm.context().insert<Channel>();
            c->setChannelNumber(int16_t(i + 1));
            c->setInitials(letters[size_t(i)]);
            f->addChannelObject(c);
        }
        return f;
    }
    static Settings row(const Settings& all, int64_t channel) {
        return Settings(all.begin() + channel * 5, all.begin() + channel * 5 + 5);
    }
};

TEST_F(ShowSettings, EveryShowChannelHasItsFixturesRowWhateverTheFixtureOrder) {
    // A 2-cell RGB strip in universe 2 (slot 512 on), a dimmer fixture at 3.
    auto* strip = fixture(512, {"R", "G", "B"}, 1, 2);
    auto* lamp = fixture(3, {"R", "D"});
    auto* unpatched = fixture(-1, {"W"}, 1, 1, false);
    // Unpatched where the lamp is patched: clearing a patch leaves its address, and an
    // unpatched fixture drives no channel, so it sets none of their rows either.
    auto* ghost = fixture(3, {"W", "Ct"}, 1, 1, false);
    const int64_t count = NSAChannelCreator::showChannelCount({strip, lamp, unpatched, ghost});
    EXPECT_EQ(count, 512 + 6);
    for (const auto& order :
         {std::vector{strip, lamp, unpatched, ghost}, std::vector{ghost, unpatched, lamp, strip}}) {
        const Settings all = NSAChannelCreator::showSettings(order, count);
        ASSERT_EQ(all.size(), size_t(count) * 5);
        EXPECT_EQ(row(all, 0), (Settings{0, 1, 1, 0, 0}));  // unused: "O"
        EXPECT_EQ(row(all, 3), (Settings{25, 1, 0, 0, 0}));
        EXPECT_EQ(row(all, 4), (Settings{7, 1, 1, 0, 0}));
        EXPECT_EQ(row(all, 5), (Settings{0, 1, 1, 0, 0}));
        for (int cell = 0; cell < 2; ++cell) {
            EXPECT_EQ(row(all, 512 + cell * 3), (Settings{25, 1, 1, 0, 0}));
            EXPECT_EQ(row(all, 514 + cell * 3), (Settings{27, 1, 1, 0, 0}));
        }
    }
    // A count that cuts a fixture off: only what lies inside is written.
    const Settings cut = NSAChannelCreator::showSettings({strip, lamp}, 514);
    ASSERT_EQ(cut.size(), 514u * 5);
    EXPECT_EQ(row(cut, 513), (Settings{26, 1, 1, 0, 0}));
    EXPECT_TRUE(NSAChannelCreator::showSettings({strip}, 0).empty());
    // Addressed within universe 2, as some projects store it: the channels it plays there.
    auto* within = fixture(3, {"R", "D"});
    within->setUniverse(2);
    const int64_t end = NSAChannelCreator::showChannelCount({within});
    EXPECT_EQ(end, 512 + 5);
    EXPECT_EQ(row(NSAChannelCreator::showSettings({within}, end), 516), (Settings{7, 1, 1, 0, 0}));
}

// The card's channels read back as letters: a dimmer flag of 0 marks the letter with "'".
std::vector<std::string> decoded(const Settings& all, int64_t from, int64_t to) {
    const std::pair<Settings, std::string> kinds[] = {
        {{25, 0, 0}, "R"},         {{26, 0, 0}, "G"},     {{27, 0, 0}, "B"},
        {{7, 0, 0}, "D"},          {{0, 0, 0}, "O"},      {{31, 0, 12910591}, "Cw"},
        {{31, 0, 16766607}, "Ww"}, {{31, 0, 48895}, "A"}, {{31, 5362175, 16775376}, "Ct"},
        {{31, 0, 16777215}, "W"}};
    std::vector<std::string> out;
    for (int64_t c = from; c < to; ++c) {
        const auto* r = all.data() + c * 5;
        std::string letter = "?";
        for (const auto& [k, name] : kinds)
            if (r[0] == k[0] && r[3] == k[1] && r[4] == k[2]) letter = name;
        out.push_back(letter + (r[2] == 0 ? "'" : ""));
    }
    return out;
}

// A fixture running past its universe's last channel plays only what lies inside it: the card
// must not give its remaining settings to the next universe's first channels, another
// fixture's, which would then fade, dim or colour as that other fixture's letters never ask.
TEST_F(ShowSettings, AFixturePastItsUniversesEndSetsNoChannelBeyondIt) {
    struct Placed {
        int16_t address;
        int16_t universe;
        std::vector<std::string> letters;
        int16_t cells = 1;
    };
    struct Case {
        const char* name;
        std::vector<Placed> fixtures;  // the one running past listed last: it writes last
        int64_t from;
        std::vector<std::string> card;  // the channels from `from` to the count's end
    };
    const Case cases[] = {
        {"ending at the last channel",
         {{512, 2, {"R", "G", "B"}}, {508, 1, {"R", "G", "B", "D"}}},
         508,
         {"R'", "G'", "B'", "D", "R", "G", "B"}},
        {"one past, nothing beyond", {{509, 1, {"D", "Ct", "A", "W"}}}, 509, {"D", "Ct", "A", "O"}},
        {"several past over a neighbour",
         {{512, 2, {"R", "G", "B"}}, {510, 1, {"Cw", "Ww", "D", "R", "G"}}},
         510,
         {"Cw'", "Ww'", "R", "G", "B"}},
        {"past the last universe", {{1022, 2, {"R", "G", "B", "W"}}}, 1022, {"R", "G", "O", "O"}},
        {"addressed within its universe",
         {{510, 2, {"R", "G", "B", "W"}}},
         1022,
         {"R", "G", "O", "O"}},
        // Each cell plays from its own start: the third starts in the second universe.
        {"a strip's cell across the end",
         {{508, 1, {"R", "G", "B"}, 3}},
         508,
         {"R", "G", "B", "R", "O", "O", "R", "G", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TessaroFixture*> placed;
        for (const auto& p : c.fixtures) {
            placed.push_back(fixture(p.address, p.letters, 1, p.cells));
            placed.back()->setUniverse(p.universe);
        }
        const int64_t count = NSAChannelCreator::showChannelCount(placed);
        ASSERT_EQ(count, c.from + int64_t(c.card.size()));
        const Settings all = NSAChannelCreator::showSettings(placed, count);
        ASSERT_EQ(all.size(), size_t(count) * 5);
        EXPECT_EQ(decoded(all, c.from, count), c.card);
    }
}

// A project brought in may hold a grid of no rows or columns, or a single fixture stored with
// several cells. The canvas draws and plays one cell of a single fixture and at least one row
// and column of a grid; the patch and the card count those same cells, so the card neither
// plays dark what the window lights nor gives settings to the channels after it.
TEST_F(ShowSettings, TheCardAndThePatchCountTheCellsTheCanvasPlays) {
    struct Case {
        const char* name;
        int16_t shape, rows, columns;
        std::vector<std::string> card;  // channels 2 to 10
    };
    const std::vector<std::string> one = {"R", "G", "B", "O", "O", "O", "O", "O", "O"};
    const Case cases[] = {
        {"grid of no rows", 3, 0, 2, {"R", "G", "B", "R", "G", "B", "O", "O", "O"}},
        {"strip of no columns", 4, 3, 0, {"R", "G", "B", "R", "G", "B", "R", "G", "B"}},
        {"grid of nothing", 3, 0, 0, one},
        {"round with several cells", 1, 2, 3, one},
        {"colour with several cells", 2, 3, 1, one},
        {"square with several cells", 5, 2, 2, one},
        {"a grid as stored", 3, 1, 2, {"R", "G", "B", "R", "G", "B", "O", "O", "O"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = fixture(2, {"R", "G", "B"}, c.rows, c.columns);
        f->setShape(c.shape);
        const int64_t played = int64_t(std::count(c.card.begin(), c.card.end(), "R"));
        EXPECT_EQ(NSAChannelCreator::showChannelCount({f}), 2 + 3 * played);
        EXPECT_EQ(decoded(NSAChannelCreator::showSettings({f}, 11), 2, 11), c.card);
        pm.context().deleteObject(f);
    }
}

TEST_F(ShowSettings, TheWriterBuildsItsSettingsUpToTheLastPatchedChannel) {
    PlayWriteTest::PickedDevice none;
    QorStandAloneManager writer{none};
    writer.settingChannelArray = {9, 9, 9};
    auto* lamp = fixture(3, {"R", "D"});
    writer.buildSettingChannelArray({lamp, fixture(-1, {"W"}, 1, 1, false)});
    ASSERT_EQ(writer.settingChannelArray.size(), 5u * 5);
    EXPECT_EQ(row(writer.settingChannelArray, 4), (Settings{7, 1, 1, 0, 0}));
    writer.buildSettingChannelArray({});
    EXPECT_TRUE(writer.settingChannelArray.empty());
    // A project brought in with a grid of 32767 by 32767 cells: its count of channels, told to
    // the capacity check, runs to billions, but no show holds more than 65535 of them.
    auto* huge = fixture(0, {"R", "G", "B"}, 32767, 32767);
    EXPECT_EQ(NSAChannelCreator::showChannelCount({huge}), int64_t(3) * 32767 * 32767);
    writer.buildSettingChannelArray({huge});
    ASSERT_EQ(writer.settingChannelArray.size(), size_t(65535) * 5);
    EXPECT_EQ(row(writer.settingChannelArray, 3), (Settings{25, 1, 1, 0, 0}));
    EXPECT_EQ(row(writer.settingChannelArray, 65532), (Settings{25, 1, 1, 0, 0}));
    // The cell at 510 ends with its universe: 512 is the next universe's, and nobody's.
    EXPECT_EQ(row(writer.settingChannelArray, 512), (Settings{0, 1, 1, 0, 0}));
}

TEST(SceneRuleBuilder, PortsLoopsAndTheirBadValues) {
    const std::pair<int64_t, std::optional<uint32_t>> ports[] = {{0, std::nullopt},
                                                                 {1, 1},
                                                                 {3, 4},
                                                                 {8, 128},
                                                                 {9, 1},
                                                                 {10, 2},
                                                                 {65543, 65535},
                                                                 {65544, std::nullopt},
                                                                 {-1, std::nullopt}};
    for (auto [port, value] : ports) {
        std::string why;
        EXPECT_EQ(SceneRuleBuilder::portValue(port, &why), value) << port;
        EXPECT_EQ(why.empty(), port == 0 || value.has_value()) << port;
    }
    std::string why;
    EXPECT_EQ(SceneRuleBuilder::loopCount(5, &why), 5u);
    EXPECT_EQ(SceneRuleBuilder::loopCount(0, &why), std::nullopt);
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(SceneRuleBuilder::loopCount(-3, &why), std::nullopt);
    EXPECT_FALSE(why.empty());
}

TEST(SceneRuleBuilder, CalendarTriggersBecomeTheirTimeConditions) {
    using K = TimeRule::Kind;
    auto weekly = [](int64_t first, std::optional<int64_t> last) {
        StoredTrigger t;
        t.dayType = 2;
        t.triggerTime = 90000;
        t.dayParam1 = first;
        t.dayParam2 = last;
        return t;
    };
    StoredTrigger date;
    date.dayType = 1;
    date.dayParam1 = 11;
    date.dayParam2 = 24;
    date.triggerTime = 59999;
    StoredTrigger leapDay = date;
    leapDay.dayParam1 = 1;
    leapDay.dayParam2 = 28;
    StoredTrigger sunset = date;
    sunset.dayType = 0;
    sunset.triggerTimeType = 2;
    sunset.triggerTime = -30 * 60000;
    StoredTrigger months;
    months.startMonth = 2;
    months.startDayOfMonth = 9;
    months.endDayOfMonth = 19;
    months.triggerTime = 8 * 3600000;
    // A span of months without days, as an imported project may hold it, is whole months.
    StoredTrigger wholeMonths = months;
    wholeMonths.startMonth = 10;
    wholeMonths.endMonth = 1;
    wholeMonths.startDayOfMonth.reset();
    wholeMonths.endDayOfMonth.reset();
    StoredTrigger repeated = months;
    repeated.startMonth.reset();
    repeated.repeatingTimeInterval = 15 * 60000;
    repeated.repeatingStopTime = 10 * 3600000;
    StoredTrigger repeatedDate = date;
    repeatedDate.repeatingTimeInterval = 60000;
    repeatedDate.repeatingStopTime = 120000;
    // Twelve hours either side of the sun is as far as a coded hour reaches.
    StoredTrigger longBeforeSunrise = sunset;
    longBeforeSunrise.triggerTimeType = 1;
    longBeforeSunrise.triggerTime = -12 * 3600000;
    StoredTrigger longAfterSunset = sunset;
    longAfterSunset.triggerTime = 12 * 3600000 + 59999;

    struct Case {
        const char* what;
        StoredTrigger trigger;
        TimeRule expected;
    };
    const Case cases[] = {
        {"weekly 0 to 4", weekly(0, 4), {K::Between2DaysAtHour, 1, 33, 12, 37, 1, 0, 0, 0}},
        {"weekly from 6",
         weekly(6, std::nullopt),
         {K::Between2DaysAtHour, 1, 32, 12, 32, 1, 0, 0, 0}},
        {"date", date, {K::SpecificDayAtHour, 12, 25, 0, 0, 0, 0, 0, 0}},
        {"leap day", leapDay, {K::SpecificDayAtHour, 2, 29, 0, 0, 0, 0, 0, 0}},
        {"sunset", sunset, {K::EveryDayAtHour, 0, 0, 0, 0, -30, 2, 0, 0}},
        {"within months", months, {K::Between2DaysAtHour, 3, 10, 12, 20, 480, 0, 0, 0}},
        {"whole months over the year's end",
         wholeMonths,
         {K::Between2DaysAtHour, 11, 1, 2, 31, 480, 0, 0, 0}},
        {"repeated", repeated, {K::EveryDayRepeated, 0, 0, 0, 0, 480, 0, 600, 15}},
        {"repeated date", repeatedDate, {K::SpecificDayRepeated, 12, 25, 0, 0, 0, 0, 2, 1}},
        {"12 hours before sunrise",
         longBeforeSunrise,
         {K::EveryDayAtHour, 0, 0, 0, 0, -720, 1, 0, 0}},
        {"12 hours after sunset", longAfterSunset, {K::EveryDayAtHour, 0, 0, 0, 0, 720, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string why;
        auto rule = SceneRuleBuilder::timeRule(c.trigger, &why);
        ASSERT_TRUE(rule) << c.what << ": " << why;
        EXPECT_EQ(*rule, c.expected) << c.what;
    }
}

TEST(SceneRuleBuilder, StoredValuesNoConditionCanBeMadeOfAreRefusedWithAReason) {
    auto with = [](auto change) {
        StoredTrigger t;
        t.dayType = 2;
        t.dayParam1 = 1;
        t.triggerTime = 60000;
        change(t);
        return t;
    };
    const std::pair<const char*, StoredTrigger> cases[] = {
        {"day type 4", with([](auto& t) { t.dayType = 4; })},
        {"day type -1", with([](auto& t) { t.dayType = -1; })},
        {"time type 3", with([](auto& t) { t.triggerTimeType = 3; })},
        {"time past the day", with([](auto& t) { t.triggerTime = 86400000; })},
        {"time beyond 32 bits", with([](auto& t) { t.triggerTime = int64_t(1) << 40; })},
        {"negative clock time", with([](auto& t) { t.triggerTime = -1; })},
        {"sunrise -12:01",
         with([](auto& t) { t.triggerTimeType = 1, t.triggerTime = -721 * 60000; })},
        {"sunset +23:59",
         with([](auto& t) { t.triggerTimeType = 2, t.triggerTime = 1439 * 60000; })},
        {"no weekday", with([](auto& t) { t.dayParam1.reset(); })},
        {"weekday 7", with([](auto& t) { t.dayParam1 = 7; })},
        {"negative weekday", with([](auto& t) { t.dayParam1 = -8; })},
        {"month 12", with([](auto& t) { t.startMonth = 12; })},
        {"date without day",
         with([](auto& t) { t.dayType = 1, t.dayParam1 = 0, t.dayParam2.reset(); })},
        {"30 February", with([](auto& t) { t.dayType = 1, t.dayParam1 = 1, t.dayParam2 = 29; })},
        {"31 April", with([](auto& t) { t.dayType = 1, t.dayParam1 = 3, t.dayParam2 = 30; })},
        {"every day from a negative day",
         with([](auto& t) { t.dayType = 0, t.startMonth = 1, t.startDayOfMonth = -1; })},
        {"every day until day 31 of the month",
         with([](auto& t) { t.dayType = 0, t.startMonth = 1, t.endDayOfMonth = 31; })},
        {"repeated without stop", with([](auto& t) { t.repeatingTimeInterval = 60000; })},
        {"repeated every 0",
         with([](auto& t) { t.repeatingTimeInterval = 0, t.repeatingStopTime = 0; })},
    };
    for (const auto& [what, trigger] : cases) {
        std::string why;
        EXPECT_FALSE(SceneRuleBuilder::timeRule(trigger, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

}  // namespace

namespace {

// The fuzz entry over seeded inputs: every rule made keeps the device's ranges.
TEST(SceneRulesFuzz, SeededInputsKeepTheRanges) {
    std::mt19937 random(20261227);
    for (int run = 0; run < 3000; ++run) {
        std::vector<uint8_t> bytes(random() % 200);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        PlendraFuzz::sceneRulesOne(bytes.data(), bytes.size());
    }
    PlendraFuzz::sceneRulesOne(nullptr, 0);
}

}  // namespace
