/*
 * Checks, against a real store context, what EditCalendarTriggerViewModel writes into a
 * TessaroCalendarTrigger. The fixture owns the store and is also the view attached to the editor,
 * so the times the editor reports land in `reports`. SetUp sets the trigger index and then loads
 * the scene; the index has to come first, because it decides which trigger later edits reach. The
 * tests then call the editor and read the trigger's own fields back.
 */
#include "Selection/EditCalendarTriggerViewModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Plendra/Store/StoreTestSupport.h"
#include "Store/StoreEntities.h"

namespace {

using namespace Plendra;

// The private base keeps the conversion to Editor inside this class, where the initializer of
// `link` needs it to attach `*this`.
class TriggerEditorTest : public ::testing::Test, private EditCalendarTriggerViewModel::Editor {
protected:
    void SetUp() override {
        context = StoreTest::openStore(dir.file("Tessaro.sqlite"));
        ASSERT_TRUE(context);
        scene = context->insert<TessaroScene>();
        trigger = context->insert<TessaroCalendarTrigger>();
        // `trigger` was inserted first but is added to the scene second, so index 1 finds it by
        // the order of adding.
        scene->addCalendarTriggersObject(context->insert<TessaroCalendarTrigger>());
        scene->addCalendarTriggersObject(trigger);
        editor.calendarTriggerIndex = 1;
        editor.loadCalendarTrigger(scene);
    }
    void reloadTableView() override {}
    void endEditing() override {}
    void updateTimeCache(int64_t t, TriggerTimeType type) override { reports.push_back({t, type}); }

