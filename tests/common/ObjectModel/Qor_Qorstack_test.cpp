/*
 * Covers the library singleton from creation to destruction: the software profile set once, the
 * buses it enables, device look-ups, hot-plug events, locking and the service calls. Tests go
 * through QorstackFixture, whose library() and bus() give the live object and the scripted bus
 * behind a type. setSoftware comes first where a profile matters, and enableBus is called directly
 * where a bus is enough. QorstackDevicesTest adds six devices on two buses, with one uid present
 * twice, and its look-up tests rely on the order in which they were added.
 */
#include "ObjectModel/Qor_Qorstack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Http/Qor_DefaultUserAgent.h"
#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_Hobrin2Profile.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/TestDevice.h"

namespace {

using QorstackTest = QorstackFixture;

// A profile the application keeps: the library must never delete it.
class KeptProfile : public Qor_StandardSoftwareProfile {
public:
    bool shouldBeDeletedByQor() const override { return false; }
    bool getBusSupport(Qor_BusType busType) const override {
        return busType == Qor_BusType_OrbNet || busType == Qor_BusType_ArtNet;
    }
};

class RecordingHotPlug : public Qor_Bus::CallBackHotPlug {
public:
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType& busType,
                         const std::string&, const std::string&) override {
        arrivalTypes.push_back(busType);
        return wanted;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType& busType) override {
        leftTypes.push_back(busType);
        return true;
    }
    void onDeviceListChanged() override { ++listChanges; }

    // The answer of onDeviceArrival. When the sole listener says false, the bus does not keep the
    // device it was offered, as the hot-plug test below shows.
    bool wanted = true;
    std::vector<Qor_BusType> arrivalTypes;
    std::vector<Qor_BusType> leftTypes;
    int listChanges = 0;
};

TEST(QorstackVersion, NumbersAndName) {
    // The number packs the version one byte per part: 1 * 65536 + 12 * 256 + 14 = 68622 for
    // 1.12.14. The name also holds the build number and the compilation date, so these values have
    // to change together.
    EXPECT_EQ(Qor_Qorstack::getVersion(), 68622);
    EXPECT_EQ(Qor_Qorstack::getVersionName(), "1.12.14-27175-GIT:ef6f332e5-(Jun 24 2021)");
    EXPECT_EQ(Qor_Qorstack::getBuildVersion(), 27175u);
    EXPECT_EQ(Qor_Qorstack::getCompilationDate(), "Jun 24 2021");
    EXPECT_EQ(Qor_Qorstack::getBackEndVersionNumber(), 18u);
}

