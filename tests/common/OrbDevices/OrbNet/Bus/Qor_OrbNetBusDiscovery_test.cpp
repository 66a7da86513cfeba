#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "OrbNetBusFixture.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

namespace {

struct FoundReports : Qor_Bus::CallBackOnDeviceFound {
    void onBusDeviceFound(Qor_BusType, Qor_SupportState state, std::string title,
                          std::string description) override {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back({state, title, description});
    }
    struct Report {
        Qor_SupportState state;
        std::string title, description;
    };
    std::mutex mutex;
    std::vector<Report> reports;
};

struct HotPlug : Qor_Bus::CallBackHotPlug {
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string& description) override {
        std::lock_guard<std::mutex> lock(mutex);
        arrivals.push_back(description);
        return accept;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override {
        ++left;
        return true;
    }
    void onDeviceListChanged() override { ++changes; }
    std::mutex mutex;
    std::vector<std::string> arrivals;
    std::atomic<int> left{0}, changes{0};
    bool accept = true;
};

std::string addressOf(Qor_Device* device) {
    auto* net = dynamic_cast<Qor_OrbNetDevice*>(device);
    return net ? net->getLocalNetworkAddress().toString() : std::string();
}

}  // namespace

class OrbNetBusDiscovery : public OrbNetBusFixture {};

TEST_F(OrbNetBusDiscovery, EnumerationListsOneDevicePerSerialInAddressOrder) {
    auto nine = startDevice(9, {{"family", "Varn__1A"}});
    auto five = startDevice(5, {{"family", "Varn__2A"}});
    auto seven = startDevice(7, {{"family", "Varn__1A"}, {"record-version", "2"}});
    FoundReports found;
    bus()->addCallBackOnDeviceFound(&found);
    const Qor_HighResolutionTimer timer;
    ASSERT_EQ(3u, enumerateQuickly(800)) << errorLines();
    // The check thread collects for the whole delay.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 800u);
    EXPECT_EQ("10.77.0.5", addressOf(bus()->getDevice(0u)));
    EXPECT_EQ("10.77.0.7", addressOf(bus()->getDevice(1u)));
    EXPECT_EQ("10.77.0.9", addressOf(bus()->getDevice(2u)));
    EXPECT_EQ(nullptr, bus()->getDevice(3u));
    EXPECT_EQ(Qor_OrbNetConstant::NetDevice_Varn2A, listed("10.77.0.5")->getOrbNetDeviceType());
    EXPECT_EQ(1000009u, listed("10.77.0.9")->getSerialNumber());
    // Three passes reach each device, through both broadcast addresses.
    EXPECT_GE(std::stol(nine->command("count udp 0").substr(3)), 3);
    std::vector<std::string> descriptions;
    for (const auto& report : found.reports) {
        EXPECT_EQ(Qor_SupportState_Usable, report.state);
        descriptions.push_back(report.description);
    }
    std::sort(descriptions.begin(), descriptions.end());
    EXPECT_EQ((std::vector<std::string>{"IP: 10.77.0.5", "IP: 10.77.0.7", "IP: 10.77.0.9"}),
              descriptions);
    // Closed, unowned devices are dropped before the next enumeration finds them again;
    // a device the user owns stays the same object.
    Qor_Device* owned = bus()->getDevice(0u);
    ASSERT_TRUE(owned->takeOwnerShip());
    EXPECT_EQ(3u, enumerateQuickly(300));
    EXPECT_EQ(owned, bus()->getDevice(0u));
    EXPECT_EQ("10.77.0.9", addressOf(bus()->getDevice(2u)));
    bus()->removeCallBackOnDeviceFound(&found);
}