    StoreTest::TempFolder dir;
    std::unique_ptr<ObjectContext> context;
    TessaroScene* scene = nullptr;
    TessaroCalendarTrigger* trigger = nullptr;
    std::vector<std::pair<int64_t, TriggerTimeType>> reports;
    EditCalendarTriggerViewModel editor;
    // Declared last and so destroyed first: the fixture is detached while the editor and `reports`
    // still exist.
    ListenerSlot<EditCalendarTriggerViewModel::Editor>::Registration link{editor.attach(*this)};
};

TEST_F(TriggerEditorTest, LoadsTheTriggerAtItsIndexOrNone) {
    EXPECT_EQ(editor.calendarTrigger, trigger);
    EXPECT_EQ(reports.size(), 1u);
    // The scene has two triggers, so 2 is the first index past the end; the trigger loaded before
    // must be let go, not kept.
    editor.calendarTriggerIndex = 2;
    editor.loadCalendarTrigger(scene);
    EXPECT_EQ(editor.calendarTrigger, nullptr);
    editor.calendarTriggerIndex = 0;
    editor.loadCalendarTrigger(nullptr);
    EXPECT_EQ(editor.calendarTrigger, nullptr);

    // Nothing loaded: nothing written.
    trigger->setTriggerTime(900'000);
    // The trigger holds 900,000 ms here, so a sign change that got through would show as -900,000.
    editor.changeTimeSign(true);
    editor.selectDayType(1);
    editor.switchDateRange(true);
    EXPECT_EQ(trigger->triggerTime(), 900'000);
    EXPECT_EQ(trigger->dayType(), 0);
    EXPECT_FALSE(trigger->startMonth());
}

TEST_F(TriggerEditorTest, TimeFieldsAndSigns) {
    struct Case {
        int64_t stored, value;
        TimeProperty field;
        bool negative;
        int64_t want;
    };
    // A change replaces one field and keeps the others, then applies the sign. Minus 30 minutes
    // with hours set to 1 and no sign gives 1 h 30 min, 5,400,000; 23:59 with hours set to 0
    // leaves 59 minutes, 3,540,000.
    for (const Case& c : {Case{-1'800'000, 45, TimeProperty::MINUTES, true, -2'700'000},
                          Case{-1'800'000, 1, TimeProperty::HOURS, false, 5'400'000},
                          Case{86'340'000, 0, TimeProperty::HOURS, false, 3'540'000},
                          Case{61'234, 2, TimeProperty::SECONDS, false, 121'230},
                          Case{INT64_MIN, 5, TimeProperty::MINUTES, false, 0}}) {
        trigger->setTriggerTime(c.stored);
        editor.changeTriggerTime(c.value, c.field, c.negative);
        // INT64_MIN has no positive counterpart in int64_t, so this row does not read `want` and
        // checks only an upper bound of three days.
        if (c.stored != INT64_MIN)
            EXPECT_EQ(trigger->triggerTime(), c.want) << c.stored;
        else
            EXPECT_LT(trigger->triggerTime(), 3 * 86'400'000);
        EXPECT_EQ(reports.back().first, trigger->triggerTime());
    }
    // The flag sets the sign and does not toggle it: -900,000 asked to be negative stays as it is,
    // and zero stays zero.
    for (const auto& [stored, negative, want] :
         std::vector<std::tuple<int64_t, bool, int64_t>>{{0, true, 0},
                                                         {900'000, true, -900'000},
                                                         {-900'000, false, 900'000},
                                                         {-900'000, true, -900'000}}) {
        trigger->setTriggerTime(stored);
        editor.changeTimeSign(negative);
        EXPECT_EQ(trigger->triggerTime(), want) << stored;
    }
    trigger->setRepeatingStopTime(std::nullopt);
    // An empty stop time counts as zero, so 30 minutes gives 30 * 60,000 = 1,800,000.
    editor.changeRepeatingStopTime(30, TimeProperty::MINUTES);
    EXPECT_EQ(trigger->repeatingStopTime(), 1'800'000);
}

TEST_F(TriggerEditorTest, DayRulesSetTheirParameters) {
    // Month and day both count from 0, hence {1, 28} for 29 February. Fixing the date keeps the
    // expected parameters independent of the clock.
    editor.today = [] { return std::pair<int, int>{1, 28}; };  // 29 February
    trigger->setStartMonth(3);
    struct Case {
        int64_t index;
        std::optional<int64_t> p1, p2;
    };
    // The cases run on one trigger, so each also shows that the parameters of the rule before are
    // replaced or emptied: type 1 takes today's month and day, type 2 only a first parameter, type
    // 0 neither.
    for (const Case& c : {Case{1, 1, 28}, Case{3, 0, 0}, Case{2, 0, std::nullopt},
                          Case{0, std::nullopt, std::nullopt}}) {
        editor.selectDayType(c.index);
        EXPECT_EQ(trigger->dayType(), c.index);
        EXPECT_EQ(trigger->dayParam1(), c.p1) << c.index;
        EXPECT_EQ(trigger->dayParam2(), c.p2) << c.index;
    }
    EXPECT_EQ(trigger->startMonth(), 3);  // the span stays
    editor.selectDayType(9);
    EXPECT_EQ(trigger->dayType(), 0);
}

TEST_F(TriggerEditorTest, SpansAndRepetition) {
    editor.switchDateRange(true);
    EXPECT_EQ(trigger->startMonth(), 0);
    EXPECT_EQ(trigger->endDayOfMonth(), 0);
    editor.changeDateRange(2, 4, 2, 9);
    EXPECT_EQ(trigger->startDayOfMonth(), 4);
    editor.selectDayType(2);
    // The arguments are start month, start day, end month, end day. The empty days leave the 4
    // stored by the call before.
    editor.changeDateRange(5, std::nullopt, 7, std::nullopt);
    EXPECT_EQ(trigger->endMonth(), 7);
    EXPECT_EQ(trigger->startDayOfMonth(), 4);  // weekly rules keep their days
    editor.switchDateRange(false);
    EXPECT_FALSE(trigger->startMonth() || trigger->endMonth() || trigger->startDayOfMonth() ||
                 trigger->endDayOfMonth());

    editor.switchRepeating(true);
    EXPECT_EQ(trigger->repeatingTimeInterval(), 0);
    EXPECT_EQ(trigger->repeatingStopTime(), 0);
    // Switching off empties the fields instead of zeroing them; an optional holding 0 would still
    // convert to true below.
    editor.switchRepeating(false);
    EXPECT_FALSE(trigger->repeatingTimeInterval() || trigger->repeatingStopTime());
}

}  // namespace
