/*
 * Covers the list of a scene's calendar triggers: the texts of its rows, and adding, selecting and
 * deleting triggers together with the editor that shows the chosen one. The list and the editor
 * work on the same stored trigger objects, so a change made through the editor or directly on a
 * trigger shows in the next row text. A last test feeds odd bytes to the fuzz entry and huge
 * numbers to the interval field.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <optional>
#include <string>
#include <type_traits>

#include "../Selection/SceneSettingsRig.h"
#include "CalendarTriggersFuzzOne.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Timeline/CalendarTriggerTexts.h"
#include "Timeline/CalendarTriggeringViewModel.h"

namespace {

using namespace Plendra;

// The store's context and the hour are given too: a list without them does not compile.
static_assert(!std::is_constructible_v<CalendarTriggeringViewModel::Links, SceneSettingViewModel&,
                                       EditCalendarTriggerViewModel&>);
static_assert(
    !std::is_constructible_v<CalendarTriggeringViewModel::Links, SceneSettingViewModel&,
                             EditCalendarTriggerViewModel&, std::function<ObjectContext*()>>);

// The members are built in the order they are declared and each uses earlier ones: pm needs the
// folder, the engine and the rig need pm, and the list needs the settings and the editor.
// Reordering them would hand out references to objects not yet built.
class TriggerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the default locale for the whole process, as the expected texts are English. ICU
        // calls do nothing when status already holds an error, so it has to start as U_ZERO_ERROR.
        icu::Locale::setDefault(icu::Locale("en_GB"), status);
        settings.scene = pm.context().insert<TessaroScene>();
    }
    TessaroCalendarTrigger* add() {
        auto* t = pm.context().insert<TessaroCalendarTrigger>();
        settings.scene->addCalendarTriggersObject(t);
        return t;
    }

    UErrorCode status = U_ZERO_ERROR;
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    SelectionRig::SceneSettingsOf rig{pm, engine};
    SceneSettingViewModel& settings = rig.settings;
    EditCalendarTriggerViewModel editor;
    // The context is fetched when the list asks for it. The fixed hour of 14 makes a new trigger
    // start at 14:00 whatever the time of the run.
    CalendarTriggeringViewModel list{
        {settings, editor, [this] { return &pm.context(); }, [] { return 14; }}};
};

TEST_F(TriggerListTest, RowTexts) {
    struct Case {
        int16_t timeType;
        int64_t time;
        int16_t dayType;
        std::optional<int64_t> p1, p2;
        std::string first;
    };
    // For time type 0 the time is milliseconds since midnight: 50'400'000 is 14:00. For 1 and 2 it
    // is a signed offset from sunrise or sunset: -1'800'000 is half an hour before. Weekdays,
    // months and days count from 0, so weekday 4 is Friday, and 2 with 20 is 21st March. An
    // unknown day type such as 9 leaves the day text empty.
    const Case cases[] = {
        {0, 50'400'000, 0, {}, {}, "14:00  Every day"},
        {2, 0, 0, {}, {}, "Sunset   Every day"},
        {2, -1'800'000, 2, 4, {}, "Sunset -00:30  Every Friday"},
        {1, 5'400'000, 3, 0, 4, "Sunrise +01:30  Monday to Friday"},
        {0, 0, 1, 2, 20, "00:00  21st March"},
        {0, 0, 1, 1, 1, "00:00  2nd February"},
        // Imported indexes past the lists read as the nearest entry.
        {7, 60'000, 3, -5, 99, "00:01  Monday to Sunday"},
        {0, 0, 9, {}, {}, "00:00  "},
    };
    for (const auto& c : cases) {
        auto* t = add();
        t->setTriggerTimeType(c.timeType);
        t->setTriggerTime(c.time);
        t->setDayType(c.dayType);
        t->setDayParam1(c.p1);
        t->setDayParam2(c.p2);
        // add() puts its trigger at the end of the scene's list, so the newest is the last row.
        EXPECT_EQ(list.rowTexts(list.count() - 1).dateLine, c.first) << c.first;
    }
    // A row past the end gives empty text.
    EXPECT_EQ(list.rowTexts(99).dateLine, "");
}

TEST_F(TriggerListTest, SpanAndRepetitionLine) {
    auto* weekly = add();
    // The index has to be set before loading, since the load is told only the scene.
    editor.calendarTriggerIndex = 0;
    editor.loadCalendarTrigger(settings.scene);
    editor.selectDayType(2);
    editor.switchDateRange(true);
    editor.changeDateRange(2, std::nullopt, 4, std::nullopt);
    // A weekday rule runs the whole months, on the device and in the calendar.
    EXPECT_EQ(list.rowTexts(0).rangeLine, "From March Until May. ");
    weekly->setDayType(0);
    // The arguments are first month, first day, last month, last day, all counted from 0: 2, 4 is
    // 5th March and 4, 9 is 10th May.
    editor.changeDateRange(2, 4, 4, 9);
    EXPECT_EQ(list.rowTexts(0).rangeLine, "From 5th March Until 10th May. ");
    // Imported without its last month, a span runs to December.
    weekly->setEndMonth(std::nullopt);
    weekly->setEndDayOfMonth(std::nullopt);
    EXPECT_EQ(list.rowTexts(0).rangeLine, "From 5th March Until December. ");
    weekly->setDayType(2);
    // 5'400'000 ms is 1 h 30 min between repeats; 66'600'000 ms after midnight is 18:30.
    weekly->setRepeatingTimeInterval(5'400'000);
    weekly->setRepeatingStopTime(66'600'000);
    EXPECT_EQ(repeatingText(*weekly), "Every 01h 30m Until 18:30");

    // A specific date has no span text, whatever is stored.
    weekly->setDayType(1);
    EXPECT_EQ(dateRangeText(*weekly), "");
    weekly->setDayType(3);
    weekly->setDayParam2(4);
    // The same rule has two wordings: this one joins the days with a dash, while a row's date line
    // reads "Monday to Friday".
    EXPECT_EQ(dayRuleDescription(*weekly), "From Monday - Friday");
    EXPECT_EQ(ordinalText(21, "en"), "21st");
}

TEST_F(TriggerListTest, AddSelectAndDelete) {
    auto* created = list.createCalendarTrigger();
    ASSERT_NE(created, nullptr);
    // A new trigger is also opened in the editor at once.
    EXPECT_EQ(editor.calendarTrigger, created);
    EXPECT_EQ(list.rowTexts(0).dateLine, "14:00  Every day");
    // A trigger without a span gives a single space here, not an empty string.
    EXPECT_EQ(list.rowTexts(0).rangeLine, " ");
    auto* second = list.createCalendarTrigger();
    auto* third = list.createCalendarTrigger();
    EXPECT_EQ(editor.calendarTriggerIndex, 2);
    list.selectCalendarTrigger(1);
    EXPECT_EQ(editor.calendarTrigger, second);

    ASSERT_TRUE(list.deleteCalendarTrigger(0));
    EXPECT_EQ(settings.scene->calendarTriggers(),
              (std::vector<TessaroCalendarTrigger*>{second, third}));
    // The editor keeps to its trigger, not to a position: second has moved from row 1 to row 0 and
    // stays open.
    EXPECT_EQ(editor.calendarTrigger, second);
    EXPECT_TRUE(created->isDeleted());
    // Deleting the edited one lets the editor go of it.
    ASSERT_TRUE(list.deleteCalendarTrigger(0));
    EXPECT_EQ(editor.calendarTrigger, nullptr);
    // One trigger is left, so index 5 is refused and nothing is deleted.
    EXPECT_FALSE(list.deleteCalendarTrigger(5));

    // Saved: the deleted triggers are gone from the file too.
    ASSERT_TRUE(pm.saveContext());
    // Three were created and two deleted, which leaves one row.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroCalendarTrigger"), "1\n");

    // Without a scene there is nothing to attach a trigger to: creating gives null and the list
    // counts as empty.
    settings.scene = nullptr;
    EXPECT_EQ(list.createCalendarTrigger(), nullptr);
    EXPECT_EQ(list.count(), 0u);
}

// The fuzz entry over a few stored triggers: out-of-range months, days, rules
// and huge times, and typed intervals.
TEST(CalendarTriggerFuzzEntry, BoundedOverOddTriggers) {
    std::vector<uint8_t> bytes(120);
    for (int seed = 0; seed < 64; ++seed) {
        // seed | 1 makes the step odd, so the values do not repeat within the 120 bytes even where
        // they wrap at 256. Seed 2 gives 74, 77, 80 and so on.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed * 37 + i * (seed | 1));
        PlendraFuzz::calendarTriggerOne(bytes.data(), bytes.size());
    }
    // No input at all has to be accepted too.
    PlendraFuzz::calendarTriggerOne(nullptr, 0);
    EXPECT_TRUE(typedIntervalAllowed("14", "144"));
    EXPECT_FALSE(typedIntervalAllowed("", "99999999999999999999999"));
    // The number does not fit in 64 bits; it has to end at the upper bound of 1440 minutes, one
    // day, and not wrap round.
    EXPECT_EQ(typedIntervalMinutes("99999999999999999999999"), 1440);
}

}  // namespace