TEST_F(OrbNetBusDiscovery, WithoutDelayDevicesArriveThroughHotPlugAndRefusalsAreRemembered) {
    auto five = startDevice(5, {{"family", "Varn__1A"}, {"name", "Stage"}});
    HotPlug hotPlug;
    hotPlug.accept = false;
    bus()->addCallBackHotPlug(&hotPlug);
    const Qor_HighResolutionTimer timer;
    EXPECT_EQ(0u, enumerateQuickly(0));
    EXPECT_LT(timer.getElapsedMilliSeconds(), 800u);
    ASSERT_TRUE(waitUntil([&] { return bus()->getRefusedCount() == 1; }));
    {
        std::lock_guard<std::mutex> lock(hotPlug.mutex);
        ASSERT_FALSE(hotPlug.arrivals.empty());
        EXPECT_EQ("Name: Stage\nIP: 10.77.0.5", hotPlug.arrivals.front());
    }
    // Refused once: later replies of the same serial build nothing outside enumerations.
    hotPlug.accept = true;
    bus()->sendBroadcastPool();
    Qor_Thread::msleep(300);
    EXPECT_EQ(0u, bus()->getDeviceCount());
    EXPECT_EQ(1u, bus()->getRefusedCount());
    bus()->removeCallBackHotPlug(&hotPlug);
}

TEST_F(OrbNetBusDiscovery, TwoAdaptersOfOneDeviceAreTwoDevices) {
    auto a = startDevice(5, {{"family", "Varn__1A"}, {"serial", "4242"}, {"adapter-id", "0"}});
    auto b = startDevice(6, {{"family", "Varn__1A"}, {"serial", "4242"}, {"adapter-id", "1"}});
    EXPECT_EQ(2u, enumerateQuickly(800));
}

TEST_F(OrbNetBusDiscovery, FindDeviceAnswersBySerial) {
    auto five = startDevice(5, {{"family", "Varn__1A"}, {"serial", "777"}});
    uint64_t replyUs = 0;
    EXPECT_TRUE(bus()->findDevice(777, &replyUs));
    EXPECT_LT(replyUs, 4000000u);
    EXPECT_EQ(0u, bus()->getDeviceCount());
    const Qor_HighResolutionTimer timer;
    std::atomic<bool> searching{true};
    std::thread search([&] {
        EXPECT_FALSE(bus()->findDevice(778));
        EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
        searching = false;
    });
    // The search waits for its reply without the bus mutex: the list's users go on.
    Qor_Thread::msleep(300);
    ASSERT_TRUE(bus()->Qor_Mutex::lock());
    bus()->Qor_Mutex::unlock();
    EXPECT_TRUE(searching.load());
    search.join();
    EXPECT_GE(timer.getElapsedMilliSeconds(), 3900u);
}

