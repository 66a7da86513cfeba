/*
 * Drives a test bus with scripted USB connections and checks which device objects it makes, keeps
 * or drops, and what it tells its listener. A plug or unplug on a hot-plug bus is followed by
 * settle(), and only then are the recorded events and the device list read. A bus built with false
 * is used for enumeration and for waits that poll. The later tests prepare a waiter for a vendor,
 * product and serial, then wait on it until the matching connection turns up or the time runs out.
 * The fixture registers the test model before each test and removes it afterwards.
 */
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Identity = ScriptedUsbTransfert::Identity;
using Reply = ScriptedUsbTransfert::Reply;

// Records what the bus announces. The vectors are filled under the lock, while the tests read them
// without it, so they read only after settle() or enumerate() has returned.
class Events : public Qor_Bus::CallBackHotPlug, public Qor_Bus::CallBackOnDeviceFound {
public:
    struct Found {
        Qor_SupportState state;
        std::string title, description;
    };
    bool onDeviceArrival(Qor_Device* device, Qor_SupportState state, const Qor_BusType&,
                         const std::string& title, const std::string&) override {
        std::lock_guard<std::mutex> guard(lock);
        arrivals.push_back(device);
        arrivalStates.push_back(state);
        arrivalTitles.push_back(title);
        return keep;
    }
    bool onDeviceLeft(Qor_Device* device, const Qor_BusType&) override {
        std::lock_guard<std::mutex> guard(lock);
        departures.push_back(device);
        return drop;
    }
    void onDeviceListChanged() override {}
    void onBusDeviceFound(Qor_BusType, Qor_SupportState state, std::string title,
                          std::string description) override {
        std::lock_guard<std::mutex> guard(lock);
        found.push_back({state, title, description});
    }
    std::mutex lock;
    // These are the answers given back to the bus: keep for an arrival, drop for a departure. With
    // drop false a departed device stays in the list, ready for a comeback; with true the bus
    // removes it.
    bool keep = true;
    bool drop = false;
    std::vector<Qor_Device*> arrivals, departures;
    std::vector<Qor_SupportState> arrivalStates;
    std::vector<std::string> arrivalTitles;
    std::vector<Found> found;
};

// The product id comes after the release, so a caller that wants another product must also spell
// out the release, as in makeDevice(1001, "1-1", 0x100, 0x561).
std::shared_ptr<ScriptedUsbTransfert> makeDevice(uint32_t serial, std::string path,
                                                 uint16_t bcd = 0x0100,
                                                 unsigned pid = TestUsbModel::Pid) {
    return TestUsbModel::scripted(serial, std::move(path), "", bcd, pid);
}

class OrbUsbBusConcurrency : public ::testing::Test {
protected:
    void SetUp() override { TestUsbModel::registerInFactory(); }
    void TearDown() override { TestUsbModel::unregisterFromFactory(); }
    // The bus gets plain pointers to events. A test's bus is a local of its body and so is
    // destroyed before this fixture member, which keeps the pointers valid for the life of the
    // bus.
    void listen(TestOrbUsbBus& bus) {
        bus.addCallBackHotPlug(&events);
        bus.addCallBackOnDeviceFound(&events);
    }
    Events events;
};

