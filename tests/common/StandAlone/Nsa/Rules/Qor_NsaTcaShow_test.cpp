/*
 * Runs rules inside a real Qor_NsaShow: creation, export to the trigger file, scene and zone
 * lookup, renumbering and device checks. Entries are created with their rule as owner, added to it
 * as trigger or action, and from then on left to the show, whose contents the fixture cleans up at
 * the end. A rule taken out of the show leaves that path and has to be cleaned and deleted by the
 * test. Device models derived from PlainNsaSpecification differ in what they accept, so the same
 * rules can pass one and fail another.
 */
#include <gtest/gtest.h>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionNextStep.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaRuleSupport.h"
#include "support/PlainNsaSpecification.h"

using namespace nsa_tca_test;

namespace {

class NsaTcaShow : public ::testing::Test {
protected:
    // Scenes made by addScene are attached to zone 0, so the default zone must exist before the
    // first of them.
    NsaTcaShow() : show(4) { show.addDefaultZone(); }
    ~NsaTcaShow() override { show.deleteAndCleanContents(); }

    // The number is the slot in the show and also the index entries store for the scene: a scene
    // added as 5 is read back as the constant 5. The show takes over the raw pointer.
    Qor_NsaScene* addScene(unsigned number) {
        auto* scene = new Qor_NsaScene(&show, show.getZone(0));
        show.setScene(number, scene);
        return scene;
    }

    Qor_NsaShow show;
};

TEST_F(NsaTcaShow, RulesAreTheShowsOwn) {
    // The cast looks at the object behind the shared accessor: it must be the implementation that
    // works on real rules, not just something with the same interface.
    EXPECT_NE(dynamic_cast<Qor_NsaTcaRuleSupport*>(&Qor_NsaTcaSupport::get()), nullptr);
    Qor_NsaTca* tca = show.addNewTca();
    ASSERT_NE(tca, nullptr);
    EXPECT_EQ(tca->getOwnerShow(), &show);
    EXPECT_EQ(show.getTcaCount(), 1u);
}

// The rule's bytes inside the trigger file, found through its family header.
TEST_F(NsaTcaShow, TriggerFileCarriesTheRuleEncoding) {
    Qor_NsaTca* tca = show.addNewTca();
    auto* button = new Qor_NsaTcaConditionSpecificDeviceButtonRiseDown(tca);
    button->addButton(2);
    tca->addTrigger(button);
    tca->addAction(new Qor_NsaTcaActionBlackOutOn(tca));
    std::vector<unsigned char> file;
    ASSERT_TRUE(show.exportTcaToByteArray(file));
    // The header is read as 5 bytes followed by 4 bytes per family: a 16-bit offset and a 16-bit
    // count, low byte first.
    const size_t family = 5 + 4 * Qor_NsaTcaCondition::FamilySpecificDevice;
    // Guards the four header reads below, which would otherwise run past the end of a short file.
    ASSERT_GT(file.size(), family + 4);
    const size_t offset = file[family] | file[family + 1] << 8;
    EXPECT_EQ(file[family + 2] | file[family + 3] << 8, 1);
    // The only rule ends the file, so its encoding is the 12 bytes from offset to the end.
    ASSERT_EQ(file.size(), offset + 12);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + std::ptrdiff_t(offset), file.end()),
              (std::vector<unsigned char>{0x0A, 0x00, 0x40, 0x00, 0x04, 0x00, 0x00, 0x04, 0x00,
                                          0x00, 0x65, 0x00}));
}

TEST_F(NsaTcaShow, EntriesResolveScenesAndZonesOfTheShow) {
    Qor_NsaScene* scene = addScene(5);
    Qor_NsaTca* tca = show.addNewTca();
    auto* start = new Qor_NsaTcaActionStartScene(tca);
    tca->addAction(start);
    start->setScene(scene);
    EXPECT_EQ(start->getSceneIndex(), Qor_NsaTcaVariable(5));
    EXPECT_EQ(start->getScene(), scene);

    Qor_NsaShow other(4);
    // This scene belongs to another show, so its pointer is valid but not found in this one. It is
    // declared after that show and so destroyed before it.
    Qor_NsaScene stray(&other, nullptr);
    clearError();
    start->setScene(&stray);
    EXPECT_EQ(lastMessage(), "Unknown scene");

    auto* first = new Qor_NsaTcaActionFirstScene(tca);
    tca->addAction(first);
    first->setZone(show.getZone(0));
    EXPECT_EQ(first->getZoneIndex(), Qor_NsaTcaVariable(0));
    FakeSpec spec;
    EXPECT_TRUE(first->checkParameters(&spec));

    auto* step = new Qor_NsaTcaActionNextStep(tca);
    tca->addAction(step);
    step->setScene(scene);
    EXPECT_TRUE(step->checkParameters(&spec));
    // The step itself is unchanged; the verdict flips because each check reads the scene's present
    // state.
    scene->enableVirtualStartTime(true);
    EXPECT_FALSE(step->checkParameters(&spec));

    auto* stopping = new Qor_NsaTcaConditionNsaStateIsAboutToStop(tca);
    tca->addTrigger(stopping);
    stopping->setScene(scene);
    // Both values are set explicitly, so the test does not depend on a new scene's default.
    scene->setStopAtEnd(false);
    EXPECT_FALSE(stopping->checkParameters(&spec));
    scene->setStopAtEnd(true);
    EXPECT_TRUE(stopping->checkParameters(&spec));
}

