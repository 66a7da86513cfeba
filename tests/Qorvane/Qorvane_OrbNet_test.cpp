/*
 * Drives the app-facing Qor objects against emulated network devices, from setting a software
 * profile to storing settings in a device. The fixture installs a profile that enables one bus
 * before a test enumerates; tests then take device wrappers from Qor and ask those for interfaces.
 * Enumerating again replaces the wrappers, and the tests use that both to check the old ones are
 * emptied and to read stored settings through new objects. The listeners record callbacks under
 * their own mutex, and the test bodies read the records under the same lock. The last test
 * installs its own profile on the plain bus fixture.
 */
#include <gtest/gtest.h>

#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_EthernetInterface.h"
#include "Qorvane/Interfaces/Qor_OrbSettingsInterface.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Runtime/Qor_Object.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"

// The app-facing objects against emulated network devices, as the design app uses them.
namespace Qorvane {
namespace {

// The design app's profile: the network bus alone.
struct NetworkOnlyProfile : Qor_SoftwareProfile {
    // True for one bus only, so isBusEnabled() has to answer false for both USB buses and ArtNet
    // in the first test.
    bool getBusSupport(Qor_BusType bus) override { return bus == Qor_BusType::OrbNet; }
    bool enumerateUsedDevice() override { return true; }
    bool updateDeviceListOnManualChange(Qor_BusType) override { return true; }
    // Each test starts a library of its own: the library frees its record of the profile
    // with it (this object stays with Qor).
    bool shouldBeDeletedByQor() override { return true; }
};

// Device and new state are pushed under one lock, so the same index in both vectors is the same
// event and the two back() values belong together. The lock also lets a callback come on a thread
// other than the test's.
struct StateListener : DeviceStateChange {
    void onDeviceStateChange(const std::shared_ptr<Qor_Device>& device, Qor_DeviceState,
                             Qor_DeviceState newState) override {
        std::lock_guard<std::mutex> lock(mutex);
        devices.push_back(device);
        states.push_back(newState);
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<Qor_Device>> devices;
    std::vector<Qor_DeviceState> states;
};

// The three vectors grow together under the lock: index 0 in each describes the first arrival.
// Departures and list changes are accepted but leave no record.
struct Arrivals : CallBackHotPlug {
    bool onDeviceArrival(const std::shared_ptr<Qor_Device>& device, Qor_SupportState,
                         Qor_BusType bus, const std::string&,
                         const std::string& description) override {
        std::lock_guard<std::mutex> lock(mutex);
        arrived.push_back(device);
        buses.push_back(bus);
        descriptions.push_back(description);
        return true;
    }
    bool onDeviceLeft(const std::shared_ptr<Qor_Device>&, Qor_BusType) override { return true; }
    void onDeviceListChanged() override {}
    // Takes the lock itself, so it must not be called with the mutex already held: std::mutex is
    // not recursive.
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return arrived.size();
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<Qor_Device>> arrived;
    std::vector<Qor_BusType> buses;
    std::vector<std::string> descriptions;
};

class QorvaneOrbNet : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so without
        // this check the lines below would run on a fixture that was never made ready.
        if (IsSkipped() || HasFatalFailure()) return;
        qor.setSoftware(Qor_SoftwareCode{3}, "Plendra", std::make_shared<NetworkOnlyProfile>());
        bus()->setEnumerationDelay(500);
    }
    Qor& qor = Qor::libQRV();
};

TEST_F(QorvaneOrbNet, TheDesignAppsRoadFromProfileToAnOpenDevice) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"name", "Stage"}});
    EXPECT_TRUE(qor.isBusEnabled(Qor_BusType::OrbNet));
    for (Qor_BusType other :
         {Qor_BusType::OrbUsb, Qor_BusType::OrbUsbSecondary, Qor_BusType::ArtNet})
        EXPECT_FALSE(qor.isBusEnabled(other)) << toRaw(other);
    ASSERT_NE(qor.softwareProfile(), nullptr);

    ASSERT_TRUE(qor.enumerate(true, true)) << qor.getLastErrorDescription() << errorLines();
    ASSERT_EQ(qor.getDeviceCount(), 1) << errorLines();
    const auto device = qor.getDevice(0);
    // Compares pointers, not contents: between two enumerations, the index and the UID must both
    // lead to the one cached wrapper.
    EXPECT_EQ(device, qor.getDevice(0));
    EXPECT_EQ(device, qor.getDevice_byUID(device->getUID()));
    auto listener = std::make_shared<StateListener>();
    // Added before open(), or the change to Open would pass unrecorded.
    device->addDeviceStateChangeListener(listener);
    ASSERT_TRUE(device->open()) << qor.getLastErrorDescription() << errorLines();
    EXPECT_TRUE(device->isOpen());
    {
        std::lock_guard<std::mutex> lock(listener->mutex);
        // Stops here when nothing was recorded, since back() on an empty vector is undefined.
        ASSERT_FALSE(listener->states.empty());
        EXPECT_EQ(listener->states.back(), Qor_DeviceState::Open);
        EXPECT_EQ(listener->devices.back(), device);
    }
    EXPECT_EQ(device->getDeviceName(), "Stage");

    const auto dmx = device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo);
    ASSERT_NE(dmx, nullptr);
    EXPECT_EQ(dmx, device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo));
    // An interface type that does not fit the C++ type asked for gives null, not a wrongly cast
    // pointer. The request leaves nothing behind either: the count below is still 1, for the DmxIo
    // interface alone.
    EXPECT_EQ(device->getInterface<Qor_EthernetInterface>(Qor_InterfaceType::DmxIo), nullptr);
    EXPECT_EQ(device->interfaceCount(), 1u);

    // An enumeration forgets the wrappers: the same device comes back as a new one, known by
    // its identity.
    const std::string uid = device->getUID();
    // Two empty strings would also compare equal after the next enumeration, so the UID has to
    // hold something for that check to prove anything.
    ASSERT_FALSE(uid.empty());
    ASSERT_TRUE(qor.enumerate(true, true));
    const auto again = qor.getDevice(0);
    // The old wrapper is still held by this test, so its memory cannot be reused and a different
    // pointer really means a new object.
    EXPECT_NE(again, device);
    EXPECT_EQ(again->getHandle(), device->getHandle());
    EXPECT_EQ(again->getUID(), uid);
    // Holding the old wrapper keeps it alive but not connected: the enumeration took away its
    // listener and its DmxIo interface.
    EXPECT_EQ(device->deviceStateListenerCount(), 0u);
    EXPECT_EQ(device->interfaceCount(), 0u);
}