TEST(QorstackVersion, DeviceTypeLists) {
    const std::vector<Qor_DeviceTypeId> main = Qor_Qorstack::getMainSupportedDevices();
    ASSERT_EQ(main.size(), 26u);
    EXPECT_EQ(main.front(), 12);
    EXPECT_EQ(main[16], 55);  // listed before 51
    EXPECT_EQ(main.back(), 69);

    const std::vector<Qor_DeviceTypeId> all = Qor_Qorstack::getAllDeviceTypeId();
    // A set drops repeats, so equal sizes mean that no id is listed twice.
    EXPECT_EQ(std::set<Qor_DeviceTypeId>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(all.size(), 63u);
    for (int absent : {15, 16, 27, 28, 43, 47})
        EXPECT_EQ(std::count(all.begin(), all.end(), absent), 0) << absent;
}

TEST_F(QorstackTest, InstanceLifecycle) {
    // Asked before getInstance(), which creates the object.
    EXPECT_FALSE(Qor_Qorstack::isInstanceStarted());
    Qor_Qorstack* first = Qor_Qorstack::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(libQRV(), first);
    EXPECT_EQ(Qor_Qorstack::pInstance(), first);
    EXPECT_TRUE(Qor_Qorstack::isInstanceStarted());
    EXPECT_EQ(first->getClassName(), "Qor_Qorstack");
    EXPECT_EQ(first->getBusType(), Qor_BusType_Library);
    EXPECT_NE(first->getThreadPool(), nullptr);
    // Held as the base class, which is what get() returns. After the destruction the pointer is
    // merely compared, never followed: get() must then answer with some other object.
    Qor_LibraryServices* services = first;
    EXPECT_EQ(&Qor_LibraryServices::get(), services);

    // Nothing is set and nothing exists before setSoftware.
    EXPECT_EQ(first->getSoftware(), Qor_SoftwareCode_NotSet);
    EXPECT_EQ(first->getSoftwareProfile(), nullptr);
    EXPECT_TRUE(first->getSoftwareName().empty());
    EXPECT_EQ(first->getInterCom(), nullptr);
    EXPECT_FALSE(first->isBusEnabled(Qor_BusType_OrbNet));

    first->setSoftware(static_cast<Qor_SoftwareCode>(4), "First", nullptr);
    Qor_Qorstack::destroyInstance();
    EXPECT_FALSE(Qor_Qorstack::isInstanceStarted());
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
    EXPECT_NE(&Qor_LibraryServices::get(), services);
    Qor_Qorstack::destroyInstance();  // nothing left to destroy

    // A new object starts over.
    Qor_Qorstack* second = Qor_Qorstack::getInstance();
    // A new object may reuse the old address, so its unset software code is checked rather than
    // its pointer.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getSoftware(), Qor_SoftwareCode_NotSet);
}

TEST_F(QorstackTest, SetSoftwareWithTheStandardProfile) {
    // Set first, because setSoftware extends the agent it finds at that time: Agent/1 becomes
    // Agent/1 Design App.
    Qor_DefaultUserAgent::set(L"Agent/1");
    Qor_SoftwareProfile* profile = Qor_Qorstack::StandardSoftwareProfile();
    library()->setSoftware(static_cast<Qor_SoftwareCode>(7), "Design App", profile);

    EXPECT_EQ(library()->getSoftware(), 7);
    EXPECT_EQ(library()->getSoftwareName(), "Design App");
    EXPECT_EQ(library()->getSoftwareProfile(), profile);
    EXPECT_EQ(&library()->getSoftwareProfileOrStandard(), profile);
    // OrbUsb has no bus on this platform: OrbNet is the only one.
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_OrbNet));
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_OrbUsb));
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_ArtNet));
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_AllBuses));
    EXPECT_EQ(library()->getBusEnumerateStatus(Qor_BusType_OrbNet), Qor_Error_NotSet);
    ASSERT_NE(library()->getInterCom(), nullptr);
    // Polled, since the test does not count on it running as soon as setSoftware returns.
    EXPECT_TRUE(waitUntil([&] { return library()->getInterCom()->isRunning(); }));
    EXPECT_EQ(Qor_DefaultUserAgent::get(), Qor_WString(L"Agent/1 Design App"));
    // The profile is the library's now: destroying it frees the profile (checked by ASan).
}

TEST_F(QorstackTest, SecondSetSoftwareChangesNothing) {
    // Lives on the stack and is gone before the fixture's TearDown runs, hence the explicit
    // destroyInstance() at the end.
    KeptProfile first;
    library()->setSoftware(static_cast<Qor_SoftwareCode>(3), "One", &first);
    Qor_Object::setErrorD(Qor_Error_Qor_NoEffect, "");
    Qor_SoftwareProfile* refused = Qor_Qorstack::StandardSoftwareProfile();
    // Kept to show that the refused call does not add Two to the agent.
    const Qor_WString agent = Qor_DefaultUserAgent::get();

    library()->setSoftware(static_cast<Qor_SoftwareCode>(9), "Two", refused);
    EXPECT_EQ(library()->getSoftware(), 3);
    EXPECT_EQ(library()->getSoftwareName(), "One");
    EXPECT_EQ(library()->getSoftwareProfile(), &first);
    EXPECT_EQ(Qor_DefaultUserAgent::get(), agent);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NoEffect);
    EXPECT_NE(errorLines().find("[Qor_Qorstack::setSoftware] You can only set software once"),
              std::string::npos)
        << errorLines();
    // The refused profile stays ours; the kept one must outlive the object.
    delete refused;
    Qor_Qorstack::destroyInstance();
}