// A second adapter taken down keeps its address and stays among the used networks: the
// polls still reach the device on the good network as often, and report that they went out;
// the enumeration and the search by serial find it.
TEST_F(OrbNetBusDiscovery, AnAdapterDownButKeepingItsAddressHidesNoDevice) {
    auto five = startDevice(5, {{"family", "Varn__1A"}, {"serial", "777"}});
    auto polls = [&] { return std::stol(five->command("count udp 0").substr(3)); };
    // The pool's datagrams are all sent when it returns: a count that holds across two asks
    // of the device has them all.
    EXPECT_TRUE(bus()->sendBroadcastPool());
    long alone = 0;
    ASSERT_TRUE(waitUntil([&] {
        const long seen = polls();
        const bool settled = seen >= 3 && seen == alone;
        alone = seen;
        return settled;
    }));
    const TestNetNamespace& ns = netNamespace();
    ASSERT_TRUE(ns.ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(ns.ip("addr add 10.5.0.1/16 dev h14c"));
    ASSERT_TRUE(ns.ip("link set h14d up"));
    Qor_Qorstack::getInstance()->getNetworksManager()->getUsedNetworks(true);
    EXPECT_TRUE(bus()->sendBroadcastPool());
    EXPECT_TRUE(waitUntil([&] { return polls() >= 2 * alone; }));
    EXPECT_EQ(polls(), 2 * alone);
    EXPECT_EQ(1u, enumerateQuickly(800)) << errorLines();
    EXPECT_TRUE(bus()->findDevice(777));
}

// While the library's enumeration waits for replies, the bus's other users do not wait for
// it: a network refresh, the device list and another thread's hold of the bus mutex end with
// the enumeration still running. A lookup by uid still waits for the enumeration's end.
TEST_F(OrbNetBusDiscovery, AnEnumerationWaitingForRepliesLeavesTheBusMutexFree) {
    auto five = startDevice(5, {{"family", "Varn__1A"}});
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    library->setSoftware(static_cast<Qor_SoftwareCode>(5), "Waiting",
                         Qor_Qorstack::StandardSoftwareProfile());
    ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
    bus()->setEnumerationDelay(3000);
    ASSERT_TRUE(library->enumerateAssyncStart(false, false));
    ASSERT_TRUE(waitUntil([&] { return enumerationUnderWay(bus()); }, 2000));
    library->refreshNetworksList();
    EXPECT_TRUE(library->enumerateAssyncIsRunning());
    (void)bus()->getDevice(0u);
    std::thread([&] {
        ASSERT_TRUE(bus()->Qor_Mutex::lock());
        bus()->Qor_Mutex::unlock();
    }).join();
    EXPECT_TRUE(library->enumerateAssyncIsRunning());
    EXPECT_TRUE(bus()->getDeviceByUid("ORB:none").empty());
    EXPECT_FALSE(library->enumerateAssyncIsRunning());
    EXPECT_EQ(1u, bus()->getDeviceCount()) << errorLines();
}

// A network refresh while an enumeration waits for its replies leaves the replies that
// enumeration saw (a device that answered is not checked again) and polls only once the
// enumeration has ended.
TEST_F(OrbNetBusDiscovery, ARefreshDuringAnEnumerationsWaitPollsAtItsEnd) {
    Qor_OrbNetBus* bus = this->bus();
    // Long enough that the checks below end well inside it, however slow the machine.
    bus->setEnumerationDelay(5000);
    std::thread enumeration([bus] { EXPECT_TRUE(bus->enumerate(false, false)); });
    ASSERT_TRUE(waitUntil([bus] { return enumerationUnderWay(bus); }));
    // The enumeration's own polls come back first (it forgot the replies seen before them):
    // their echoes have stopped coming.
    ASSERT_TRUE(waitUntil([bus] { return bus->getEchoCount() > 0; }));
    uint32_t settled = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const uint32_t now = bus->getEchoCount();
            if (now == settled) return true;
            settled = now;
            Qor_Thread::msleep(300);
            return false;
        },
        4000));
    Qor_OrbNetBus::DeviceReference seen;
    seen.type = Qor_OrbNetConstant::NetDevice_Varn1A;
    seen.address = Qor_HostAddress(10, 77, 0, 50);
    EXPECT_FALSE(bus->checkKnowAndAddToKnowList(seen));
    const uint32_t echoes = bus->getEchoCount();
    EXPECT_TRUE(bus->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_TRUE(bus->checkKnowAndAddToKnowList(seen));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(enumerationUnderWay(bus));
    EXPECT_EQ(echoes, bus->getEchoCount());
    enumeration.join();
    EXPECT_TRUE(waitUntil([&] { return bus->getEchoCount() > echoes; }));
    EXPECT_FALSE(bus->checkKnowAndAddToKnowList(seen));
}

TEST_F(OrbNetBusDiscovery, RecordAddressOfAnotherHostDoesNotMoveAListedDevice) {
    auto five = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_EQ(1u, enumerateQuickly(500));
    // The same device now claims, from its own address, to be elsewhere: a record
    // naming another address than its sender moves nothing.
    ASSERT_TRUE(five->commandOk("set record-address 10.77.0.6"));
    bus()->sendBroadcastPool();
    Qor_Thread::msleep(400);
    ASSERT_EQ(1u, bus()->getDeviceCount());
    EXPECT_EQ("10.77.0.5", addressOf(bus()->getDevice(0u)));
}

