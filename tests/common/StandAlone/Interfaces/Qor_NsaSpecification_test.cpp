/*
 * Drives the NSA show, rule and patch checks with a device whose limits are plain fields, so that
 * a test can move one limit and see which refusal follows. A typical test builds a small show,
 * passes it to the check helper and reads the code or message from the static error state, which
 * the helper clears before each run. A check reports one cause, so the order of the checks
 * matters: a show has to be valid in everything that is checked before the limit under test. Tests
 * that reuse a show put a limit back before they move the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Qor_SimplestSceneIndex.h"
#include "support/PlainNsaSpecification.h"

namespace {

using C = Qor_StandAloneTypeAndConstants;
using Patch = std::vector<C::PatchIoInfo>;

// A device whose limits a test sets.
struct Device : PlainNsaSpecification {
    // The defaults are wide enough for the small shows built here, so a refusal comes from what
    // the test itself changed.
    uint32_t channels = 1024, scenes = 10, steps = 0xFFFFFFFF;
    uint16_t zones = 4, rules = 0xFFFF;
    uint64_t cycle = 0xFFFFFFFF;
    bool lastScene = false, allZonesStart = true, portsPerScene = true, scenesOnPort = true;
    std::vector<PatchIoSpecification> kinds{{C::PatchIo_Dmx, 2}, {C::PatchIo_Relay, 1}};
    ShowVersion version = ShowVersion_Nsa;

    // The overrides read the fields at each call, so a changed limit counts from the next check
    // on, with the same device and show.
    uint32_t getMaxChannelCount() const override { return channels; }
    uint32_t getMaxSceneCount() const override { return scenes; }
    uint16_t getMaxZoneCount() const override { return zones; }
    uint16_t getMaxTriggerCount() const override { return rules; }
    uint32_t getMaxStepCountInsideScene() const override { return steps; }
    uint64_t getMaxSceneDurationCycle() const override { return cycle; }
    bool canMemoriseLastPlayedScene() const override { return lastScene; }
    bool canSetStartSceneForAllZones() const override { return allZonesStart; }
    bool canContainsMultiplePortPerScene() const override { return portsPerScene; }
    bool canHaveMultipleSceneOnPort() const override { return scenesOnPort; }
    unsigned getMaxPortTriggerCount() const override { return 8; }
    std::vector<PatchIoSpecification> getPatchIoSpecification() const override { return kinds; }
    // Fixed, unlike the limits above; the patch test relies on it when it passes five entries.
    uint16_t getMaxPatchIoEntryCount() const override { return 4; }
    ShowVersion getShowVersionNeedByDevice() const override { return version; }
    Qor_SceneIndex* createSceneIndex() const override { return new Qor_SimplestSceneIndex(100); }
};

void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, ""); }

// Returns what follows the first line break of the description, so "a\nb" gives "b". A description
// without a line break gives an empty string, which is how a refusal with a code but no message
// shows up.
std::string lastMessage() {
    const std::string text = Qor_Object::getLastErrorDescription();
    const size_t cut = text.find('\n');
    return cut == std::string::npos ? std::string() : text.substr(cut + 1);
}

// Checks a completed show; false with (code, message) of the refusal.
bool check(const Device& device, Qor_NsaShow& show) {
    clearError();
    // Changes the caller's show, and the zone stays for later checks. A test about a show without
    // zones must therefore call checkNsaShow itself.
    if (show.getZonesCount() == 0) show.addDefaultZone();
    return device.checkNsaShow(show);
}

TEST(NsaShowCheck, CountLimitsPassAtTheLimitAndFailOneAbove) {
    Device device;
    device.scenes = 3;
    device.channels = 16;
    device.zones = 1;
    // These limits are inclusive: 3 scenes and 16 channels pass at limits of 3 and 16, while 4
    // scenes or 17 channels are refused below.
    EXPECT_TRUE(check(device, *makeNsaShow(16, 3)));
    NsaShowPtr scenes = makeNsaShow(16, 4);
    EXPECT_FALSE(check(device, *scenes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyScenes);
    NsaShowPtr channels = makeNsaShow(17, 1);
    EXPECT_FALSE(check(device, *channels));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CsaTooManyChannels);
    NsaShowPtr zones = makeNsaShow(16, 1);
    // Added by hand because the helper adds a zone only to a show with none. With the next one the
    // show has two zones against a limit of 1.
    zones->addDefaultZone();
    zones->addZone(new Qor_NsaZone(zones.get(), true));
    EXPECT_FALSE(check(device, *zones));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyAreas);
}

TEST(NsaShowCheck, EmptyShowsAndMergeModes) {
    Device device;
    NsaShowPtr none = makeNsaShow(0, 0);
    EXPECT_FALSE(device.checkNsaShow(*none));
    // This show lacks scenes, channels and zones at once, yet the answer is the bare empty-show
    // code. Emptiness is thus found before the causes that carry a message.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);
    EXPECT_EQ(lastMessage(), "");
    NsaShowPtr noChannel = makeNsaShow(0, 1);
    EXPECT_FALSE(check(device, *noChannel));
    EXPECT_EQ(lastMessage(), "Show must contain at least one channel");
    NsaShowPtr noZone = makeNsaShow(8, 1);
    // The helper would add the missing zone, so the check is called directly and the error cleared
    // here.
    clearError();
    EXPECT_FALSE(device.checkNsaShow(*noZone));
    EXPECT_EQ(lastMessage(), "Show must contain at least one zone");

    NsaShowPtr two = makeNsaShow(8, 2);
    two->addDefaultZone();
    auto* second = new Qor_NsaZone(two.get(), true);
    two->addZone(second);
    // Gives the second zone a scene of its own, so that below scene 1 is a valid start scene for
    // it and scene 0 is not.
    two->getScene(1)->setAffectedZone(second);
    two->setZonesMergeMode(C::ZonesMerge_Na);
    EXPECT_FALSE(check(device, *two));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(lastMessage(), "ZonesMergeMode is not set with multi zones show");
    two->setZonesMergeMode(C::ZonesMerge_Ltp);
    EXPECT_TRUE(check(device, *two)) << Qor_Object::getLastErrorDescription();

    // Later zones may name a start scene only where the device allows it.
    device.allZonesStart = false;
    // Still passes, because the second zone names no start scene yet. The flag forbids the start
    // scene, not the zone.
    EXPECT_TRUE(check(device, *two));
    second->setStartScene(static_cast<C::SceneIndex>(1));
    EXPECT_FALSE(check(device, *two));
    EXPECT_EQ(lastMessage(), "Start Scene could be set only for ZONE0 for this device");
    device.allZonesStart = true;
    // A start scene that belongs to another zone.
    second->setStartScene(static_cast<C::SceneIndex>(0));
    EXPECT_FALSE(check(device, *two));
    // Zones count from 0 in the message, so zone 1 is the second one.
    EXPECT_EQ(lastMessage(), "No start scene of zone 1 in not affecting it!");
    // The last played scene needs last-scene memory.
    second->setStartScene(C::SceneIndex_Reserved);
    EXPECT_FALSE(check(device, *two));
    EXPECT_EQ(lastMessage(), "Last played scene is not supported by this device");
    device.lastScene = true;
    // The show is the same as in the refusal above; only the device's memory for the last scene
    // has changed.
    EXPECT_TRUE(check(device, *two));
}

TEST(NsaShowCheck, SceneStepAndCycleLimitsRefuseTheLimitItself) {
    Device device;
    // The show starts with one step of wait time 100, and the loop adds two more, which makes
    // three.
    NsaShowPtr show = makeNsaShow(8, 1, 100);
    for (int i = 0; i < 2; ++i) {
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(uint32_t(100));
        show->getScene(0)->addNsaStep(step);
    }
    // The step limit is exclusive, unlike the scene and channel limits: three steps pass at 4 and
    // are refused at 3.
    device.steps = 4;  // three steps pass
    EXPECT_TRUE(check(device, *show));
    device.steps = 3;
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManySteps);
    device.steps = 0xFFFFFFFF;
    // Taken from the scene itself, so the duration stands exactly on the limit whatever the steps
    // add up to. Equality is already refused.
    device.cycle = show->getScene(0)->getDurationCycle();
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_SceneCycleTooLong);
    device.cycle = 0xFFFFFFFF;
    // The third argument is the step's wait time, here zero. The step and cycle limits are wide
    // again, so the zero duration is the remaining cause.
    NsaShowPtr still = makeNsaShow(8, 1, 0);
    EXPECT_FALSE(check(device, *still));
    EXPECT_EQ(lastMessage(), "Step duration must not be null");
}

TEST(NsaShowCheck, PatchEntries) {
    Device device;  // 1024 channels, 2 DMX universes, 1 relay
    // A null message marks an entry that must pass, so one field gives both the outcome and the
    // expected text.
    struct Case {
        C::PatchIoInfo entry;
        const char* message;
    };
    // The first pair sits on the edge of the show: 1000 + 24 = 1024 fits and 1000 + 25 = 1025 does
    // not. Next, 500 + 13 = 513 overruns a universe of 512 channels. A relay entry takes one
    // channel, so two are too many. Universes count from 0, so index 2 is unknown on a device with
    // two.
    const Case cases[] = {
        {{1000, 0, 24, C::PatchIo_Dmx, 1, Qor_IoMode_Output}, nullptr},
        {{1000, 0, 25, C::PatchIo_Dmx, 1, Qor_IoMode_Output},
         "An entry patch overflow max channels available in show"},
        {{0, 500, 13, C::PatchIo_Dmx, 0, Qor_IoMode_Output},
         "An entry patch overflow max channels available for this entry"},
        {{0, 0, 2, C::PatchIo_Relay, 0, Qor_IoMode_Output}, "Too much channels for this entry"},
        {{0, 0, 512, C::PatchIo_Dmx, 2, Qor_IoMode_Output}, "Unknown universe for this entry"},
        {{0, 0, 512, C::PatchIo_Dmx, 0, Qor_IoMode_Input}, "Unknown IoMode for this entry"},
        {{0, 0, 1, static_cast<C::PatchIoType>(7), 0, Qor_IoMode_Output},
         "Too much channels for this entry"},
    };
    for (const Case& c : cases) {
        clearError();
        // Each entry goes in alone, so neither the entry limit nor another entry can be the cause.
        const bool passed = device.checkPatchIoEntry({c.entry});
        EXPECT_EQ(passed, c.message == nullptr) << (c.message ? c.message : "pass");
        if (c.message) {
            EXPECT_EQ(lastMessage(), c.message);
        }
    }
    // Five entries are one above the fixed limit of 4.
    EXPECT_FALSE(device.checkPatchIoEntry(Patch(5)));
    EXPECT_EQ(lastMessage(), "Too much entries in patch");
    EXPECT_EQ(Qor_NsaSpecification::ioTypeToName(static_cast<C::PatchIoType>(7)), "");
    // An unknown type has room for no channel at all, which is why the last case above is refused
    // for its channel count with just one channel.
    EXPECT_EQ(Qor_NsaSpecification::ioTypeToMaxChannelCount(static_cast<C::PatchIoType>(7)), 0);
}

TEST(NsaShowCheck, DefaultPatchFollowsChannelsAndDmxUniverses) {
    Device device;
    device.channels = 1300;
    device.kinds = {{C::PatchIo_Dmx, 3}};
    // 1300 channels split into 512 + 512 + 276, one entry per universe, with the rest in the last.
    const Patch three{{0, 0, 512, C::PatchIo_Dmx, 0, Qor_IoMode_Output},
                      {512, 0, 512, C::PatchIo_Dmx, 1, Qor_IoMode_Output},
                      {1024, 0, 276, C::PatchIo_Dmx, 2, Qor_IoMode_Output}};
    EXPECT_EQ(device.getDefaultPatchIo(), three);
    device.kinds = {{C::PatchIo_Dmx, 2}};
    // With two universes the patch ends at channel 1023, and the remaining 276 channels get no
    // entry.
    EXPECT_EQ(device.getDefaultPatchIo(), Patch(three.begin(), three.begin() + 2));
    device.kinds = {};
    EXPECT_TRUE(device.getDefaultPatchIo().empty());

    // Completion: an odd channel count grows only for version-258 devices; a patch stays.
    NsaShowPtr show = makeNsaShow(7, 1);
    // The entry spans 512 channels although the show has 7. Completion neither trims nor replaces
    // a patch that is already there.
    show->setPatchIo({three[0]});
    ASSERT_TRUE(device.addDefault(*show));
    EXPECT_EQ(show->getChannelsCount(), 7u);
    EXPECT_EQ(show->getPatchIoVector(), Patch{three[0]});
    device.version = C::ShowVersion_CsaV2;
    ASSERT_TRUE(device.addDefault(*show));
    // The odd count goes up to the next even one, 7 to 8. Only the version field differs from the
    // call before.
    EXPECT_EQ(show->getChannelsCount(), 8u);
}

TEST(NsaShowCheck, PortAndAboutToStopRulesSharedAcrossTheShow) {
    Device device;
    NsaShowPtr show = makeNsaShow(8, 2);
    // Adds one complete rule per call: the port is the trigger and starting the scene is the
    // action. The rules pile up in the same show, so later checks see the earlier ones too.
    auto portRule = [&](uint16_t port, uint32_t scene) {
        Qor_NsaTca* tca = show->addNewTca();
        auto* trigger = new Qor_NsaTcaConditionPortRiseDown(tca);
        trigger->setPort(port);
        tca->addTrigger(trigger);
        auto* start = new Qor_NsaTcaActionStartScene(tca);
        start->setSceneIndex(Qor_NsaTcaVariable(scene));
        tca->addAction(start);
    };
    portRule(1, 0);
    portRule(2, 0);  // same scene, other port
    EXPECT_TRUE(check(device, *show)) << Qor_Object::getLastErrorDescription();
    device.portsPerScene = false;
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(),
              "Port rise down condition could be only affected by 1 scene for this device");
    // Put back first, because the two rules for scene 0 are still in the show and would be refused
    // again before the shared port is looked at.
    device.portsPerScene = true;
    portRule(1, 1);  // same port, other scene
    device.scenesOnPort = false;
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(),
              "Port rise down condition could be declared only once time for this device");
    // With both flags true the three port rules no longer stand in the way, so the refusal below
    // comes from the two rules added next.
    device.scenesOnPort = true;

    show->getScene(1)->setStopAtEnd(true);
    // Both rules wait for scene 1, and the second one is refused. The device has no flag that
    // would allow this.
    for (int i = 0; i < 2; ++i) {
        Qor_NsaTca* tca = show->addNewTca();
        auto* stop = new Qor_NsaTcaConditionNsaStateIsAboutToStop(tca);
        stop->setSceneIndex(Qor_NsaTcaVariable(1u));
        tca->addTrigger(stop);
        auto* start = new Qor_NsaTcaActionStartScene(tca);
        start->setSceneIndex(Qor_NsaTcaVariable(0u));
        tca->addAction(start);
    }
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(), "Is about to stop condition could be only affected by 1 scene");
}

// The rules as a whole: their count before any rule, then each rule's own check and what it
// shares with the rules before it, so the error names the first cause in that order. The
// public rule check makes the same checks as the show check.
TEST(NsaShowCheck, RuleCountAndSharingComeInOrder) {
    Device device;
    NsaShowPtr show = makeNsaShow(8, 2);
    show->getScene(1)->setStopAtEnd(true);
    // Adds a rule triggered by scene 1 being about to stop. Without the action the rule fails its
    // own check, and from the second call on it also shares its scene with the first rule.
    auto stopRule = [&](bool withAction) {
        Qor_NsaTca* tca = show->addNewTca();
        auto* stop = new Qor_NsaTcaConditionNsaStateIsAboutToStop(tca);
        stop->setSceneIndex(Qor_NsaTcaVariable(1u));
        tca->addTrigger(stop);
        if (!withAction) return;
        auto* start = new Qor_NsaTcaActionStartScene(tca);
        start->setSceneIndex(Qor_NsaTcaVariable(0u));
        tca->addAction(start);
    };
    stopRule(true);
    // A valid rule that shares nothing with the first. It brings the count to two, so a limit of 1
    // is exceeded by rules that are otherwise accepted.
    auto* spare = show->addNewTca();
    spare->addTrigger(new Qor_NsaTcaConditionPortRiseDown(spare));
    auto* start = new Qor_NsaTcaActionStartScene(spare);
    start->setSceneIndex(Qor_NsaTcaVariable(1u));
    spare->addAction(start);
    EXPECT_TRUE(check(device, *show)) << Qor_Object::getLastErrorDescription();
    device.rules = 1;
    clearError();
    EXPECT_FALSE(device.checkTcaVector(*show));
    EXPECT_EQ(lastMessage(), "Too much TCA in this show");

    stopRule(false);  // refused by its own check, and sharing the first rule's scene
    // Three rules against a limit of 2, with the third wrong in two more ways. The count is named
    // first; once the limit is lifted, the missing action comes before the shared scene.
    device.rules = 2;
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(), "Too much TCA in this show");
    device.rules = 0xFFFF;
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(), "Tca must contains at least one action");
    // A sharing found at rule 3 comes before the own check of rule 4.
    Qor_NsaTca* lacking = show->getTca(2);
    // Reorders the rules: the one without an action comes out, a complete rule sharing scene 1
    // takes index 2, and the first goes back behind it at index 3. Adding it again relies on
    // removeTca leaving the rule alive.
    show->removeTca(2);
    stopRule(true);
    show->addTca(lacking);
    EXPECT_FALSE(check(device, *show));
    EXPECT_EQ(lastMessage(), "Is about to stop condition could be only affected by 1 scene");
    clearError();
    EXPECT_FALSE(device.checkTcaVector(*show));
    EXPECT_EQ(lastMessage(), "Is about to stop condition could be only affected by 1 scene");
}

TEST(NsaSpecification, CodedDaysAndSpecialIndexes) {
    Device device;
    EXPECT_TRUE(device.isCodedDayAvailable(Qor_CodedDay(1240)));
    EXPECT_FALSE(device.isCodedDayAvailable(Qor_CodedDay(1239)));
    // Index 0xFFFE is there without any flag, while 0xFFFF joins it only when the device remembers
    // the last scene.
    EXPECT_EQ(device.getAvailableSpecialeIndex(), std::set<uint16_t>{0xFFFE});
    device.lastScene = true;
    EXPECT_EQ(device.getAvailableSpecialeIndex(), (std::set<uint16_t>{0xFFFE, 0xFFFF}));
}

}  // namespace
