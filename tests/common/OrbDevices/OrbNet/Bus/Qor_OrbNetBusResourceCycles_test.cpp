#include <signal.h>

#include <chrono>
#include <thread>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbNetBusFixture.h"
#include "support/ProcessResources.h"

namespace {

// Keeps arrivals and lets departures go, as the app's side menu does.
class KeepingHotPlug : public Qor_Bus::CallBackHotPlug {
public:
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string&) override {
        return true;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
    void onDeviceListChanged() override {}
};

// Repeating what a long session repeats gives back every descriptor and thread it took:
// after a first round (which may start a fixed pool) each further round ends where it began.
class OrbNetBusResourceCycles : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(Qor_Qorstack::pInstance()->enableBus(Qor_BusType_OrbNet));
        Qor_Qorstack::pInstance()->addCallBackHotPlug(&menu);
    }
    void TearDown() override {
        if (Qor_Qorstack* library = Qor_Qorstack::pInstance())
            library->removeCallBackHotPlug(&menu);
        OrbNetBusFixture::TearDown();
    }
    // Threads wind down a little after what they served is gone.
    static ProcessResources settledLike(const ProcessResources& level) {
        ProcessResources now = ProcessResources::now();
        waitUntil(
            [&] {
                now = ProcessResources::now();
                return now.grownSince(level).empty();
            },
            3000);
        return now;
    }
    // The level, once what winds down from the round before has ended: the lowest reading,
    // which no later one falls below for half a second (at most three seconds in all). A
    // level taken while a thread still ends would hide a round that keeps one.
    static ProcessResources settledLevel() {
        ProcessResources level = ProcessResources::now();
        for (int quiet = 0, polls = 0; quiet < 10 && polls < 60; ++polls) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const ProcessResources now = ProcessResources::now();
            if (level.grownSince(now).empty()) {
                ++quiet;
            } else {
                level = now;
                quiet = 0;
            }
        }
        return level;
    }
    // The level is taken after the second round; each later one must come back to it.
    static void checkRound(int round, ProcessResources& level) {
        if (round == 1) level = settledLevel();
        if (round <= 1) return;
        EXPECT_EQ(settledLike(level).grownSince(level), "") << "round " << round;
    }
    TestOrbNetModel* openedVarn() {
        auto* bus = Qor_OrbNetBus::getInstance();
        auto found = [&] {
            return dynamic_cast<TestOrbNetModel*>(
                bus->getDeviceWithIp(Qor_HostAddress::getHostByName("10.77.0.5")));
        };
        for (int tries = 0; tries < 10 && !found(); ++tries) {
            if (tries > 0) Qor_Qorstack::pInstance()->refreshNetworksList();
            bus->setEnumerationDelay(400);
            bus->enumerate(false, false);
        }
        TestOrbNetModel* device = found();
        if (device && !device->open(true)) return nullptr;
        return device;
    }
    KeepingHotPlug menu;
};

// A device found, opened and lost (killed, or its connections dropped), again and again.
TEST_F(OrbNetBusResourceCycles, ADeviceFoundAndLostGivesBackItsSocketsAndThreads) {
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "connections dropped");
        ProcessResources level;
        for (int round = 0; round < 8; ++round) {
            auto emulator = startDevice(5, {{"family", "Varn__1A"}});
            TestOrbNetModel* device = openedVarn();
            ASSERT_NE(device, nullptr) << "round " << round << errorLines();
            if (kill) {
                emulator->stop(SIGKILL);
            } else {
                ASSERT_TRUE(emulator->commandOk("drop"));
                ASSERT_TRUE(waitUntil([&] { return !device->isOpen(); }, 3000));
                emulator->stop(SIGKILL);
            }
            ASSERT_TRUE(waitUntil([&] { return bus()->getDeviceCount() == 0; }, 4000));
            checkRound(round, level);
        }
    }
}

// A listed device opened and closed many times over.
TEST_F(OrbNetBusResourceCycles, OpeningAndClosingADeviceGivesBackItsConnections) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    ProcessResources level;
    for (int round = 0; round < 20; ++round) {
        TestOrbNetModel* device = openedVarn();
        ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        checkRound(round, level);
    }
}

// The bus turned off and on (the app's bus enabled again), and enumerations repeated.
TEST_F(OrbNetBusResourceCycles, TheBusDisabledAndEnabledGivesBackItsSockets) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ProcessResources level;
    for (int round = 0; round < 12; ++round) {
        library->disableBus(Qor_BusType_OrbNet);
        ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
        ASSERT_NE(openedVarn(), nullptr) << errorLines();
        checkRound(round, level);
    }
}

// The host's interface taken down and up again with its address, the networks read again
// each time as the menu's Refresh does: the device goes and comes back, and nothing more
// stays open.
TEST_F(OrbNetBusResourceCycles, TheInterfaceDownAndUpGivesBackItsSockets) {
    // The device on the far side of the veth, which keeps its address.
    auto deviceSide = splitDeviceSide(5);
    ASSERT_NE(deviceSide, nullptr);
    auto emulator = startDevice(5, {{"family", "Varn__1A"}}, deviceSide->name());
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ProcessResources level;
    for (int round = 0; round < 10; ++round) {
        ASSERT_NE(openedVarn(), nullptr) << "round " << round << errorLines();
        ASSERT_TRUE(netNamespace().ip("link set va down"));
        ASSERT_TRUE(netNamespace().ip("addr del 10.77.0.1/24 dev va"));
        library->refreshNetworksList();
        ASSERT_TRUE(waitUntil([&] { return bus()->getDeviceCount() == 0; }, 4000)) << round;
        ASSERT_TRUE(netNamespace().ip("addr add 10.77.0.1/24 dev va"));
        ASSERT_TRUE(netNamespace().ip("link set va up"));
        ASSERT_TRUE(netNamespace().ip("route add default dev va"));
        library->refreshNetworksList();
        checkRound(round, level);
    }
}

}  // namespace
