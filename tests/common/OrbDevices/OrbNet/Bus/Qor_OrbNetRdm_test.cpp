// RDM through a network universe: frames leave as request 27, the emulated device's E1.20
// responders answer in its RDM answer packets, and the universe's controller gets them.
#include <gtest/gtest.h>

#include <set>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "OrbNetBusFixture.h"
#include "Rdm/Qor_RdmFixture.h"
#include "support/OrbDevices/TestOrbNetModel.h"

namespace {
class OrbNetRdm : public OrbNetBusFixture {
protected:
    // Collapses each failed step (no device found, another device type, a failed open, another
    // universe type) into a null pointer, so the test needs one check. The emulator must already
    // be running when this is called.
    Qor_OrbNetDmxUniverse* openUniverse() {
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetModel*>(bus()->getDevice(0u));
        if (!device || !device->open(true)) return nullptr;
        return dynamic_cast<Qor_OrbNetDmxUniverse*>(device->getDmxUniverse(0));
    }
};
}  // namespace

TEST_F(OrbNetRdm, DiscoveryAndRequestsOverTheNetwork) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_EQ("ok 12", emulator->command("rdm-random 12 3"));
    Qor_OrbNetDmxUniverse* universe = openUniverse();
    ASSERT_NE(universe, nullptr) << errorLines();
    ASSERT_TRUE(universe->rdmDiscovery()) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(12u, universe->getFixtureCount());
    std::set<uint64_t> uids;
    // A set keeps one copy of equal values, so 12 entries mean that no two fixtures share a UID.
    for (uint32_t i = 0; i < 12; ++i) uids.insert(universe->getFixture(i)->getFixtureUid());
    EXPECT_EQ(12u, uids.size());
    EXPECT_EQ(0u, universe->getExpiredWaitCount());
    Qor_RdmFixture* fixture = universe->getFixture(3);
    ASSERT_TRUE(fixture->updateAllFixtureInfos()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("Test Maker", fixture->getManufacturer());
    EXPECT_EQ("Standard", fixture->getCurrentDmxPersonalityDescription());
    ASSERT_TRUE(fixture->setStartAddress(100));
    // The device info is asked again after the set, so the address checked next follows a fresh
    // exchange with the responder.
    ASSERT_TRUE(
        fixture->sendAndParse(Qor_RdmConstant::GET_COMMAND, Qor_RdmConstant::DEVICE_INFO, {}));
    EXPECT_EQ(100, fixture->getStartAddress());
    // An E1.20 frame is 24 bytes, its parameter data and a 2-byte checksum, so 28 is a frame with
    // two bytes of data, such as a start address.
    EXPECT_TRUE(emulator->waitForRecord("rdm", {{"universe", "0"}, {"length", "28"}}, 1000));
}
