/*
 * Drives the C functions for shows, scenes, steps, zones and rules by handle, then looks through
 * peek() at the C++ objects behind the handles to check what changed. The fixture makes one show
 * per test and notes the handles given to keep(), which TearDown releases newest first. Refused
 * calls report through a last error, so tests clear it before the call whose code they read. One
 * test swaps out the shared rule support and has to put it back for the tests that follow.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Qor_C_wrapperTestSupport.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// Gives a bare pointer that holds no reference, so use it just while the handle is unreleased. For
// a released show it is null, which the release test in random order relies on.
template <typename T>
T* peek(uint64_t handle) {
    return Qor_CWrapper::object<T>(handle).get();
}

class QorCWrapperNsaShow : public ::testing::Test, public CWrapperFixture {
protected:
    void TearDown() override {
        // The show was kept first, so it goes last, after the parts made for it. A kept handle
        // that a test releases itself comes through here a second time.
        for (auto it = made.rbegin(); it != made.rend(); ++it) Qor_dereferenceHandle(*it);
    }
    uint64_t keep(uint64_t handle) {
        made.push_back(handle);
        return handle;
    }
    Qor_NsaShow* model() { return peek<Qor_NsaShow>(show); }
    uint64_t scene() { return keep(Qor_NsaScene_NewHandle(show)); }
    uint64_t step(uint8_t value, uint32_t fade) {
        const uint64_t handle = keep(Qor_NsaStep_NewHandle(show));
        std::vector<uint8_t> values(model()->getChannelsCount(), value);
        Qor_NsaStep_SetValues(handle, values.data(), 100, fade);
        return handle;
    }

    // Must stay declared before show: members are initialised in declaration order, and the
    // initialiser of show already calls keep(), which pushes into this vector.
    std::vector<uint64_t> made;
    uint64_t show = keep(Qor_NsaShow_NewHandle());
};

TEST_F(QorCWrapperNsaShow, ScenesTakeTheNextFreeIndexAndZonesTheirStartScene) {
    EXPECT_EQ(model()->getChannelsCount(), 512u);
    const uint64_t zone = keep(Qor_NsaZone_NewHandle(show, 1));
    Qor_NsaShow_AddZone(show, zone);
    const uint64_t a = scene(), b = scene(), c = scene(), d = scene(), e = scene();
    Qor_NsaShow_AddScene(show, a);
    Qor_NsaShow_AddScene(show, b);
    Qor_NsaShow_AddScene(show, c);
    EXPECT_EQ(model()->getIndexOfScene(peek<Qor_NsaScene>(c)), 2u);
    Qor_NsaShow_setScene(show, d, 10);
    // The new index follows the highest one in use, not the first gap: with scenes at 0, 1, 2 and
    // 10 this one gets 11, and 3 stays empty. The scene also becomes the start scene of the zone.
    Qor_NsaShow_AddSceneInZone(show, e, zone, 1);
    EXPECT_EQ(model()->getIndexOfScene(peek<Qor_NsaScene>(e)), 11u);
    EXPECT_EQ(peek<Qor_NsaZone>(zone)->getStartScene(), 11);
    EXPECT_EQ(peek<Qor_NsaScene>(e)->getAffectedZoneIndex(), 0);
}

TEST_F(QorCWrapperNsaShow, FadeTransitionAndStepsAddedUpToTheFirstUnknownHandle) {
    const uint64_t empty = scene(), fading = scene();
    // With no step to take a time from, switching the transition on gives 1000. The scene named
    // fading has a step with fade 250 and gets 250 below.
    Qor_NsaScene_SetFadeTransition(empty, 1);
    EXPECT_EQ(peek<Qor_NsaScene>(empty)->getFadeIn(), 1000u);
    // Adding stops at the unknown 123456 without undoing what came before: the first step stays,
    // the third is not added, and error 68 is set although the call returns 1.
    const uint64_t steps[] = {step(1, 250), 123456, step(2, 0)};
    clearError();
    EXPECT_EQ(Qor_NsaScene_AddNsaSteps(fading, steps, 3), 1);
    EXPECT_EQ(lastError(), 68);
    EXPECT_EQ(peek<Qor_NsaScene>(fading)->getStepsCount(), 1u);
    Qor_NsaScene_SetFadeTransition(fading, 1);
    EXPECT_EQ(peek<Qor_NsaScene>(fading)->getFadeIn(), 250u);
    Qor_NsaScene_SetFadeTransition(fading, 0);
    EXPECT_EQ(peek<Qor_NsaScene>(fading)->getFadeIn(), 0u);
    EXPECT_EQ(Qor_NsaScene_AddNsaSteps(fading, nullptr, 0), 0);
}

TEST_F(QorCWrapperNsaShow, CodedHoursAndDays) {
    const uint64_t tca = keep(Qor_NsaShow_AddNewTca(show));
    struct Case {
        int32_t minutes;
        uint32_t sunrise;
        int32_t error;  // 0: made
        unsigned short code;
    };
    // With sunrise 0 the code is the plain minute of the day, 0 to 1439. With 1 or 2 the offset
    // runs from -720 to 720 and is stored plus 720, under bit 0x800 or 0x1000: -30 gives 690,
    // 0x2B2, so 0xAB2; 45 gives 765, 0x2FD, so 0x12FD. The kind 7 gives 0 without an error.
    const Case cases[] = {
        {90, 0, 0, 90},
        {-30, 1, 0, 0xAB2},
        {45, 2, 0, 0x12FD},
        {45, 7, 0, 0},
        {1439, 0, 0, 1439},
        {720, 2, 0, 0x15A0},
        {-720, 1, 0, 0x800},
        // Minutes that would spill into the sunrise and sunset bits.
        {1440, 0, 67, 0},
        {2048, 0, 67, 0},
        {-1, 0, 67, 0},
        {721, 1, 67, 0},
        {-721, 2, 67, 0},
    };
    for (const Case& entry : cases) {
        clearError();
        EXPECT_EQ(Qor_NsaTcaConditionTime_ConstructCodedHour(entry.minutes, entry.sunrise),
                  entry.code)
            << entry.minutes << " " << entry.sunrise;
        EXPECT_EQ(lastError(), entry.error) << entry.minutes << " " << entry.sunrise;
        clearError();
        // Hides the fixture's vector of the same name inside the loop; keep(made) below still
        // pushes into that vector, as it is a member function.
        const uint64_t made =
            Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, entry.minutes, entry.sunrise);
        EXPECT_EQ(lastError(), entry.error) << entry.minutes << " " << entry.sunrise;
        if (entry.error) {
            EXPECT_EQ(made, 0u);
            continue;
        }
        keep(made);
        auto* condition = peek<Qor_NsaTcaConditionTimeEveryDaySpecificHour>(made);
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(static_cast<unsigned short>(condition->getTriggerHour()), entry.code)
            << entry.minutes << " " << entry.sunrise;
    }
    // Month and day are packed as month * 100 + day, so 12 and 25 give 1225. With month 0 the day
    // number stands alone, 33 for the next one.
    const uint64_t christmas =
        keep(Qor_NsaTcaConditionTime_SpecificDaySpecificHour(tca, 12, 25, 0, 0));
    const uint64_t monday = keep(Qor_NsaTcaConditionTime_SpecificDaySpecificHour(tca, 0, 33, 0, 0));
    EXPECT_EQ(
        uint16_t(peek<Qor_NsaTcaConditionTimeSpecificDaySpecificHour>(christmas)->getTriggedDay()),
        1225);
    EXPECT_EQ(
        uint16_t(peek<Qor_NsaTcaConditionTimeSpecificDaySpecificHour>(monday)->getTriggedDay()),
        33);
    clearError();
    EXPECT_EQ(Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly(tca, 60, 0, 120, 0, 5000),
              0u);
    EXPECT_EQ(lastError(), 67);
}

TEST_F(QorCWrapperNsaShow, RulesConditionsAndActions) {
    const uint64_t tca = keep(Qor_NsaShow_AddNewTca(show));
    const uint64_t stray = scene();
    clearError();
    // A scene outside the show still yields a condition, but with error 24 and an index of all
    // ones instead of a scene number.
    const uint64_t aboutToStop = keep(Qor_NsaTcaConditionNsaState_IsAboutToStop(tca, stray));
    EXPECT_NE(aboutToStop, 0u);
    EXPECT_EQ(lastError(), 24);
    EXPECT_EQ(peek<Qor_NsaTcaConditionNsaStateScene>(aboutToStop)->getSceneIndex().getValue(),
              0xFFFFFFFFu);
    const uint64_t time = keep(Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, 90, 0));
    // The port is held in 16 bits: 0x12345 loses its top digit and reads back as 0x2345.
    const uint64_t port = keep(Qor_NsaTcaConditionPort_RiseUp(tca, 0x12345, 0xFFFF, 0));
    EXPECT_EQ(peek<Qor_NsaTcaConditionPort>(port)->getMask(), 0);
    EXPECT_EQ(peek<Qor_NsaTcaConditionPort>(port)->getPort(), 0x2345);
    // The condition added first is the trigger, whichever call added it: time is already in place,
    // so adding port with AddTrigger does not displace it.
    Qor_NsaTca_AddCondition(tca, time);
    Qor_NsaTca_AddTrigger(tca, port);
    EXPECT_EQ(peek<Qor_NsaTca>(tca)->getTrigger(), peek<Qor_NsaTcaCondition>(time));
    // A rule is kept once, however often it is added.
    Qor_NsaShow_AddTca(show, tca);
    Qor_NsaShow_AddTca(show, tca);
    EXPECT_EQ(model()->getTcaCount(), 1u);
}

// A library without the rule classes makes no rule: 0 and their 19, the show unchanged.
TEST_F(QorCWrapperNsaShow, NoRuleWithoutTheRuleClasses) {
    // Taken before the null install, as it is needed to put the support back. The checks in
    // between are EXPECT, which let the test run on to that restore; a failing ASSERT there would
    // leave later tests in this process without rules.
    Qor_NsaTcaSupport& rules = Qor_NsaTcaSupport::get();
    Qor_NsaTcaSupport::install(nullptr);
    clearError();
    EXPECT_EQ(Qor_NsaShow_AddNewTca(show), 0u);
    EXPECT_EQ(lastError(), 19);
    Qor_NsaTcaSupport::install(&rules);
    EXPECT_EQ(model()->getTcaCount(), 0u);
}

TEST_F(QorCWrapperNsaShow, ChannelsAndZonePositionsOutsideTheShowChangeNothing) {
    Qor_NsaShow_SetChannelCount(show, 4);
    // Four channels of five settings each. The "all" case announces five channels, 25 values, so
    // the refusal has to come before the table is read past its 20.
    const uint32_t table[4 * 5] = {};
    const auto before = model()->getChannelVector();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"setting", [&] { Qor_NsaShow_SetChannelSetting(show, 4, 1, 1, 1, 0, 0); }},
        {"type", [&] { Qor_NsaShow_SetChannelType(show, 4, 1); }},
        {"fade", [&] { Qor_NsaShow_SetChannelFadeFlag(show, 99, 1); }},
        {"dimmer", [&] { Qor_NsaShow_SetChannelDimmerFlag(show, UINT32_MAX, 1); }},
        {"min", [&] { Qor_NsaShow_SetChannelColorMin(show, 4, 1); }},
        {"max", [&] { Qor_NsaShow_SetChannelColorMax(show, 4, 1); }},
        {"all", [&] { Qor_NsaShow_SetAllChannelsSettings(show, table, 5); }},
        {"insert zone",
         [&] { Qor_NsaShow_InsertZone(show, keep(Qor_NsaZone_NewHandle(show, 1)), 1); }},
    };
    // Channels run from 0 to 3 here, so 4 is the first one outside; with no zone in the show,
    // position 1 is past the end too. The error is cleared per round so that each call has to
    // report 23 itself.
    for (const auto& [name, call] : cases) {
        clearError();
        call();
        EXPECT_EQ(lastError(), 23) << name;
    }
    EXPECT_EQ(model()->getChannelVector().size(), before.size());
    EXPECT_EQ(model()->getZonesCount(), 0u);
    Qor_NsaShow_SetChannelDimmerFlag(show, 3, 1);
    EXPECT_TRUE(model()->channelSetting(3).hasDimmerFlag());
}

TEST_F(QorCWrapperNsaShow, AReleasedPartLeavesWhatHoldsIt) {
    const uint64_t zone = keep(Qor_NsaZone_NewHandle(show, 1));
    Qor_NsaShow_AddZone(show, zone);
    const uint64_t kept = scene();
    const uint64_t gone = Qor_NsaScene_NewHandle(show);
    const uint64_t goneStep = Qor_NsaStep_NewHandle(show);
    Qor_NsaScene_AddNsaStep(kept, goneStep);
    Qor_NsaShow_AddSceneInZone(show, kept, zone, 1);
    Qor_NsaShow_AddScene(show, gone);
    const uint64_t tca = Qor_NsaShow_AddNewTca(show);
    const uint64_t trigger = Qor_NsaTcaConditionNsaState_IsPlaying(tca, kept);
    const uint64_t next = keep(Qor_NsaTcaConditionNsaState_IsBlackoutOn(tca));
    Qor_NsaTca_AddTrigger(tca, trigger);
    Qor_NsaTca_AddCondition(tca, next);

    // Releasing a part takes it out of its holder: the show drops from two scenes to one, kept
    // loses its step, and next moves up to be the trigger.
    Qor_dereferenceHandle(gone);
    Qor_dereferenceHandle(goneStep);
    Qor_dereferenceHandle(trigger);
    EXPECT_EQ(model()->getSceneCount(), 1u);
    EXPECT_EQ(peek<Qor_NsaScene>(kept)->getStepsCount(), 0u);
    EXPECT_EQ(peek<Qor_NsaTca>(tca)->getTrigger(), peek<Qor_NsaTcaCondition>(next));
    Qor_dereferenceHandle(tca);
    EXPECT_EQ(model()->getTcaCount(), 0u);
    Qor_dereferenceHandle(zone);
    EXPECT_EQ(model()->getZonesCount(), 0u);
    EXPECT_EQ(peek<Qor_NsaScene>(kept)->getAffectedZone(), nullptr);

    // The show goes first: its parts stay valid handles but refuse what would reach it.
    Qor_dereferenceHandle(show);
    EXPECT_NE(peek<Qor_NsaScene>(kept), nullptr);
    clearError();
    const uint64_t other = keep(Qor_NsaShow_NewHandle());
    const uint64_t otherZone = keep(Qor_NsaZone_NewHandle(other, 1));
    // The scene has lost its show and the zone was made for another one, so linking the two is
    // refused.
    Qor_NsaScene_SetAffectedZone(kept, otherZone);
    EXPECT_EQ(lastError(), 68);
    clearError();
    EXPECT_EQ(Qor_NsaTcaConditionNsaState_IsBlackoutOn(tca), 0u);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperNsaShow, XmlFileIsWellFormedAndTheWriteAnswers) {
    if (!toolAvailable("xmllint")) GTEST_SKIP() << "xmllint missing";
    Qor_ToolRunner::TempDir temp;
    // Byte 0xE9 followed by a space is not valid UTF-8, and < and & have a meaning in XML, so the
    // writer cannot copy the name as it is into a UTF-8 file. The space also ends the hex escape,
    // which would otherwise take in further hex digits.
    Qor_NsaShow_SetName(show, "Caf\xe9 <show> & co");
    const uint64_t zone = keep(Qor_NsaZone_NewHandle(show, 1));
    Qor_NsaShow_AddZone(show, zone);
    const uint64_t first = scene();
    Qor_NsaScene_AddNsaStep(first, step(50, 200));
    Qor_NsaShow_AddSceneInZone(show, first, zone, 1);
    const uint64_t tca = keep(Qor_NsaShow_AddNewTca(show));
    const uint64_t when = keep(Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, -30, 1));
    const uint64_t start = keep(Qor_NsaTcaAction_StartScene(tca, first, 1));
    Qor_NsaTca_AddTrigger(tca, when);
    Qor_NsaTca_AddAction(tca, start);
    const std::string path = temp.file("show.xml");
    EXPECT_EQ(Qor_NSaShow_WriteToXMLFile(show, path.c_str()), 1);
    bool wellFormed = false;
    const std::string said = runTool("xmllint --noout " + path + " 2>&1", &wellFormed);
    EXPECT_TRUE(wellFormed) << said;
    // Neither none nor x was created in the temporary directory, so the file cannot be opened and
    // the write answers 0.
    EXPECT_EQ(Qor_NSaShow_WriteToXMLFile(show, (temp.file("none") + "/x/show.xml").c_str()), 0);
    clearError();
    EXPECT_EQ(Qor_NSaShow_WriteToXMLFile(show, nullptr), 0);
    EXPECT_EQ(lastError(), 67);
}

// Parts released in every kind of order, each survivor still called: nothing
// reaches freed memory (the sanitizer would stop the run).
TEST_F(QorCWrapperNsaShow, PartsReleasedInAnyOrderLeaveNoDanglingReference) {
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint64_t> parts;
        const uint64_t own = Qor_NsaShow_NewHandle();
        parts.push_back(own);
        const uint64_t zone = Qor_NsaZone_NewHandle(own, 1);
        Qor_NsaShow_AddZone(own, zone);
        const uint64_t first = Qor_NsaScene_NewHandle(own);
        const uint64_t step = Qor_NsaStep_NewHandle(own);
        Qor_NsaScene_AddNsaStep(first, step);
        Qor_NsaShow_AddSceneInZone(own, first, zone, 1);
        const uint64_t tca = Qor_NsaShow_AddNewTca(own);
        const uint64_t playing = Qor_NsaTcaConditionNsaState_IsPlayingInZone(tca, zone);
        const uint64_t start = Qor_NsaTcaAction_StartScene(tca, first, 0);
        Qor_NsaTca_AddTrigger(tca, playing);
        Qor_NsaTca_AddAction(tca, start);
        parts.insert(parts.end(), {zone, first, step, tca, playing, start});
        std::shuffle(parts.begin(), parts.end(), random);
        // After each release the same calls run with the full set of handles, live and dead mixed,
        // until all seven are gone. Their results are not checked, since a call may work or be
        // refused depending on the order.
        for (size_t gone = 0; gone < parts.size(); ++gone) {
            Qor_dereferenceHandle(parts[gone]);
            Qor_NsaShow_AddSceneInZone(own, first, zone, 1);
            Qor_NsaScene_SetFadeTransition(first, 1);
            Qor_NsaScene_SetAffectedZone(first, zone);
            Qor_NsaZone_SetStartScene(zone, first);
            Qor_NsaShow_AddTca(own, tca);
            Qor_NsaTca_AddCondition(tca, playing);
            Qor_NsaTca_AddAction(tca, start);
            std::vector<uint8_t> values(512, 7);
            Qor_NsaStep_SetValues(step, values.data(), 1, 1);
            // Null once the show itself was released. The node tree belongs to the caller, who
            // frees it.
            if (auto* show = peek<Qor_NsaShow>(own)) {
                xmlNode* node = show->toXmlNode();
                EXPECT_NE(node, nullptr);
                xmlFreeNode(node);
            }
        }
    }
}

TEST_F(QorCWrapperNsaShow, PlayWithTestCopiesAndPointsAtItself) {
    Qor_C_PlayWithTest record{77, 0, nullptr};
    EXPECT_EQ(Qor_playWithTest(&record), &record);
    EXPECT_EQ(record.copy, 77u);
    EXPECT_EQ(record.self, &record);
    EXPECT_EQ(Qor_playWithTest(nullptr), nullptr);
}

}  // namespace
