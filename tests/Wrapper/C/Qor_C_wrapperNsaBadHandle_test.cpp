/*
 * Calls the wrapper's stand-alone and show-builder functions with handles and pointers they must
 * refuse, and checks that each refusal reports its error number and leaves the objects alone. The
 * fixture builds one working set of card, show, scene, zone, step and rule, plus several kinds of
 * bad handle. Three table-driven tests then spoil the first handle, a later handle, or a pointer:
 * bad handles must give 68 and null pointers 67. Each test ends by looking at the objects behind
 * the handles, so a call that fails but still changes something checked there is caught.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Qor_C_wrapperTestSupport.h"
#include "Runtime/Qor_ApiObject.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"

namespace {

// Adds nothing to the base class. An object of it is live and has a valid handle, yet is none of
// the classes that the functions under test work on.
class Plain : public Qor_ApiObject {};

const uint32_t kSettings[5] = {0, 1, 1, 0, 255};
// 512 entries, as many as the channels of a new show. The array serves both as a zone's channel
// flags and as a step's values, so with these arguments a refusal can be put down to the handle.
const uint8_t kFlags[512] = {};

// Every stand-alone and show-builder function with a bad first handle, then with
// a good first handle and a bad second one.
class QorCWrapperNsaBadHandle : public ::testing::Test, public CWrapperFixture {
protected:
    // One row of the table of functions, used by the test that spoils the first handle.
    struct Case {
        const char* name;
        // Calls the function with the given first handle and tells whether the result was the
        // failing one, such as 0 or a null pointer. For a call without a result to judge it simply
        // returns true, and the error number alone decides.
        std::function<bool(uint64_t)> failed;
        // True when the first handle should be a device interface, false when it should be a show
        // or a part of one. badHandles uses this to pick a live handle of the wrong kind.
        bool interface;
    };

    void SetUp() override {
        // The working card. Its counters and flags are read at the end to see whether a refused
        // call got through to it.
        card = new NsaFatDevice;
        cardHandle = Qor_CWrapper::handleFor(static_cast<Qor_Device*>(card));
        nsa = Qor_Device_getInterface(cardHandle, 27);
        // A second card that exists only to leave an orphan behind. Its interface handle must be
        // taken while the card is alive; once the card is deleted, the number was valid earlier
        // but the owner is gone.
        auto* doomed = new NsaFatDevice;
        deadOwner =
            Qor_Device_getInterface(Qor_CWrapper::handleFor(static_cast<Qor_Device*>(doomed)), 27);
        Qor_Device::DeleteDeviceAndNull(doomed);
        // The object is a member of the fixture, so this handle refers to a live object for the
        // whole test, just one of an unrelated class.
        otherClass = Qor_CWrapper::handleFor(&plain);
        // A handle that was good and has been given back. The show created next must not receive
        // the same number, otherwise this one would be valid again and the tests that expect 68
        // would fail.
        released = Qor_NsaShow_NewHandle();
        Qor_dereferenceHandle(released);
        show = Qor_NsaShow_NewHandle();
        // Scene, zone and step are made for the show but not put into it, which is why its scene
        // and zone counts stay 0 until an add function succeeds.
        scene = Qor_NsaScene_NewHandle(show);
        zone = Qor_NsaZone_NewHandle(show, 1);
        step = Qor_NsaStep_NewHandle(show);
        // Unlike the scene and the zone, this rule is part of the show at once, so the expected
        // rule count is 1 and not 0.
        tca = Qor_NsaShow_AddNewTca(show);
        // The condition and the action are made for the rule but not attached to it, so its
        // trigger stays null unless a refused call gets through.
        condition = Qor_NsaTcaConditionNsaState_IsBlackoutOn(tca);
        action = Qor_NsaTcaAction_StartScene(tca, scene, 0);
    }
    void TearDown() override {
        // Released in the reverse order of creation: the parts of the rule before the rule, the
        // parts of the show before the show, and the card after them all.
        for (uint64_t handle : {action, condition, tca, step, zone, scene, show})
            Qor_dereferenceHandle(handle);
        Qor_Device::DeleteDeviceAndNull(card);
    }

    // Builds the bad first handles for one kind of function: eight for the interface functions and
    // nine for the show-builder ones. Numbers that were never handles stand beside handles that
    // have died and live ones of the wrong class.
    std::vector<uint64_t> badHandles(bool interface) const {
        std::vector<uint64_t> handles = {QOR_NO_HANDLE, 0,         1,         1000000,
                                         released,      deadOwner, otherClass};
        // The two live handles change places. A function that wants an interface gets the card
        // itself, and a show-builder function gets the card's interface.
        handles.push_back(interface ? cardHandle : nsa);
        // A part of another kind: a zone is no scene, a scene no show.
        if (!interface) handles.push_back(zone == 0 ? scene : zone);
        return handles;
    }

    // Names each function and wraps it so that only the first handle is left open. The wrappers
    // capture this and read show, scene and the others when they are called, so they may be used
    // only after SetUp and while the fixture is alive.
    std::vector<Case> cases() {
        return {
            {"Qor_DmxComputedStandAloneInterface_getInterfaceName",
             [this](uint64_t h) {
                 // Text results report failure as a null pointer, not as an empty string.
                 return Qor_DmxComputedStandAloneInterface_getInterfaceName(h) == nullptr;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_checkShow",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_checkShow(h, show) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_addCallBackOnProgress",
             [this](uint64_t h) {
                 // The comma operator drops what the call gives, if anything, and returns true, so
                 // this row is judged by lastError() alone. The same form is used further down for
                 // the setters and add functions.
                 return Qor_DmxComputedStandAloneInterface_addCallBackOnProgress(h, show), true;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress(h, show), true;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_writeShow",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_writeShow(h, 16) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_readProjectFile",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_readProjectFile(h, "conf.ini", 16,
                                                                           "Show1") == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_readShow",
             [this](uint64_t h) {
                 // The second argument is the working show, and a refused read must not fill it.
                 // The counts checked at the end of the test would show scenes or zones that had
                 // been added.
                 return Qor_DmxComputedStandAloneInterface_readShow(h, show) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_eraseShow",
             [this](uint64_t h) { return Qor_DmxComputedStandAloneInterface_eraseShow(h) == 0; },
             true},
            {"Qor_DmxComputedStandAloneInterface_writeEmptyShow",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_writeEmptyShow(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_writeDemoShow",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_writeDemoShow(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_enterStandAloneMode",
             [this](uint64_t h) {
                 // Among the handles tried here is that of the working card itself. Accepting a
                 // device in place of its interface could switch the card over, which the
                 // standAlone check at the end would reveal.
                 return Qor_DmxComputedStandAloneInterface_enterStandAloneMode(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_leaveStandAloneMode",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_leaveStandAloneMode(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_isInStandAloneMode",
             [this](uint64_t h) {
                 // 0 is also the proper answer for a card that is not in stand-alone mode, so the
                 // result cannot tell a refusal from a normal reply. The error number 68 makes the
                 // difference.
                 return Qor_DmxComputedStandAloneInterface_isInStandAloneMode(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_getMaxShowSize",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_getMaxShowSize(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_getMaxStepCount",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_getMaxStepCount(h, 8, 2) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_getMaxChannelCount",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_getMaxChannelCount(h) == 0;
             },
             true},
            {"Qor_DmxComputedStandAloneInterface_suppportEraseShow",
             [this](uint64_t h) {
                 return Qor_DmxComputedStandAloneInterface_suppportEraseShow(h) == 0;
             },
             true},
            {"Qor_DmxSampledStandAloneInterface_getInterfaceName",
             [this](uint64_t h) {
                 return Qor_DmxSampledStandAloneInterface_getInterfaceName(h) == nullptr;
             },
             true},
            {"Qor_DmxSampledStandAloneInterface_checkShow",
             [this](uint64_t h) { return Qor_DmxSampledStandAloneInterface_checkShow(h, 25) == 0; },
             true},
            {"Qor_DmxSampledStandAloneInterface_writeShow",
             [this](uint64_t h) { return Qor_DmxSampledStandAloneInterface_writeShow(h, 25) == 0; },
             true},
            {"Qor_NsaInterface_getInterfaceName",
             [this](uint64_t h) { return Qor_NsaInterface_getInterfaceName(h) == nullptr; }, true},
            {"Qor_NsaInterface_writeShow",
             [this](uint64_t h) { return Qor_NsaInterface_writeShow(h, show) == 0; }, true},
            {"Qor_NsaInterface_showRoom",
             [this](uint64_t h) { return Qor_NsaInterface_showRoom(h, show) == 0; }, true},
            {"Qor_NsaInterface_writeShowKeepingPrevious",
             [this](uint64_t h) {
                 return Qor_NsaInterface_writeShowKeepingPrevious(h, show, 0) == 0;
             },
             true},
            {"Qor_NsaInterface_lastWriteLeft",
             [this](uint64_t h) { return Qor_NsaInterface_lastWriteLeft(h) == 0; }, true},
            {"Qor_NsaInterface_GetMaxZoneCount",
             [this](uint64_t h) { return Qor_NsaInterface_GetMaxZoneCount(h) == 0; }, true},
            {"Qor_NsaInterface_GetMaxSceneCount",
             [this](uint64_t h) { return Qor_NsaInterface_GetMaxSceneCount(h) == 0; }, true},
            {"Qor_NsaInterface_GetMaxTimeTriggerCount",
             [this](uint64_t h) { return Qor_NsaInterface_GetMaxTimeTriggerCount(h) == 0; }, true},
            {"Qor_NsaInterface_getMaxChannelCount",
             [this](uint64_t h) { return Qor_NsaInterface_getMaxChannelCount(h) == 0; }, true},
            {"Qor_NsaInterface_isConditionPortMaskAvailable",
             [this](uint64_t h) { return Qor_NsaInterface_isConditionPortMaskAvailable(h) == 0; },
             true},
            {"Qor_NsaInterface_addCallBackOnProgress",
             [this](uint64_t h) {
                 // 1234 is a marker placed in _cbind. If it is still there after the call, the
                 // function stopped before storing anything in the caller's record.
                 Qor_C_CallBackOnProgress record{1234, nullptr, nullptr};
                 Qor_NsaInterface_addCallBackOnProgress(h, &record, nullptr);
                 // No bridge is made for an interface that is not there.
                 return record._cbind == 1234;
             },
             true},
            {"Qor_NsaInterface_removerCallBackOnProgress",
             [this](uint64_t h) {
                 Qor_NsaInterface_removerCallBackOnProgress(h, Qor_C_CallBackOnProgress{});
                 return true;
             },
             true},
            {"Qor_NsaShow_ShowXML", [this](uint64_t h) { return Qor_NsaShow_ShowXML(h), true; },
             false},
            {"Qor_NSaShow_WriteToXMLFile",
             [this](uint64_t h) { return Qor_NSaShow_WriteToXMLFile(h, "/dev/null") == 0; }, false},
            {"Qor_NsaShow_SetName",
             [this](uint64_t h) { return Qor_NsaShow_SetName(h, "x"), true; }, false},
            {"Qor_NsaShow_AddScene",
             [this](uint64_t h) { return Qor_NsaShow_AddScene(h, scene), true; }, false},
            {"Qor_NsaShow_setScene",
             [this](uint64_t h) { return Qor_NsaShow_setScene(h, scene, 3), true; }, false},
            {"Qor_NsaShow_AddZone",
             [this](uint64_t h) { return Qor_NsaShow_AddZone(h, zone), true; }, false},
            {"Qor_NsaShow_InsertZone",
             [this](uint64_t h) { return Qor_NsaShow_InsertZone(h, zone, 0), true; }, false},
            {"Qor_NsaShow_AddSceneInZone",
             [this](uint64_t h) { return Qor_NsaShow_AddSceneInZone(h, scene, zone, 1), true; },
             false},
            {"Qor_NsaShow_SetMergeMode",
             [this](uint64_t h) { return Qor_NsaShow_SetMergeMode(h, 1), true; }, false},
            {"Qor_NsaShow_SetChannelCount",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelCount(h, 4), true; }, false},
            {"Qor_NsaShow_SetChannelSetting",
             [this](uint64_t h) {
                 return Qor_NsaShow_SetChannelSetting(h, 0, 1, 1, 1, 0, 0), true;
             },
             false},
            {"Qor_NsaShow_SetAllChannelsSettings",
             [this](uint64_t h) {
                 // The array holds five numbers and the count passed is 1, with a pointer that is
                 // valid, so this row does not overlap with the null pointer test, which expects
                 // 67.
                 return Qor_NsaShow_SetAllChannelsSettings(h, kSettings, 1), true;
             },
             false},
            {"Qor_NsaShow_SetChannelType",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelType(h, 0, 1), true; }, false},
            {"Qor_NsaShow_SetChannelFadeFlag",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelFadeFlag(h, 0, 1), true; }, false},
            {"Qor_NsaShow_SetChannelDimmerFlag",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelDimmerFlag(h, 0, 1), true; }, false},
            {"Qor_NsaShow_SetChannelColorMin",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelColorMin(h, 0, 1), true; }, false},
            {"Qor_NsaShow_SetChannelColorMax",
             [this](uint64_t h) { return Qor_NsaShow_SetChannelColorMax(h, 0, 1), true; }, false},
            {"Qor_NsaShow_AddTca", [this](uint64_t h) { return Qor_NsaShow_AddTca(h, tca), true; },
             false},
            {"Qor_NsaShow_AddNewTca", [this](uint64_t h) { return Qor_NsaShow_AddNewTca(h) == 0; },
             false},
            {"Qor_NsaShow_ReIndexScenes",
             [this](uint64_t h) { return Qor_NsaShow_ReIndexScenes(h, QOR_NO_HANDLE), true; },
             false},
            {"Qor_NsaScene_NewHandle",
             [this](uint64_t h) { return Qor_NsaScene_NewHandle(h) == 0; }, false},
            {"Qor_NsaScene_SetName",
             [this](uint64_t h) { return Qor_NsaScene_SetName(h, "x"), true; }, false},
            {"Qor_NsaScene_SetFadeTransition",
             [this](uint64_t h) { return Qor_NsaScene_SetFadeTransition(h, 1), true; }, false},
            {"Qor_NsaScene_AddNsaStep",
             [this](uint64_t h) { return Qor_NsaScene_AddNsaStep(h, step), true; }, false},
            {"Qor_NsaScene_AddNsaSteps",
             [this](uint64_t h) { return Qor_NsaScene_AddNsaSteps(h, &step, 1) == 0; }, false},
            {"Qor_NsaScene_SetLoopCount",
             [this](uint64_t h) { return Qor_NsaScene_SetLoopCount(h, 2), true; }, false},
            {"Qor_NsaScene_SetAffectedZone",
             [this](uint64_t h) { return Qor_NsaScene_SetAffectedZone(h, zone), true; }, false},
            {"Qor_NsaScene_SetStopAtEnd",
             [this](uint64_t h) { return Qor_NsaScene_SetStopAtEnd(h, 1), true; }, false},
            {"Qor_NsaZone_NewHandle",
             [this](uint64_t h) { return Qor_NsaZone_NewHandle(h, 1) == 0; }, false},
            {"Qor_NsaZone_AffectedChannel",
             [this](uint64_t h) { return Qor_NsaZone_AffectedChannel(h, kFlags) == 0; }, false},
            {"Qor_NsaZone_SetName",
             [this](uint64_t h) { return Qor_NsaZone_SetName(h, "x"), true; }, false},
            {"Qor_NsaZone_SetStartScene",
             [this](uint64_t h) { return Qor_NsaZone_SetStartScene(h, scene), true; }, false},
            {"Qor_NsaStep_NewHandle", [this](uint64_t h) { return Qor_NsaStep_NewHandle(h) == 0; },
             false},
            {"Qor_NsaStep_SetValues",
             [this](uint64_t h) { return Qor_NsaStep_SetValues(h, kFlags, 1, 1), true; }, false},
            {"Qor_NsaTca_AddTrigger",
             [this](uint64_t h) { return Qor_NsaTca_AddTrigger(h, condition), true; }, false},
            {"Qor_NsaTca_AddCondition",
             [this](uint64_t h) { return Qor_NsaTca_AddCondition(h, condition), true; }, false},
            {"Qor_NsaTca_AddAction",
             [this](uint64_t h) { return Qor_NsaTca_AddAction(h, action), true; }, false},
            {"Qor_NsaTcaConditionTime_EveryDaySpecificHour",
             [this](uint64_t h) {
                 // The first handle is the rule that the condition is made for, as with tca in
                 // SetUp. A result of 0 means that no condition was handed out, so there is
                 // nothing for the test to release.
                 return Qor_NsaTcaConditionTime_EveryDaySpecificHour(h, 60, 0) == 0;
             },
             false},
            {"Qor_NsaTcaConditionTime_SpecificDaySpecificHour",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionTime_SpecificDaySpecificHour(h, 12, 25, 60, 0) == 0;
             },
             false},
            {"Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionTime_TimeBetwween2DaysSpecificHour(h, 1, 1, 2, 1, 60,
                                                                              0) == 0;
             },
             false},
            {"Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionTime_TimeEveryDayBetween2HoursRepeatedly(h, 60, 0, 120,
                                                                                    0, 5) == 0;
             },
             false},
            {"Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionTime_SpecificDayBetween2HoursRepeatedly(h, 1, 1, 60, 0,
                                                                                   120, 0, 5) == 0;
             },
             false},
            {"Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionTime_TimeBetwween2DaysBetween2HoursRepeatedly(
                            h, 1, 1, 2, 1, 60, 0, 120, 0, 5) == 0;
             },
             false},
            {"Qor_NsaTcaConditionNsaState_IsAboutToStop",
             [this](uint64_t h) {
                 // The scene passed second is a working one, so the 68 can come only from the
                 // first handle. The opposite pairing, a good rule with a bad scene, is tried for
                 // IsPlaying in SecondHandlesAreCheckedToo.
                 return Qor_NsaTcaConditionNsaState_IsAboutToStop(h, scene) == 0;
             },
             false},
            {"Qor_NsaTcaConditionNsaState_IsPlaying",
             [this](uint64_t h) { return Qor_NsaTcaConditionNsaState_IsPlaying(h, scene) == 0; },
             false},
            {"Qor_NsaTcaConditionNsaState_IsPaused",
             [this](uint64_t h) { return Qor_NsaTcaConditionNsaState_IsPaused(h, scene) == 0; },
             false},
            {"Qor_NsaTcaConditionNsaState_IsStopped",
             [this](uint64_t h) { return Qor_NsaTcaConditionNsaState_IsStopped(h, scene) == 0; },
             false},
            {"Qor_NsaTcaConditionNsaState_IsPlayingInZone",
             [this](uint64_t h) {
                 return Qor_NsaTcaConditionNsaState_IsPlayingInZone(h, zone) == 0;
             },
             false},
            {"Qor_NsaTcaConditionNsaState_IsBlackoutOn",
             [this](uint64_t h) { return Qor_NsaTcaConditionNsaState_IsBlackoutOn(h) == 0; },
             false},
            {"Qor_NsaTcaConditionPort_RiseDown",
             [this](uint64_t h) { return Qor_NsaTcaConditionPort_RiseDown(h, 1, 1, 1) == 0; },
             false},
            {"Qor_NsaTcaConditionPort_RiseUp",
             [this](uint64_t h) { return Qor_NsaTcaConditionPort_RiseUp(h, 1, 1, 1) == 0; }, false},
            {"Qor_NsaTcaConditionPort_Stayed",
             [this](uint64_t h) { return Qor_NsaTcaConditionPort_Stayed(h, 1, 1, 1) == 0; }, false},
            {"Qor_NsaTcaAction_StartScene",
             [this](uint64_t h) { return Qor_NsaTcaAction_StartScene(h, scene, 1) == 0; }, false},
        };
    }

    // Compares the objects with the state that SetUp left. It reads them directly instead of
    // asking the wrapper's getters, so the check does not depend on the functions under test. It
    // looks at the end state only, and a mismatch does not tell which call caused it.
    void expectUnchanged() {
        auto* model = Qor_CWrapper::object<Qor_NsaShow>(show).get();
        // A fatal assertion leaves only this function, which is enough here: it keeps the lines
        // below from using a null pointer.
        ASSERT_NE(model, nullptr);
        // The scene and the zone exist, but no valid call has added them to the show. A count of 1
        // would mean that an add function had worked despite a bad handle.
        EXPECT_EQ(model->getSceneCount(), 0u);
        EXPECT_EQ(model->getZonesCount(), 0u);
        EXPECT_EQ(model->getTcaCount(), 1u);
        // The table asks for 4 channels through bad handles, so anything other than 512 here would
        // show that such a request had reached the show.
        EXPECT_EQ(model->getChannelsCount(), 512u);
        // The condition from SetUp is offered as a trigger with a bad rule handle, and bad
        // triggers are offered to this rule. Neither may leave a trigger behind.
        EXPECT_EQ(Qor_CWrapper::object<Qor_NsaTca>(tca)->getTrigger(), nullptr);
        EXPECT_EQ(Qor_CWrapper::object<Qor_NsaScene>(scene)->getStepsCount(), 0u);
        // The table includes functions that erase the card, and they receive the card's own handle
        // as one of the wrong kinds, so the count has to stay at 0.
        EXPECT_EQ(card->erases, 0);
        EXPECT_FALSE(card->standAlone);
    }

    // Held by value: the fixture owns it, and it must not be deleted through its handle.
    Plain plain;
    NsaFatDevice* card = nullptr;
    // cardHandle and nsa are good handles that turn bad only when given to the wrong kind of
    // function. The other three are not accepted by any function in the tables.
    uint64_t cardHandle = 0, nsa = 0, deadOwner = 0, otherClass = 0, released = 0;
    // The good handles, which fill the positions not under test. SetUp creates them and TearDown
    // releases them.
    uint64_t show = 0, scene = 0, zone = 0, step = 0, tca = 0, condition = 0, action = 0;
};

TEST_F(QorCWrapperNsaBadHandle, EveryFunctionFailsWith68AndChangesNothing) {
    for (const Case& entry : cases()) {
        // The loop variable is a copy, so replacing it for the zone functions affects this one
        // call and not the list.
        for (uint64_t handle : badHandles(entry.interface)) {
            // The scene functions take a zone as their other-kind handle, the zone ones a scene.
            if (handle == zone && std::string(entry.name).find("NsaZone_") != std::string::npos)
                handle = scene;
            // Without this, the 68 left by the previous call would satisfy the check even if the
            // next function reported nothing.
            clearError();
            EXPECT_TRUE(entry.failed(handle)) << entry.name << " " << handle;
            // The number is the same for a zero, an unknown number, a released handle, an orphan
            // and a live object of the wrong class. The message names both function and handle,
            // since one loop covers them all.
            EXPECT_EQ(lastError(), 68) << entry.name << " " << handle;
        }
    }
    // Runs once after all the combinations, so changes from any of them would have added up by
    // now.
    expectUnchanged();
}

// The first handle is good here, so a function that checks only that one would go on to use the
// bad handle behind it.
TEST_F(QorCWrapperNsaBadHandle, SecondHandlesAreCheckedToo) {
    // The wrappers return nothing. Functions with a result have it checked inside the wrapper, and
    // the loop below adds the check of the error number that they all share.
    const std::vector<std::pair<const char*, std::function<void(uint64_t)>>> cases = {
        {"writeShow", [&](uint64_t h) { EXPECT_EQ(Qor_NsaInterface_writeShow(nsa, h), 0); }},
        {"addCallBack",
         [&](uint64_t h) { Qor_DmxComputedStandAloneInterface_addCallBackOnProgress(nsa, h); }},
        {"removeCallBack",
         [&](uint64_t h) { Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress(nsa, h); }},
        {"remover",
         [&](uint64_t h) {
             // The handle does not arrive as an argument of its own but as the first member of the
             // record, and it is checked there like any other.
             Qor_NsaInterface_removerCallBackOnProgress(
                 nsa, Qor_C_CallBackOnProgress{h, nullptr, nullptr});
         }},
        {"AddScene", [&](uint64_t h) { Qor_NsaShow_AddScene(show, h); }},
        {"setScene", [&](uint64_t h) { Qor_NsaShow_setScene(show, h, 4); }},
        {"AddZone", [&](uint64_t h) { Qor_NsaShow_AddZone(show, h); }},
        {"InsertZone", [&](uint64_t h) { Qor_NsaShow_InsertZone(show, h, 0); }},
        {"AddSceneInZone scene", [&](uint64_t h) { Qor_NsaShow_AddSceneInZone(show, h, zone, 1); }},
        {"AddSceneInZone zone", [&](uint64_t h) { Qor_NsaShow_AddSceneInZone(show, scene, h, 1); }},
        {"AddTca", [&](uint64_t h) { Qor_NsaShow_AddTca(show, h); }},
        {"ReIndexScenes", [&](uint64_t h) { Qor_NsaShow_ReIndexScenes(show, h); }},
        {"AddNsaStep", [&](uint64_t h) { Qor_NsaScene_AddNsaStep(scene, h); }},
        {"AddNsaSteps", [&](uint64_t h) { EXPECT_EQ(Qor_NsaScene_AddNsaSteps(scene, &h, 1), 0); }},
        {"SetAffectedZone", [&](uint64_t h) { Qor_NsaScene_SetAffectedZone(scene, h); }},
        {"SetStartScene", [&](uint64_t h) { Qor_NsaZone_SetStartScene(zone, h); }},
        {"AddTrigger", [&](uint64_t h) { Qor_NsaTca_AddTrigger(tca, h); }},
        {"AddCondition", [&](uint64_t h) { Qor_NsaTca_AddCondition(tca, h); }},
        {"AddAction", [&](uint64_t h) { Qor_NsaTca_AddAction(tca, h); }},
        {"IsPlaying",
         [&](uint64_t h) { EXPECT_EQ(Qor_NsaTcaConditionNsaState_IsPlaying(tca, h), 0u); }},
        {"IsPlayingInZone",
         [&](uint64_t h) { EXPECT_EQ(Qor_NsaTcaConditionNsaState_IsPlayingInZone(tca, h), 0u); }},
        {"StartScene", [&](uint64_t h) { EXPECT_EQ(Qor_NsaTcaAction_StartScene(tca, h, 1), 0u); }},
    };
    for (const auto& [name, call] : cases) {
        // The casts give all members of the braced list one type, which the loop needs in order to
        // deduce what it runs over.
        for (uint64_t handle :
             {QOR_NO_HANDLE, uint64_t(0), uint64_t(1000000), released, otherClass}) {
            clearError();
            call(handle);
            // A bad second handle gives the same 68 as a bad first one, so the number does not
            // tell a caller which of the two was refused.
            EXPECT_EQ(lastError(), 68) << name << " " << handle;
        }
    }
    // A call with one good and one bad part must do nothing at all. AddSceneInZone with the
    // working scene and a bad zone, for example, has to leave the show's scene count at 0 instead
    // of adding the scene alone.
    expectUnchanged();
}

// All handles are good in this test and only a pointer is null, so the expected number changes
// from 68 to 67.
TEST_F(QorCWrapperNsaBadHandle, NullPointersFailWith67) {
    // Each entry returns whether the result was the failing one. Those for functions without a
    // result return true and rely on the error number.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"addCallBackOnProgress",
         [&] {
             Qor_NsaInterface_addCallBackOnProgress(nsa, nullptr, nullptr);
             return true;
         }},
        {"readProjectFile name",
         [&] {
             // The two text arguments are set to null in turn, here the first and in the next
             // entry the last, because a check of one says nothing about the other.
             return Qor_DmxComputedStandAloneInterface_readProjectFile(nsa, nullptr, 1, "Show1") ==
                    0;
         }},
        {"readProjectFile folder",
         [&] {
             return Qor_DmxComputedStandAloneInterface_readProjectFile(nsa, "conf.ini", 1,
                                                                       nullptr) == 0;
         }},
        {"WriteToXMLFile", [&] { return Qor_NSaShow_WriteToXMLFile(show, nullptr) == 0; }},
        {"SetName",
         [&] {
             Qor_NsaShow_SetName(show, nullptr);
             return true;
         }},
        {"SetAllChannelsSettings",
         [&] {
             // The count is 1, so the call claims that there is data behind the null pointer. The
             // entry for AddNsaSteps does the same with a count of 2.
             Qor_NsaShow_SetAllChannelsSettings(show, nullptr, 1);
             return true;
         }},
        {"Scene SetName",
         [&] {
             Qor_NsaScene_SetName(scene, nullptr);
             return true;
         }},
        {"AddNsaSteps", [&] { return Qor_NsaScene_AddNsaSteps(scene, nullptr, 2) == 0; }},
        {"AffectedChannel", [&] { return Qor_NsaZone_AffectedChannel(show, nullptr) == 0; }},
        {"Zone SetName",
         [&] {
             Qor_NsaZone_SetName(zone, nullptr);
             return true;
         }},
        {"SetValues",
         [&] {
             Qor_NsaStep_SetValues(step, nullptr, 1, 1);
             return true;
         }},
    };
    for (const auto& [name, failed] : cases) {
        // Cleared for each entry, since all of them expect the same number and a leftover 67 would
        // hide a function that stays silent.
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), 67) << name;
    }
    // The handles were valid this time, so a function that began its work before looking at the
    // pointer could have altered the real show, scene or rule. The counts must still match SetUp.
    expectUnchanged();
}

}  // namespace