TEST_F(QorstackTest, KeptProfileSurvivesAndServesANewObject) {
    KeptProfile profile;
    library()->setSoftware(static_cast<Qor_SoftwareCode>(1), "Kept", &profile);
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_ArtNet));
    Qor_Qorstack::destroyInstance();

    // The same profile serves a second library object. That works because shouldBeDeletedByQor()
    // returns false; if the first destruction deleted it, a stack object would be freed.
    library()->setSoftware(static_cast<Qor_SoftwareCode>(1), "Kept", &profile);
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_OrbNet));
    Qor_Qorstack::destroyInstance();
    EXPECT_TRUE(profile.getBusSupport(Qor_BusType_ArtNet));
}

// Wants every bus type.
class EveryBusProfile : public Qor_StandardSoftwareProfile {
public:
    bool getBusSupport(Qor_BusType) const override { return true; }
};

TEST_F(QorstackTest, EnableFailuresOfSetSoftwareAreLogged) {
    // Must come before setSoftware, which enables the buses and would otherwise find a creator for
    // ArtNet.
    withoutCreator(Qor_BusType_ArtNet);
    library()->setSoftware(static_cast<Qor_SoftwareCode>(6), "Every", new EveryBusProfile);
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_OrbNet));
    // The search for "OrbUsb bus" further down does not match the secondary bus's line, where
    // "-Secondary" stands between the two words.
    const std::string lines = errorLines();
    EXPECT_NE(lines.find("[Qor_Qorstack::setSoftware] Unable to enable the OrbUsb-Secondary bus "
                         "(error 19)"),
              std::string::npos)
        << lines;
    // A protocol that is not part of the library fails without an error of its own.
    EXPECT_NE(lines.find("[Qor_Qorstack::setSoftware] Unable to enable the ArtNet bus\n"),
              std::string::npos)
        << lines;
    // OrbUsb has no bus here by design, OrbNet was enabled: neither is told.
    EXPECT_EQ(lines.find("OrbUsb bus"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("OrbNet bus"), std::string::npos) << lines;
}

TEST_F(QorstackTest, Hobrin2ProfileEnablesNothingHere) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(2), "Hobrin", new Qor_Hobrin2Profile);
    for (Qor_BusType type :
         {Qor_BusType_OrbUsb, Qor_BusType_OrbUsbSecondary, Qor_BusType_OrbNet, Qor_BusType_ArtNet})
        EXPECT_FALSE(library()->isBusEnabled(type)) << type;
}

TEST_F(QorstackTest, BusFactoryRules) {
    struct Case {
        // An int, so the table can also hold plain numbers such as 7 and -5, which give no bus and
        // no error.
        int type;
        bool enabled;
        Qor_ErrorCode error;  // last error after the call, from a cleared state
    };
    const Case cases[] = {
        {Qor_BusType_OrbUsb, false, Qor_Error_NoError},
        {Qor_BusType_OrbUsbSecondary, false, Qor_Error_Qor_NotSupported},
        {Qor_BusType_OrbNet, true, Qor_Error_NoError},
        {Qor_BusType_ArtNet, true, Qor_Error_NoError},
        {7, false, Qor_Error_NoError},
        {-5, false, Qor_Error_NoError},
    };
    for (const Case& c : cases) {
        // The last error persists between calls: without this reset the OrbNet row could still see
        // the NotSupported of the row before it.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(library()->enableBus(static_cast<Qor_BusType>(c.type)), c.enabled) << c.type;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.type;
        EXPECT_EQ(library()->isBusEnabled(static_cast<Qor_BusType>(c.type)), c.enabled) << c.type;
    }
    // A protocol that is not part of the library gives no bus and no error.
    library()->disableBus(Qor_BusType_ArtNet);
    // The bus is disabled first because enabling one that exists returns true without making a new
    // one.
    withoutCreator(Qor_BusType_ArtNet);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(library()->enableBus(Qor_BusType_ArtNet));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
}