TEST_F(NsaTcaShow, SceneReferencesForRenumbering) {
    addScene(3);
    addScene(4);
    Qor_NsaTca* tca = show.addNewTca();
    auto* stopping = new Qor_NsaTcaConditionNsaStateIsAboutToStop(tca);
    stopping->setSceneIndex(Qor_NsaTcaVariable(3));
    tca->addTrigger(stopping);
    auto* start = new Qor_NsaTcaActionStartScene(tca);
    start->setSceneIndex(Qor_NsaTcaVariable(4));
    tca->addAction(start);
    Qor_NsaTcaSupport& support = Qor_NsaTcaSupport::get();
    // The trigger's scene comes first and the start action's second.
    EXPECT_EQ(support.getSceneReferences(tca), (std::vector<uint32_t>{3, 4}));
    // New numbers are matched to references by position in that same order: 3 becomes 0 and 4
    // becomes 1.
    support.setSceneReferences(tca, {0, 1});
    EXPECT_EQ(stopping->getSceneIndex(), Qor_NsaTcaVariable(0));
    EXPECT_EQ(start->getSceneIndex(), Qor_NsaTcaVariable(1));

    // Only a constant start scene in first place counts.
    Qor_NsaTca* other = show.addNewTca();
    other->addAction(new Qor_NsaTcaActionBlackOutOn(other));
    // This start scene is second in the list and its index is unset, so it yields no reference.
    // The rule has no trigger either, which leaves its family unknown.
    other->addAction(new Qor_NsaTcaActionStartScene(other));
    EXPECT_TRUE(support.getSceneReferences(other).empty());
    EXPECT_EQ(support.getTriggerFamily(other), Qor_NsaTcaSupport::UnknownFamily);
}

// A device model that takes CSA version 3 shows through the NSA interface.
struct CsaDevice : PlainNsaSpecification {
    ShowVersion getShowVersionNeedByDevice() const override { return ShowVersion_CsaV3; }
    unsigned getMaxPortTriggerCount() const override { return 4; }
    uint32_t getMaxChannelCount() const override { return 512; }
    // Accepts any show without looking at its rules, which is why the test calls checkTcaVector
    // directly for this device.
    bool checkNsaShow(const Qor_NsaShow&) const override { return true; }
};

TEST_F(NsaTcaShow, DeviceSpecificationsCheckRules) {
    const CsaDevice device;
    EXPECT_EQ(device.getAvailableActions(), std::vector<uint16_t>{4});
    EXPECT_EQ(device.getAvailableConditions(), (std::vector<uint16_t>{0, 12}));
    Qor_NsaTca* tca = show.addNewTca();
    // The beat condition is not among those this device offers, so the rule is refused although it
    // has both a trigger and an action.
    tca->addTrigger(new Qor_NsaTcaConditionSpecificDeviceBeat(tca));
    tca->addAction(new Qor_NsaTcaActionBlackOutOn(tca));
    clearError();
    EXPECT_FALSE(tca->checkTca(&device));
    EXPECT_EQ(lastMessage(), "Invalid Condition type");
    EXPECT_EQ(Qor_NsaSpecification::Global, 2u);

    // The show check runs every rule's check in order and stops at the first refusal.
    struct : PlainNsaSpecification {
        uint32_t getMaxChannelCount() const override { return 512; }
        bool checkNsaShow(const Qor_NsaShow& s) const override { return checkTcaVector(s); }
    } nsaDevice;
    // The rule has to leave the show before it is deleted, or the fixture's cleanup would reach a
    // dead pointer. Removing it does not delete it, so its contents and then the rule itself are
    // released here.
    show.removeTca(0);
    tca->deleteAndCleanContents();
    delete tca;
    Qor_NsaTca* good = show.addNewTca();
    good->addTrigger(new Qor_NsaTcaConditionNsaStateIsBlackoutOn(good));
    good->addAction(new Qor_NsaTcaActionBlackOutOn(good));
    EXPECT_TRUE(nsaDevice.checkNsaShow(show));
    Qor_NsaTca* empty = show.addNewTca();
    empty->addTrigger(new Qor_NsaTcaConditionNsaStateIsBlackoutOn(empty));
    // Placed behind the rule without actions: had the check gone on after that refusal, an error
    // raised here would have replaced the message expected below.
    Qor_NsaTca* beat = show.addNewTca();
    beat->addTrigger(new Qor_NsaTcaConditionSpecificDeviceBeat(beat));
    beat->addAction(new Qor_NsaTcaActionBlackOutOn(beat));
    clearError();
    EXPECT_FALSE(nsaDevice.checkNsaShow(show));
    EXPECT_EQ(lastMessage(), "Tca must contains at least one action");
    // The same show gets a different first refusal, because the conditions a device offers take
    // part in the check.
    EXPECT_FALSE(device.checkTcaVector(show));
    EXPECT_EQ(lastMessage(), "Invalid Condition type");
}

}  // namespace