TEST_F(OrbNetBusDiscovery, ADeviceThatMovedKeepsTheListInAddressOrder) {
    auto five = startDevice(5, {{"family", "Varn__1A"}, {"serial", "4205"}});
    auto nine = startDevice(9, {{"family", "Varn__1A"}, {"serial", "4209"}});
    ASSERT_EQ(2u, enumerateQuickly(500));
    Qor_Device* moving = listed("10.77.0.9");
    Qor_Device* staying = listed("10.77.0.5");
    ASSERT_TRUE(moving && staying);
    const std::string before = moving->getPathUid();
    // Its address is given to another host: it answers from .6, the other device stays at .5.
    nine.reset();
    auto six = startDevice(6, {{"family", "Varn__1A"}, {"serial", "4209"}});
    ASSERT_TRUE(waitUntil([&] {
        bus()->sendBroadcastPool();
        return addressOf(moving) == "10.77.0.6";
    }));
    ASSERT_EQ(2u, bus()->getDeviceCount());
    EXPECT_EQ(staying, bus()->getDevice(0u));
    EXPECT_EQ(moving, bus()->getDevice(1u));
    // Looked up by where it is now, not by where it was.
    auto& services = Qor_LibraryServices::get();
    EXPECT_EQ(moving, services.getDeviceByPathUid(moving->getPathUid()));
    EXPECT_NE(before, moving->getPathUid());
    EXPECT_EQ(nullptr, services.getDeviceByPathUid(before));
    // Then onto the address of a device that left unnoticed: the one answering there is the one
    // the address's datagrams reach, and the other, opened, would reach it: it is lost.
    HotPlug hotPlug;
    bus()->addCallBackHotPlug(&hotPlug);
    five.reset();
    six.reset();
    auto again = startDevice(5, {{"family", "Varn__1A"}, {"serial", "4209"}});
    ASSERT_TRUE(waitUntil([&] {
        bus()->sendBroadcastPool();
        return addressOf(moving) == "10.77.0.5";
    }));
    EXPECT_EQ(moving, bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5)));
    EXPECT_EQ(moving, services.getDeviceByPathUid(moving->getPathUid()));
    EXPECT_TRUE(waitUntil([&] { return !bus()->isValidDevice(staying); }));
    EXPECT_EQ(1, hotPlug.left.load());
    ASSERT_EQ(1u, bus()->getDeviceCount());
    EXPECT_EQ(moving, bus()->getDevice(0u));
    bus()->removeCallBackHotPlug(&hotPlug);
}

TEST_F(OrbNetBusDiscovery, MalformedDatagramsAreDroppedAndTheBusGoesOn) {
    auto five = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_EQ(1u, enumerateQuickly(400));
    EXPECT_EQ("ok", five->command("fuzz-udp 3000 5").substr(0, 2));
    EXPECT_TRUE(waitUntil([&] { return five->records("fuzz-udp").size() >= 1; }));
    Qor_Thread::msleep(500);
    EXPECT_EQ(1u, enumerateQuickly(400));
    EXPECT_EQ(1000005u, listed("10.77.0.5")->getSerialNumber());
}

TEST_F(OrbNetBusDiscovery, UnreachableAddressGivesTheMisconfiguredNotice) {
    auto nine = startDevice(
        9, {{"family", "Varn__1A"}, {"name", "Backstage"}, {"record-address", "192.0.2.1"}});
    auto low = startDevice(6, {{"family", "Drune_U1"}, {"serial", "1000"}});
    FoundReports found;
    bus()->addCallBackOnDeviceFound(&found);
    EXPECT_EQ(0u, enumerateQuickly(600));
    bus()->removeCallBackOnDeviceFound(&found);
    ASSERT_FALSE(found.reports.empty());
    const auto& notice = found.reports.front();
    EXPECT_EQ(Qor_SupportState(10), notice.state);
    EXPECT_EQ("VARN1 (Backstage)", notice.title);
    EXPECT_EQ(0u, notice.description.rfind("a VARN1 (Backstage) with IP:192.0.2.1\nis not "
                                           "reacheable, because this device is not properly "
                                           "configured to be reached by one of the following "
                                           "network adapter(s):\n",
                                           0))
        << notice.description;
    EXPECT_NE(std::string::npos, notice.description.find("va 10.77.0.1/255.255.255.0\n"));
    // A Drune1 with a serial of 1000 or below is no device at all: nothing else is reported.
    EXPECT_EQ(1u, found.reports.size());
}

TEST_F(OrbNetBusDiscovery, Drune1IsTypedBySerial) {
    auto first = startDevice(5, {{"family", "Drune_U1"}, {"serial", "1001"}});
    auto lastA = startDevice(6, {{"family", "Drune_U1"}, {"serial", "20000"}});
    auto firstB = startDevice(7, {{"family", "Drune_U1"}, {"serial", "20001"}});
    ASSERT_EQ(3u, enumerateQuickly(600)) << errorLines();
    EXPECT_EQ(Qor_DeviceType_Drune1A, listed("10.77.0.5")->getDeviceTypeId());
    EXPECT_EQ(Qor_DeviceType_Drune1A, listed("10.77.0.6")->getDeviceTypeId());
    EXPECT_EQ(Qor_DeviceType_Drune1B, listed("10.77.0.7")->getDeviceTypeId());
}