TEST_F(QorstackTest, EnableAllAndAgain) {
    // False because the OrbUsb types fail here, yet the other two buses are enabled all the same.
    EXPECT_FALSE(library()->enableBus(Qor_BusType_AllBuses));
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_OrbNet));
    EXPECT_TRUE(library()->isBusEnabled(Qor_BusType_ArtNet));
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_AllBuses));
    // Enabling twice succeeds but reuses the bus: the creation count stays at 1.
    EXPECT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
    EXPECT_EQ(createdBuses(Qor_BusType_OrbNet), 1);
    EXPECT_EQ(library()->getBusConfiguration(Qor_BusType_OrbNet),
              bus(Qor_BusType_OrbNet)->getBusConfiguration());
    EXPECT_EQ(library()->getBusConfiguration<Qor_BusType_ArtNet>(),
              bus(Qor_BusType_ArtNet)->getBusConfiguration());
    EXPECT_EQ(library()->getBusConfiguration(Qor_BusType_OrbUsb), nullptr);
    EXPECT_EQ(library()->getBusConfiguration(), nullptr);
}

TEST_F(QorstackTest, DisableThenEnableMakesANewBus) {
    ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
    ScriptedBus* old = bus(Qor_BusType_OrbNet);
    old->addDevice(new TestDevice("ORB:Parvo11A:1"));
    RecordingHotPlug listener;
    // The listener is a local, so it is removed again at the end of the test; the library lives on
    // until TearDown.
    library()->addCallBackHotPlug(&listener);

    library()->disableBus(Qor_BusType_OrbNet);
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_OrbNet));
    EXPECT_EQ(listener.listChanges, 1);  // the bus had a device
    EXPECT_EQ(library()->getDeviceCount(), 0u);
    library()->disableBus(Qor_BusType_OrbNet);  // not enabled: nothing
    EXPECT_EQ(listener.listChanges, 1);

    // Two creations in all: bus() must be asked again, since old stood for the disabled one.
    ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
    EXPECT_EQ(createdBuses(Qor_BusType_OrbNet), 2);
    EXPECT_FALSE(bus(Qor_BusType_OrbNet)->getDeviceCount());
    library()->removeCallBackHotPlug(&listener);
}

class QorstackDevicesTest : public QorstackFixture {
protected:
    // Index order matters to the tests: OrbNet holds 0 to 2, ArtNet 3 and 4, and the shared device
    // comes last at 5.
    void SetUp() override {
        QorstackFixture::SetUp();
        ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
        ASSERT_TRUE(library()->enableBus(Qor_BusType_ArtNet));
        for (int i = 0; i < 3; ++i) {
            orbNet.push_back(
                new TestDevice("ORB:Net:" + std::to_string(i), "net-" + std::to_string(i)));
            bus(Qor_BusType_OrbNet)->addDevice(orbNet.back());
        }
        for (int i = 0; i < 2; ++i) {
            artNet.push_back(new TestDevice("ORB:Art:" + std::to_string(i),
                                            "art-" + std::to_string(i), Qor_BusType_ArtNet));
            bus(Qor_BusType_ArtNet)->addDevice(artNet.back());
        }
        // The same uid on both buses.
        shared = new TestDevice("ORB:Net:0", "art-shared", Qor_BusType_ArtNet);
        bus(Qor_BusType_ArtNet)->addDevice(shared);
    }
    // Plain pointers for comparing: the devices are handed to the buses and the tests never delete
    // them, so do not follow one after its bus has dropped it.
    std::vector<TestDevice*> orbNet;
    std::vector<TestDevice*> artNet;
    TestDevice* shared = nullptr;
};

TEST_F(QorstackDevicesTest, IndexWalksTheBusesInTypeOrder) {
    EXPECT_EQ(library()->getDeviceCount(), 6u);
    EXPECT_EQ(library()->getDevice(0u), orbNet[0]);
    EXPECT_EQ(library()->getDevice(2u), orbNet[2]);
    EXPECT_EQ(library()->getDevice(3u), artNet[0]);
    EXPECT_EQ(library()->getDevice(5u), shared);
    // Six devices use the indexes 0 to 5, so 6 is the first one outside and gives null.
    EXPECT_EQ(library()->getDevice(6u), nullptr);
    EXPECT_TRUE(library()->isValidDevice(artNet[1]));
    // Alive, but added to no bus, which is what makes it invalid for the library.
    TestDevice stranger("ORB:Other:1");
    EXPECT_FALSE(library()->isValidDevice(&stranger));
}