TEST_F(QorvaneOrbNet, ALaterDeviceArrivesAsTheWrapperTheLookupGives) {
    auto first = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_TRUE(qor.enumerate(true, true)) << errorLines();
    ASSERT_EQ(qor.getDeviceCount(), 1);
    auto arrivals = std::make_shared<Arrivals>();
    // Added only once the first device is counted, so that the front entry read below is the late
    // device, whose address ends in 6 like the number given to startDevice().
    qor.addCallBackHotPlug(arrivals);
    auto second = startDevice(6, {{"family", "Varn__1A"}, {"name", "Late"}});
    // Polled now and then, as the bus does between enumerations.
    int polls = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The counter is tested before it is raised, so a broadcast goes out on the first
            // check and then on the 41st, the 81st and so on. The wait needs both the callback and
            // the count of 2, as it assumes no order between them.
            if (polls++ % 40 == 0) bus()->sendBroadcastPool();
            return arrivals->count() > 0 && qor.getDeviceCount() == 2;
        },
        10000))
        << errorLines();
    std::shared_ptr<Qor_Device> arrived;
    {
        std::lock_guard<std::mutex> lock(arrivals->mutex);
        arrived = arrivals->arrived.front();
        EXPECT_EQ(arrivals->buses.front(), Qor_BusType::OrbNet);
        EXPECT_NE(arrivals->descriptions.front().find("IP: 10.77.0.6"), std::string::npos);
    }
    // The place of the late device in the list is not assumed; it only has to be the same object
    // the callback was given.
    EXPECT_TRUE(qor.getDevice(0) == arrived || qor.getDevice(1) == arrived);
    EXPECT_EQ(arrived, qor.getDevice_byUID(arrived->getUID()));
    qor.removeCallBackHotPlug(arrivals);
    EXPECT_EQ(qor.hotPlugListenerCount(), 0u);
}