TEST_F(OrbNetBusDiscovery, ReplyNamingTheSubnetsBroadcastAddressListsNoDevice) {
    // (A record cannot name this subnet's network address: its low word would be 0,
    // which means "the sender's address".)
    auto broadcast = startDevice(5, {{"family", "Drune_U1"}, {"record-address", "10.77.0.255"}});
    auto real = startDevice(7, {{"family", "Drune_U1"}});
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    EXPECT_NE(nullptr, listed("10.77.0.7"));
    EXPECT_EQ(nullptr, listed("10.77.0.255"));
    // No request went to the broadcast address: no device was asked to connect back.
    Qor_Thread::msleep(200);
    EXPECT_TRUE(broadcast->records("connect").empty());
}

TEST(OrbNetBusUnit, SubnetEdgeAddresses) {
    const Qor_HostAddress mask24(255, 255, 255, 0), mask8(255, 0, 0, 0);
    const Qor_HostAddress mask31(255, 255, 255, 254), none;
    struct Case {
        Qor_HostAddress address, mask;
        bool edge;
    } const cases[] = {
        {Qor_HostAddress(10, 77, 0, 255), mask24, true},
        {Qor_HostAddress(10, 77, 0, 0), mask24, true},
        {Qor_HostAddress(10, 77, 0, 254), mask24, false},
        {Qor_HostAddress(10, 77, 0, 1), mask24, false},
        {Qor_HostAddress(10, 255, 255, 255), mask8, true},
        {Qor_HostAddress(10, 77, 0, 255), mask8, false},
        // A point-to-point pair has neither address.
        {Qor_HostAddress(10, 77, 0, 0), mask31, false},
        {Qor_HostAddress(10, 77, 0, 1), mask31, false},
        {Qor_HostAddress(255, 255, 255, 255), none, true},
        {Qor_HostAddress(0, 0, 0, 0), none, true},
        {Qor_HostAddress(192, 168, 4, 1), none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.edge, Qor_OrbNetBus::isSubnetEdgeAddress(c.address, c.mask))
            << c.address.toString() << "/" << c.mask.toString();
}

TEST_F(OrbNetBusDiscovery, ManualReferenceOfAFamilyWithoutManualModel) {
    auto ek1 = startDevice(
        6,
        {{"family", "Ostrel__"}, {"tcp-port", "24312"}, {"udp-port", "24312"}, {"password", "pw"}});
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24312, "admin", "pw");
    EXPECT_EQ(nullptr, bus()->addManualDevice(reference));
    EXPECT_NE(std::string::npos, errorLines().find(" Unknown type:1"));
    // The refusal is told as such, not as whatever the connection left.
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(0u, bus()->getManualDeviceCount());
    EXPECT_TRUE(waitUntil([&] { return ek1->command("connections") == "ok 0"; }));
}

// A family whose model is not registered is an unknown type: a discovered device of it
// is not built, one added by hand is refused.
TEST_F(OrbNetBusDiscovery, FamilyWithoutAModelIsNeitherListedNorAddedByHand) {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Varn1A, nullptr, nullptr);
    auto found = startDevice(5, {{"family", "Varn__1A"}});
    auto byHand = startDevice(
        6,
        {{"family", "Varn__1A"}, {"tcp-port", "24312"}, {"udp-port", "24312"}, {"password", "pw"}});
    EXPECT_EQ(0u, enumerateQuickly(400));
    EXPECT_NE(std::string::npos, errorLines().find(" Unknown type:7")) << errorLines();
    const size_t before = errorLines().size();
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24312, "admin", "pw");
    EXPECT_EQ(nullptr, bus()->addManualDevice(reference));
    EXPECT_NE(std::string::npos, errorLines().find(" Unknown type:7", before)) << errorLines();
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(0u, bus()->getManualDeviceCount());
    EXPECT_TRUE(waitUntil([&] { return byHand->command("connections") == "ok 0"; }));
}