TEST_F(QorstackDevicesTest, LookUpsByUidAndPath) {
    EXPECT_EQ(library()->getDevice("ORB:Net:0"), orbNet[0]);  // OrbNet answers first
    EXPECT_EQ(library()->getDevice("ORB:Art:1"), artNet[1]);
    EXPECT_EQ(library()->getDevice("ORB:None"), nullptr);
    EXPECT_EQ(library()->getDevice("ORB:Net:0", Qor_BusType_ArtNet), shared);
    EXPECT_EQ(library()->getDevice("ORB:Art:1", Qor_BusType_AllBuses), artNet[1]);
    EXPECT_EQ(library()->getDevice("ORB:Art:1", Qor_BusType_OrbUsb), nullptr);

    // Collects the matches of both buses in bus order, where getDevice() stopped at the OrbNet
    // one.
    const std::list<Qor_Device*> both = library()->getDeviceByUid("ORB:Net:0");
    EXPECT_EQ(both, (std::list<Qor_Device*>{orbNet[0], shared}));
    EXPECT_EQ(library()->getDeviceByUid("ORB:Net:0", Qor_BusType_ArtNet),
              (std::list<Qor_Device*>{shared}));
    EXPECT_TRUE(library()->getDeviceByUid("ORB:Net:0", Qor_BusType_OrbUsb).empty());

    EXPECT_EQ(library()->getDeviceByPath("art-1"), artNet[1]);
    EXPECT_EQ(library()->getDeviceByPath("nowhere"), nullptr);

    // The lock is taken for the caller, who has to release it.
    Qor_Device* locked = library()->getLockedDevice("ORB:Art:0");
    ASSERT_EQ(locked, artNet[0]);
    EXPECT_EQ(locked->Qor_Mutex::getLockCount(), 1u);
    locked->Qor_Mutex::unlock();
}

TEST_F(QorstackDevicesTest, TypedLookUpOfADisabledBusLeavesItDisabled) {
    library()->disableBus(Qor_BusType_ArtNet);
    EXPECT_EQ(library()->getDevice("ORB:Art:1", Qor_BusType_ArtNet), nullptr);
    EXPECT_TRUE(library()->getDeviceByUid("ORB:Art:1", Qor_BusType_ArtNet).empty());
    EXPECT_EQ(library()->getBusConfiguration(Qor_BusType_ArtNet), nullptr);
    // Asked last, so a bus enabled as a side effect of any look-up above would show.
    EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_ArtNet));
}

TEST_F(QorstackDevicesTest, CloseAndCleanEmptiesEveryBus) {
    library()->closeAndCleanDeviceList();
    EXPECT_EQ(library()->getDeviceCount(), 0u);
    EXPECT_EQ(library()->getDevice("ORB:Net:1"), nullptr);
}

TEST_F(QorstackDevicesTest, HotPlugEventsArePassedOnWithTheBusType) {
    RecordingHotPlug listener;
    library()->addCallBackHotPlug(&listener);
    EXPECT_TRUE(bus(Qor_BusType_ArtNet)->plugIn(new TestDevice("ORB:Art:9", "art-9")));
    // From here on the listener refuses: plugIn returns false and the new device cannot be looked
    // up.
    listener.wanted = false;
    EXPECT_FALSE(bus(Qor_BusType_OrbNet)->plugIn(new TestDevice("ORB:Net:9", "net-9")));
    EXPECT_EQ(listener.arrivalTypes,
              (std::vector<Qor_BusType>{Qor_BusType_ArtNet, Qor_BusType_OrbNet}));
    EXPECT_EQ(library()->getDevice("ORB:Net:9"), nullptr);  // nobody wanted it

    EXPECT_TRUE(bus(Qor_BusType_OrbNet)->pullOut(orbNet[1]));
    EXPECT_EQ(listener.leftTypes, (std::vector<Qor_BusType>{Qor_BusType_OrbNet}));
    // Six at first, plus ORB:Art:9, minus the pulled ORB:Net:1; the refused ORB:Net:9 never
    // counts.
    EXPECT_EQ(library()->getDeviceCount(), 6u);
    EXPECT_GE(listener.listChanges, 2);
    library()->purgeDevices();
    library()->removeCallBackHotPlug(&listener);
}

