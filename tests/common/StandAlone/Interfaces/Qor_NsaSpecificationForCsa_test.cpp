/*
 * Checks the wrapper that presents a computed specification as an NSA one. The first test reads
 * limits through the wrapper, changes fields of the wrapped object and reads again, so the answers
 * have to follow its current values. The second passes small shows to the wrapper's show check and
 * reads the refusal from the static error state. The wrapped object is declared before the wrapper
 * in both tests, so it outlives the pointer given to the constructor.
 */
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"

#include <gtest/gtest.h>

#include <vector>

#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionStopAllScenes.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "common/StandAlone/CsaTestSpecification.h"

namespace {

// A computed model with eight ports (the bit field 0xFF) and a settable trigger count.
struct PortsCsa : TestCsaSpecification {
    uint32_t getMaxPortTriggerCount() const override { return ports; }
    // A plain field, so that a test can take the ports away while the wrapper is in use.
    uint32_t ports = 0xFF;
};

// Clears the error first, so that a code read afterwards belongs to this check. It may change the
// show: one without zones gets the default zone, so a missing zone is not what gets refused.
bool checked(const Qor_NsaSpecification& specification, Qor_NsaShow& show) {
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    if (show.getZonesCount() == 0) show.addDefaultZone();
    return specification.checkNsaShow(show);
}

}  // namespace

TEST(NsaSpecificationForCsa, LimitsPassThroughAndRulesFollowTheImage) {
    PortsCsa csa;
    csa.timeTriggers = 32;
    csa.channels = 1300;
    csa.version = 2;
    Qor_NsaSpecificationForCsa nsa(&csa);
    // The port field counts with its full value and not as eight ports: 255 + 32 time triggers =
    // 287.
    EXPECT_EQ(nsa.getMaxTriggerCount(), 287);
    EXPECT_EQ(nsa.getPortCount(), 8);
    EXPECT_EQ(nsa.getMaxTime(), 2621400u);
    EXPECT_EQ(nsa.getCsaVersion(), 2u);
    EXPECT_EQ(nsa.getShowVersionNeedByDevice(), Qor_StandAloneTypeAndConstants::ShowVersion_CsaV2);
    EXPECT_EQ(nsa.getStringSupport(), 2);
    EXPECT_FALSE(nsa.canAddCustomFiles());
    const std::vector<uint16_t> all = {0, 3, 4, 5, 6, 7, 8, 12};
    EXPECT_EQ(nsa.getAvailableConditions(), all);
    const std::vector<Qor_StandAloneTypeAndConstants::PatchIoSpecification> kinds =
        nsa.getPatchIoSpecification();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].ioType, Qor_StandAloneTypeAndConstants::PatchIo_Dmx);
    // 1300 channels need three universes, since two hold only 1024.
    EXPECT_EQ(kinds[0].universeCount, 3);
    EXPECT_EQ(nsa.getAvailableCodedDays().size(), 38u);
    EXPECT_EQ(nsa.getAvailableSpecialeIndex(), std::set<uint16_t>{});
    csa.blackout = true;
    csa.lastPlayed = true;
    // Both flags were set together, so this shows that the two indexes need them, but not which
    // flag brings which index.
    EXPECT_EQ(nsa.getAvailableSpecialeIndex(), (std::set<uint16_t>{0xFFFE, 0xFFFF}));

    csa.ports = 0;
    // Without ports type 0 goes. Without time triggers types 3 to 8 go as well, and 12 stays in
    // both cases.
    const std::vector<uint16_t> timeOnly = {3, 4, 5, 6, 7, 8, 12};
    EXPECT_EQ(nsa.getAvailableConditions(), timeOnly);
    csa.timeTriggers = 0;
    EXPECT_EQ(nsa.getAvailableConditions(), std::vector<uint16_t>{12});
    csa.channels = 0;
    // No channels gives an empty list, not a DMX entry with zero universes.
    EXPECT_TRUE(nsa.getPatchIoSpecification().empty());
}

TEST(NsaSpecificationForCsa, ShowChecksRefuseWhatTheImageCannotSay) {
    PortsCsa csa;
    csa.fromOne = false;
    csa.channels = 16;
    Qor_NsaSpecificationForCsa nsa(&csa);
    NsaShowPtr two = makeNsaShow(8, 2);
    two->addDefaultZone();
    two->addZone(new Qor_NsaZone(two.get(), true));
    EXPECT_FALSE(checked(nsa, *two));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TooManyAreas);

    struct Case {
        const char* what;
        bool extraCondition, otherAction, accepted;
    } cases[] = {{"port rule", false, false, true},
                 {"extra condition", true, false, false},
                 {"other action", false, true, false}};
    // Each case builds a fresh show, and the two refused ones differ from the accepted one in a
    // single point. The accepted form is one port trigger, no further condition and a start scene
    // action.
    for (const Case& c : cases) {
        NsaShowPtr show = makeNsaShow(8, 2);
        Qor_NsaTca* tca = show->addNewTca();
        auto* trigger = new Qor_NsaTcaConditionPortRiseDown(tca);
        trigger->setPort(1);
        tca->addTrigger(trigger);
        if (c.extraCondition) {
            auto* extra = new Qor_NsaTcaConditionPortRiseDown(tca);
            extra->setPort(2);
            tca->addCondition(extra);
        }
        if (c.otherAction) {
            tca->addAction(new Qor_NsaTcaActionStopAllScenes(tca));
        } else {
            auto* start = new Qor_NsaTcaActionStartScene(tca);
            start->setSceneIndex(Qor_NsaTcaVariable(1u));
            tca->addAction(start);
        }
        EXPECT_EQ(checked(nsa, *show), c.accepted)
            << c.what << " " << Qor_Object::getLastErrorDescription();
    }
}