// The vendor is judged along with the product: 0x650 gives 0 under vendor 0x6244 but 11 under
// 0x1234. The second vendor id is accepted too, and its 0x2001 gives 6, like 0x561.
TEST_F(OrbUsbBusConcurrency, SupportStatesOfProducts) {
    struct Case {
        int vid, pid;
        int state;
    } cases[] = {{0x6244, 0x650, 0},
                 {0x6244, 0x101, 0},
                 {0x6244, 0x561, 6},
                 {0x6244, 0x8613, 6},
                 {0x6244, 0x550, 6},
                 {0x6244, 0x777, 8},
                 {0x6244, 0x560, 8},
                 {0x1234, 0x650, 11},
                 {static_cast<int>(Qor_OrbUsbConstantes::SECOND_USB_VENDOR_ID), 0x2001, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(Qor_OrbUsbBus::getSupportOfDevice(c.vid, c.pid), c.state)
            << std::hex << c.vid << ":" << c.pid;
}

TEST_F(OrbUsbBusConcurrency, FactoryRefusesForeignAndUnknownProducts) {
    TestOrbUsbBus bus;
    // The last error outlives a successful call, so it is cleared first; NoError afterwards then
    // proves that the refusals raised nothing.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    auto ignored = makeDevice(1001, "1-1", 0x100, 0x561);
    EXPECT_EQ(bus.factoryUsbDevice(ignored), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    Identity foreign;
    foreign.vid = 0x1234;
    EXPECT_EQ(bus.factoryUsbDevice(std::make_shared<ScriptedUsbTransfert>(foreign)), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    // Not every refusal is silent. 0x561 (state 6) and the foreign vendor return null with no
    // error, while 0x560 (state 8) also returns null but raises an internal error.
    auto unknown = makeDevice(1001, "1-2", 0x100, 0x560);
    EXPECT_EQ(bus.factoryUsbDevice(unknown), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    Qor_Device* made = bus.factoryUsbDevice(makeDevice(1001, "1-3"));
    ASSERT_NE(dynamic_cast<TestUsbModel*>(made), nullptr);
    // This device was asked for directly and never entered the bus's list, so the test deletes it.
    Qor_Device::DeleteDeviceAndNull(made);
}

TEST_F(OrbUsbBusConcurrency, HotPlugArrivalIsCheckedAnnouncedAndRecorded) {
    TestOrbUsbBus bus;
    listen(bus);
    auto transfer = makeDevice(0x1A2B, "1-4");
    bus.plug(transfer);
    // The arrival is worked off apart from plug(), so nothing below holds until settle() has
    // returned true.
    ASSERT_TRUE(bus.settle());
    ASSERT_EQ(events.arrivals.size(), 1u);
    EXPECT_EQ(events.arrivalStates[0], Qor_SupportState_Usable);
    ASSERT_EQ(bus.getDeviceCount(), 1u);
    Qor_Device* device = bus.getDevice(0u);
    EXPECT_EQ(device, events.arrivals[0]);
    EXPECT_EQ(bus.getDevice(1u), nullptr);
    EXPECT_EQ(bus.getDeviceByPath("1-4"), device);
    // The check opened the device, read its record, and closed it again.
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);
    EXPECT_GE(transfer->openCount(), 1u);
    EXPECT_FALSE(transfer->isOpen());
    EXPECT_EQ(dynamic_cast<Qor_OrbUsbDevice*>(device)->getUsbTransfert(), transfer);
    EXPECT_TRUE(bus.refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_FALSE(bus.refreshDeviceList(static_cast<Qor_Bus::DeviceListChangeCause>(1)));
}

TEST_F(OrbUsbBusConcurrency, AComebackWithTheSameReleaseKeepsItsObjectANewReleaseMakesANewOne) {
    TestOrbUsbBus bus;
    listen(bus);
    auto first = makeDevice(0x1A2B, "1-5", 0x0100);
    bus.plug(first);
    ASSERT_TRUE(bus.settle());
    ASSERT_EQ(bus.getDeviceCount(), 1u);
    auto* device = dynamic_cast<Qor_OrbUsbDevice*>(bus.getDevice(0u));
    ASSERT_NE(device, nullptr);

    // The object outlives its connection: afterwards it has no transfer, but the pointer in device
    // is still used below.
    bus.unplug(first);  // the listener keeps it (answers false)
    ASSERT_TRUE(bus.settle());
    EXPECT_EQ(events.departures.size(), 1u);
    EXPECT_EQ(device->getUsbTransfert(), nullptr);

    // The port changes from 1-5 to 1-6 while serial 0x1A2B and release 0x0100 stay, so the device
    // is recognised by those and not by its path. It gets the new connection without a second
    // arrival.
    auto again = makeDevice(0x1A2B, "1-6", 0x0100);
    bus.plug(again);
    ASSERT_TRUE(bus.settle());
    EXPECT_EQ(events.arrivals.size(), 1u);  // silent
    EXPECT_EQ(device->getUsbTransfert(), again);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);

    // Only the release differs in substance, 0x0101 against 0x0100, and that is enough for a new
    // object and a second announcement.
    auto updated = makeDevice(0x1A2B, "1-7", 0x0101);
    // Both events are queued before one settle(), so the departure and the arrival are handled
    // back to back.
    bus.unplug(again);
    bus.plug(updated);
    ASSERT_TRUE(bus.settle());
    ASSERT_EQ(events.arrivals.size(), 2u);
    EXPECT_NE(events.arrivals[1], device);
    EXPECT_EQ(dynamic_cast<Qor_OrbUsbDevice*>(events.arrivals[1])->getUsbTransfert(), updated);
}

TEST_F(OrbUsbBusConcurrency, ProductsWithoutADeviceObject) {
    TestOrbUsbBus bus;
    listen(bus);
    // An arrival of a product in state 6 is passed over in silence: no device, no arrival and no
    // found report. The enumeration further down does report it.
    auto dali = makeDevice(1001, "2-1", 0x100, 0x561);
    bus.plug(dali);
    ASSERT_TRUE(bus.settle());
    EXPECT_TRUE(events.arrivals.empty());
    EXPECT_TRUE(events.found.empty());

    bus.plug(makeDevice(1002, "2-2", 0x100, 0x777));
    ASSERT_TRUE(bus.enumerate(false, false));
    ASSERT_TRUE(bus.settle());
    ASSERT_EQ(events.found.size(), 2u);
    std::vector<int> states{events.found[0].state, events.found[1].state};
    // Sorted so that the check does not depend on the order in which the two products are
    // reported.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int>{6, 8}));
    for (const auto& f : events.found) {
        EXPECT_EQ(f.title, "Scripted product");
        // rfind with position 0 can match only at the start, so this is a prefix test; it fits
        // both ports, 2-1 and 2-2.
        EXPECT_EQ(f.description.rfind("USB device: 2-", 0), 0u);
    }
    EXPECT_EQ(bus.getDeviceCount(), 0u);
}

TEST_F(OrbUsbBusConcurrency, EnumerationFindsCheckedDevices) {
    // Without hot plug, plugging announces nothing; the two devices enter the list through
    // enumerate(), which reports them as found and not as arrivals.
    TestOrbUsbBus bus(false);
    listen(bus);
    bus.plug(makeDevice(0x100, "3-1"));
    bus.plug(makeDevice(0x101, "3-2"));
    ASSERT_TRUE(bus.enumerate(false, false));
    EXPECT_EQ(bus.getDeviceCount(), 2u);
    ASSERT_EQ(events.found.size(), 2u);
    EXPECT_EQ(events.found[0].state, Qor_SupportState_Usable);
    // A second enumeration finds the same ports bound and adds nothing.
    ASSERT_TRUE(bus.enumerate(false, false));
    EXPECT_EQ(bus.getDeviceCount(), 2u);
}

TEST_F(OrbUsbBusConcurrency, ADepartureWhileReenumeratingOnlyMarksTheConnection) {
    TestOrbUsbBus bus;
    listen(bus);
    auto transfer = makeDevice(0x1A2B, "4-1");
    bus.plug(transfer);
    ASSERT_TRUE(bus.settle());
    Qor_Device* device = bus.getDevice(0u);
    ASSERT_NE(device, nullptr);
    // Must come before the unplug, since the flag decides how the departure is treated. With it
    // off, the listener hears nothing and the device keeps its closed state and its transfer; only
    // the transfer itself is marked as disconnected.
    transfer->setEmitHotPlugEvent(false);
    bus.unplug(transfer);
    ASSERT_TRUE(bus.settle());
    EXPECT_TRUE(transfer->isDisconnected());
    EXPECT_TRUE(events.departures.empty());
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);
    EXPECT_EQ(dynamic_cast<Qor_OrbUsbDevice*>(device)->getUsbTransfert(), transfer);
}

TEST_F(OrbUsbBusConcurrency, ADepartureAcceptedByTheListenerDropsTheDevice) {
    TestOrbUsbBus bus;
    listen(bus);
    // Set before the unplug because the bus acts on the listener's answer while it handles the
    // departure.
    events.drop = true;
    auto transfer = makeDevice(0x1A2B, "4-2");
    bus.plug(transfer);
    ASSERT_TRUE(bus.settle());
    ASSERT_EQ(bus.getDeviceCount(), 1u);
    bus.unplug(transfer);
    ASSERT_TRUE(bus.settle());
    EXPECT_EQ(bus.getDeviceCount(), 0u);
    EXPECT_EQ(bus.getDeviceByPath("4-2"), nullptr);
}

// Waiters

TEST_F(OrbUsbBusConcurrency, AWaiterTakesItsArrivalAndMatchesLeadingZeroSerials) {
    TestOrbUsbBus bus;
    listen(bus);
    // The waiter is prepared before the device is plugged, so the arrival cannot slip past between
    // the two. Serials are compared without leading zeros or case: "00001A2B" matches the device's
    // "1a2b".
    Qor_UsbTransfertWaiter* waiter =
        bus.prepareWaitFortUsbTransfertWith(0x6244, TestUsbModel::BootPid, "00001A2B");
    ASSERT_NE(waiter, nullptr);
    Qor_UsbTransfertWaiter* second =
        bus.prepareWaitFortUsbTransfertWith(0x6244, TestUsbModel::BootPid, "1A2B");
    Identity identity;
    identity.pid = TestUsbModel::BootPid;
    identity.path = "5-1";
    identity.serial = "1a2b";
    auto back = std::make_shared<ScriptedUsbTransfert>(identity);
    bus.plug(back);
    ASSERT_TRUE(bus.settle());
    // The waiter took the connection, so no device was built or announced for it.
    EXPECT_TRUE(events.arrivals.empty());
    EXPECT_EQ(bus.waitFortUsbTransfertWith(waiter, 1000), back);
    // The wait takes the pointer by reference and sets it to null, so a waiter serves for one wait
    // only, whether that succeeds or times out.
    EXPECT_EQ(waiter, nullptr);
    EXPECT_EQ(bus.getUsbTransfertByPath("5-1"), back);
    // The second waiter was not woken by it: it finds the device by asking the platform.
    EXPECT_EQ(bus.waitFortUsbTransfertWith(second, 1000), back);
}

TEST_F(OrbUsbBusConcurrency, AWaitThatTimesOutConsumesTheWaiter) {
    // Run in both modes, since a hot-plug bus waits to be woken while the other one polls; the
    // outcome of a timeout must be the same.
    for (bool hotPlug : {true, false}) {
        TestOrbUsbBus bus(hotPlug);
        Qor_UsbTransfertWaiter* waiter = bus.prepareWaitFortUsbTransfertWith(0x6244, 0x640, "42");
        EXPECT_EQ(bus.waitFortUsbTransfertWith(waiter, 150), nullptr);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
        EXPECT_EQ(waiter, nullptr);
    }
}

TEST_F(OrbUsbBusConcurrency, WithoutHotPlugTheWaitPollsThePlatform) {
    TestOrbUsbBus bus(false);
    Identity identity;
    identity.pid = 0x640;
    identity.serial = "00000042";
    auto back = std::make_shared<ScriptedUsbTransfert>(identity);
    bus.plug(back);  // already back before the wait
    Qor_UsbTransfertWaiter* waiter = bus.prepareWaitFortUsbTransfertWith(0x6244, 0x640, "42");
    EXPECT_EQ(bus.waitFortUsbTransfertWith(waiter, 5000), back);
    // The device was there before the wait began, so the first look-up finds it, long before the
    // 5000 ms are over.
    EXPECT_EQ(bus.lookUps, 1u);
}

TEST_F(OrbUsbBusConcurrency, UpdatingANullDeviceIsAnInternalError) {
    TestOrbUsbBus bus;
    EXPECT_FALSE(bus.updateUsbTransfert(nullptr, nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

TEST_F(OrbUsbBusConcurrency, HotPlugWaiterWokenFromTheArrivalJob) {
    TestOrbUsbBus bus;
    Qor_UsbTransfertWaiter* waiter = bus.prepareWaitFortUsbTransfertWith(0x6244, 0x640, "77");
    Identity identity;
    identity.pid = 0x640;
    identity.path = "6-1";
    identity.serial = "00000077";
    auto back = std::make_shared<ScriptedUsbTransfert>(identity);
    // The waiter already exists when this thread starts, so the arrival counts even if it comes
    // before the main thread is waiting. The 30 ms make it likely that the wait is really under
    // way and has to be woken.
    std::thread plugger([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bus.newUsbTransfertArrived(back);  // not in a slot: only the waiter can find it
    });
    // A fatal assertion here would leave the test before join(), and destroying a joinable
    // std::thread ends the program.
    EXPECT_EQ(bus.waitFortUsbTransfertWith(waiter, 10000), back);
    plugger.join();
    ASSERT_TRUE(bus.settle());
}

}  // namespace