// A device's own settings written at their edges through the app-facing objects, stored into
// an emulated Parvo 11A and read back from a fresh open.
class QorvaneDeviceSettings : public QorvaneOrbNet {
protected:
    std::shared_ptr<Qor_Device> openedDevice() {
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one. Unless exactly one device is found the result is null,
        // so callers check it. A failed open is recorded as a failure, but the device is still
        // returned.
        EXPECT_TRUE(qor.enumerate(true, true)) << errorLines();
        if (qor.getDeviceCount() != 1) return nullptr;
        auto device = qor.getDevice(0);
        EXPECT_TRUE(device->open()) << qor.getLastErrorDescription() << errorLines();
        return device;
    }
    // Reads the emulator's copy of the record, past the wrapper and the library. The answer is "ok
    // " and two hex digits a byte, so a length of 4 gives eight digits. The emulator has to be
    // started first.
    std::string memory(int offset, int length) {
        return emulator->command("config-memory " + std::to_string(offset) + " " +
                                 std::to_string(length));
    }
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

TEST_F(QorvaneDeviceSettings, EdgesReachTheDeviceAndComeBack) {
    emulator = startDevice(5, {{"family", "Parvo11A"},
                               {"login", "software"},
                               {"tcp-port", "2430"},
                               {"record-port", "2430"},
                               {"serial", "1000005"},
                               {"firmware", "200"}});
    auto device = openedDevice();
    ASSERT_NE(device, nullptr);
    auto settings = device->getInterface<Qor_OrbSettingsInterface>(Qor_InterfaceType::OrbSettings);
    ASSERT_NE(settings, nullptr);
    // Captures settings by reference: once that variable is given the reopened device's interface,
    // the same lambda reads from the new one.
    auto item = [&](int uid) { return settings->getSettingItemByUID(uid); };

    // Beyond an edge: refused with the library's error, nothing changed.
    ::Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    item(2)->setValue(Qor_Variant(int32_t{721}));
    EXPECT_EQ(qor.getLastError(), 67);
    // One more than 16 bits can hold. It has to be refused, not wrapped round to 0; 65535 is
    // stored below as ffff.
    item(20)->setValue(Qor_Variant(int32_t{65536}));
    EXPECT_EQ(qor.getLastError(), 67);
    // Still the value from before: 721 was dropped, not cut down to the nearest edge.
    EXPECT_EQ(item(2)->getValue()->toInt(), 60);

    // What is written and what is shown can differ. Item 21 takes 32 characters and reads back as
    // eight asterisks, so its real text is checked only in the device's memory.
    struct Edge {
        int uid;
        std::shared_ptr<Qor_Variant> value;
        std::string shown;
    };
    const std::vector<Edge> edges = {
        {2, std::make_shared<Qor_Variant>(int32_t{-720}), "-720"},
        {7, std::make_shared<Qor_Variant>(std::string(32, 'n')), std::string(32, 'n')},
        {8, std::make_shared<Qor_Variant>(false), "false"},
        {20, std::make_shared<Qor_Variant>(int32_t{65535}), "65535"},
        {21, std::make_shared<Qor_Variant>(std::string(32, 'r'), true), "********"},
        {31, std::make_shared<Qor_Variant>(int32_t{65535}), "65535"},
    };
    for (const Edge& edge : edges) item(edge.uid)->setValue(*edge.value);
    auto ethernet = device->getInterface<Qor_EthernetInterface>(Qor_InterfaceType::Ethernet);
    ASSERT_NE(ethernet, nullptr);
    const Qor_HostAddress address(255, 255, 255, 255), mask(255, 255, 255, 255),
        gateway(0, 0, 0, 0);
    ASSERT_TRUE(
        ethernet->setIpConf(0, true, false, address, mask, gateway, std::vector<uint8_t>(6), {}))
        << qor.getLastErrorDescription() << errorLines();
    // Comes after the items and the IP configuration, so that one store covers both before the
    // memory is read.
    ASSERT_TRUE(settings->storeSettings()) << qor.getLastErrorDescription() << errorLines();

    // In the device's record: time zone at 104, port at 134, remote password at 138 / 208,
    // Ethernet at 144, NTP at 172 and 240, syslog port at 278.
    EXPECT_EQ(memory(104, 4), "ok 30fdffff");
    // Numbers lie lowest byte first: the time zone's 30 fd ff ff above is 0xfffffd30, which is
    // -720 as a signed 32-bit number.
    EXPECT_EQ(memory(134, 2), "ok ffff");
    // 0x20 is 32, the number of characters written as the remote password.
    EXPECT_EQ(memory(138, 1), "ok 20");
    // Fourteen bytes: 01 for enabled, 00 for DHCP off, four of address and four of mask, all ff,
    // then four of gateway, all 00.
    EXPECT_EQ(memory(144, 14), "ok 0100ffffffffffffffff00000000");
    EXPECT_EQ(memory(172, 1), "ok 00");
    EXPECT_EQ(memory(278, 2), "ok ffff");
    std::string ntp(64, '6'), remote(64, '7');
    // Builds the hex of 32 equal letters: 'n' is 0x6e and 'r' is 0x72, so the even places keep the
    // 6 or 7 and the odd ones get the e or 2.
    for (size_t i = 1; i < 64; i += 2) ntp[i] = 'e', remote[i] = '2';
    EXPECT_EQ(memory(240, 32), "ok " + ntp);
    EXPECT_EQ(memory(208, 32), "ok " + remote);

    device->close();
    // openedDevice() enumerates again, which drops the wrapper written to; the values below cannot
    // come from objects that merely remembered them.
    device = openedDevice();
    ASSERT_NE(device, nullptr);
    settings = device->getInterface<Qor_OrbSettingsInterface>(Qor_InterfaceType::OrbSettings);
    for (const Edge& edge : edges)
        EXPECT_EQ(item(edge.uid)->getValue()->toString(), edge.shown) << edge.uid;
    ethernet = device->getInterface<Qor_EthernetInterface>(Qor_InterfaceType::Ethernet);
    // Both flags start as the opposite of what is expected, so a call that left them untouched
    // would fail the checks.
    bool enabled = false, dhcp = true;
    Qor_HostAddress readAddress, readMask, readGateway;
    std::vector<uint8_t> mac(6);
    ASSERT_TRUE(ethernet->getIpConf(0, enabled, dhcp, readAddress, readMask, readGateway, mac, {}));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(readAddress.toString(), "255.255.255.255");
    EXPECT_EQ(readMask.toString(), "255.255.255.255");
    EXPECT_EQ(readGateway.toString(), "0.0.0.0");
}

// Built on the bus fixture itself because QorvaneOrbNet's SetUp() would already have installed a
// profile that enables OrbNet.
class QorvaneProfile : public OrbNetBusFixture {};

TEST_F(QorvaneProfile, AProfileThatOverridesNothingEnablesNoBus) {
    Qor& qor = Qor::libQRV();
    // Its one override is about ownership; getBusSupport() keeps its default, and that default is
    // what the loop reads for the four buses.
    struct Plain : Qor_SoftwareProfile {
        bool shouldBeDeletedByQor() override { return true; }
    };
    qor.setSoftware(Qor_SoftwareCode{3}, "Plendra", std::make_shared<Plain>());
    for (Qor_BusType bus : {Qor_BusType::OrbUsb, Qor_BusType::OrbUsbSecondary, Qor_BusType::OrbNet,
                            Qor_BusType::ArtNet})
        EXPECT_FALSE(qor.isBusEnabled(bus)) << toRaw(bus);
}

}  // namespace
}  // namespace Qorvane