TEST_F(QorstackDevicesTest, TryLockAllFailsWholeOnABusyDevice) {
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    // A device is busy when another thread holds its mutex, so a second thread locks one in the
    // middle of the set. The two flags fix the order: locked before tryLockAll(), released after
    // the counts are read.
    std::thread holder([&] {
        artNet[1]->Qor_Mutex::lock();
        holding = true;
        QorstackFixture::waitUntil([&] { return release.load(); }, 10000);
        artNet[1]->Qor_Mutex::unlock();
    });
    ASSERT_TRUE(waitUntil([&] { return holding.load(); }));
    EXPECT_FALSE(library()->tryLockAll());
    // Everything taken before the busy device was given back.
    EXPECT_EQ(library()->Qor_Mutex::getLockCount(), 0u);
    EXPECT_EQ(bus(Qor_BusType_OrbNet)->Qor_Mutex::getLockCount(), 0u);
    EXPECT_EQ(orbNet[0]->Qor_Mutex::getLockCount(), 0u);
    release = true;
    holder.join();

    // With the holder gone the same call succeeds, so the failure came from that one lock.
    ASSERT_TRUE(library()->tryLockAll());
    EXPECT_EQ(artNet[1]->Qor_Mutex::getLockCount(), 1u);
    library()->unlockAll();
    EXPECT_EQ(library()->Qor_Mutex::getLockCount(), 0u);
    EXPECT_EQ(artNet[1]->Qor_Mutex::getLockCount(), 0u);
}

// At namespace scope because the check is a lambda without captures, and atomic because it runs as
// a job of the thread pool.
std::atomic<int> reachabilityChecks{0};
std::atomic<bool> reachabilityForced{false};

TEST_F(QorstackTest, ServicesAndUnsupportedOperations) {
    ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
    // The three RPC calls have one signature and one outcome. The error is cleared on each pass,
    // or the first failure could stand in for the rest.
    for (bool (Qor_Qorstack::*operation)() :
         {&Qor_Qorstack::startRpcServer, &Qor_Qorstack::stopRpcServer,
          &Qor_Qorstack::isRpcServerRunning}) {
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE((library()->*operation)());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    }
    EXPECT_FALSE(library()->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(library()->getRpcVersion(), 0);

    // This test has installed no sender yet, and the call fails. The one set below accepts ArtNet
    // alone, so its success shows that the bus enabled in between was passed to it.
    EXPECT_FALSE(library()->sendDmxSyncPacket());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
    ASSERT_TRUE(library()->enableBus(Qor_BusType_ArtNet));
    Qor_Qorstack::setDmxSyncSender(
        [](Qor_Bus* bus) { return bus->getBusType() == Qor_BusType_ArtNet; });
    EXPECT_TRUE(library()->sendDmxSyncPacket());
    // The hook is static and would outlast this test's library, so it is reset.
    Qor_Qorstack::setDmxSyncSender(nullptr);

    ASSERT_NE(library()->getNetworksManager(), nullptr);
    EXPECT_EQ(library()->getNetworksManager(), library()->getNetworksManager());

    // A refresh tells every bus and queues a forced web-service check.
    reachabilityChecks = 0;
    Qor_Qorstack::setReachabilityCheck([](Qor_NetworksManager*, bool force) {
        reachabilityForced = force;
        ++reachabilityChecks;
        return true;
    });
    library()->refreshNetworksList();
    EXPECT_EQ(bus(Qor_BusType_OrbNet)->refreshes.load(), 1);
    EXPECT_EQ(bus(Qor_BusType_ArtNet)->refreshes.load(), 1);
    // The check is queued on the pool, so its count can be read once the jobs are done. The buses
    // have already been told when refreshNetworksList() returns.
    ASSERT_TRUE(library()->getThreadPool()->waitForAllJobsDone(10000));
    EXPECT_EQ(reachabilityChecks.load(), 1);
    EXPECT_TRUE(reachabilityForced.load());
    Qor_Qorstack::setReachabilityCheck(nullptr);
}

}  // namespace
