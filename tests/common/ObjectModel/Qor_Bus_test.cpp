/*
 * Exercises Qor_Bus through TestBus and TestDevice, with recorders standing in for the
 * application's callbacks. Devices enter by addDevice or plugIn and leave by pullOut, enumerate or
 * deleteDevice; a device given to deleteDevice changes state at once, but its object lives until
 * purgeDevices or the end of the bus. DestroyedFlag counts real destructions, so the tests can
 * tell these two moments apart. The concurrency tests at the end use the bus and its devices as
 * mutexes and probe them from other threads.
 */
#include "ObjectModel/Qor_Bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Runtime/Qor_MutexLocker.h"
#include "support/TestBus.h"
#include "support/TestDevice.h"

namespace {

// Stands in for an application that listens to hot plugging: it notes what the bus passes and
// gives a preset reply. The counters are plain ints, so it is meant for calls arriving on the
// test's own thread.
class HotPlugRecorder : public Qor_Bus::CallBackHotPlug {
public:
    explicit HotPlugRecorder(bool answer = true) : answer(answer) {}
    bool onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                         const Qor_BusType& busType, const std::string& title,
                         const std::string& description) override {
        ++arrivals;
        lastDevice = device;
        lastSupport = supportState;
        lastBus = busType;
        lastTitle = title;
        lastDescription = description;
        return answer;
    }
    bool onDeviceLeft(Qor_Device* device, const Qor_BusType&) override {
        ++departures;
        lastDevice = device;
        return answer;
    }
    void onDeviceListChanged() override { ++listChanges; }

    // The reply has opposite effects: on arrival true keeps the device on the bus, on departure
    // true lets the bus drop it.
    bool answer;
    int arrivals = 0, departures = 0, listChanges = 0;
    // Only compared with other pointers, never followed, since the device may be gone when a test
    // looks.
    Qor_Device* lastDevice = nullptr;
    Qor_SupportState lastSupport = Qor_SupportState_Usable;
    Qor_BusType lastBus = Qor_BusType_Library;
    std::string lastTitle, lastDescription;
};

// Keeps the findings in the order of the calls, so found[1] is the second device reported.
class FoundRecorder : public Qor_Bus::CallBackOnDeviceFound {
public:
    void onBusDeviceFound(Qor_BusType busType, Qor_SupportState supportState, std::string title,
                          std::string description) override {
        found.push_back({busType, supportState, title, description});
    }
    struct Found {
        Qor_BusType bus;
        Qor_SupportState support;
        std::string title, description;
    };
    std::vector<Found> found;
};

// Tells whether an object was destroyed, without touching it afterwards.
class DestroyedFlag : public Qor_ApiObject::DestroyedObjectListener {
public:
    void onDestroyedObject(Qor_ApiObject*) override { ++count; }
    int count = 0;
};

TEST(QorBusNames, NameOfEveryBusType) {
    // Plain ints, so that values outside the named range 0 to 3, such as -2 and 4, can be cast and
    // tried as well.
    const std::pair<int, const char*> cases[] = {
        {0, "OrbUsb"},       {1, "OrbUsb-Secondary"}, {2, "OrbNet"},     {3, "ArtNet"},
        {-2, "Unknown Bus"}, {-1, "Unknown Bus"},     {4, "Unknown Bus"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(Qor_Bus::getNameForBusType(static_cast<Qor_BusType>(type)), name) << type;
}

TEST(QorBusHotPlug, ArrivalWithoutListenerDeletesTheDevice) {
    TestBus bus;
    DestroyedFlag destroyed;
    TestDevice* device = new TestDevice("ORB:Parvo11A:1");
    device->addObjectDestroyedListener(&destroyed);
    // With nobody to say yes, plugIn returns false and has already destroyed the device. From here
    // on the pointer dangles, so only the flag and the bus are asked.
    EXPECT_FALSE(bus.plugIn(device));
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_EQ(bus.getDeviceCount(), 0u);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:1")), nullptr);
}

TEST(QorBusHotPlug, EveryListenerIsAskedAndOneYesKeepsTheDevice) {
    TestBus bus(Qor_BusType_ArtNet);
    // One listener refuses and one accepts. Both must count an arrival, so the asking may not end
    // at the first answer, and a single yes outweighs the no.
    HotPlugRecorder no(false), yes(true);
    bus.addCallBackHotPlug(&no);
    bus.addCallBackHotPlug(&yes);
    EXPECT_EQ(bus.getCallBackHotPlugCount(), 2u);
    EXPECT_TRUE(bus.hasCallBackHotPlug(&no));

    TestDevice* device = new TestDevice("ORB:Parvo11A:2", "node-1");
    EXPECT_TRUE(bus.plugIn(device, Qor_SupportState_FirmwareTooOld));
    EXPECT_EQ(no.arrivals, 1);
    EXPECT_EQ(yes.arrivals, 1);
    EXPECT_EQ(no.lastDevice, device);
    EXPECT_EQ(no.lastSupport, Qor_SupportState_FirmwareTooOld);
    EXPECT_EQ(no.lastBus, Qor_BusType_ArtNet);
    EXPECT_EQ(no.lastTitle, device->getDeviceTypeName());
    EXPECT_FALSE(no.lastTitle.empty());
    // The description is made from the path given to the TestDevice constructor, here node-1.
    EXPECT_EQ(no.lastDescription, "Path: node-1");
    EXPECT_EQ(yes.listChanges, 1);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:2")), device);

    // Listeners are taken off by hand because locals die in reverse order: the recorders go before
    // the bus, which would otherwise keep pointers to dead objects.
    bus.removeCallBackHotPlug(&no);
    EXPECT_FALSE(bus.hasCallBackHotPlug(&no));
    bus.removeCallBackHotPlug(&yes);
}

TEST(QorBusHotPlug, DepartureDropsTheDeviceOnlyWhenAsked) {
    TestBus bus;
    HotPlugRecorder keep(false);
    bus.addCallBackHotPlug(&keep);
    TestDevice* device = new TestDevice("ORB:Parvo11A:3");
    bus.addDevice(device);
    ASSERT_TRUE(device->open(true));

    // The listener answers false, so the device stays listed and only its state tells that it was
    // unplugged.
    EXPECT_FALSE(bus.pullOut(device));
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
    EXPECT_EQ(bus.getDeviceCount(), 1u);

    DestroyedFlag destroyed;
    device->addObjectDestroyedListener(&destroyed);
    // The same device is pulled out a second time, now with the listener agreeing to let it go.
    keep.answer = true;
    EXPECT_TRUE(bus.pullOut(device));
    EXPECT_EQ(bus.getDeviceCount(), 0u);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:3")), nullptr);
    // Reading the state is still allowed: the device has left the list and the uid map, but the
    // object exists until purgeDevices.
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_DeviceDestroyed);
    EXPECT_EQ(destroyed.count, 0);  // deferred until the purge
    bus.purgeDevices();
    EXPECT_EQ(destroyed.count, 1);
    bus.removeCallBackHotPlug(&keep);
}

TEST(QorBusEnumeration, FoundDevicesReachTheListenersWithTheBusType) {
    TestBus bus(Qor_BusType_OrbUsbSecondary);
    FoundRecorder recorder;
    bus.addCallBackOnDeviceFound(&recorder);
    bus.addFoundDevice(Qor_SupportState_Usable, "Parvo11A", "Name: A\nIP: 10.0.0.2");
    bus.addFoundDevice(Qor_SupportState_AccessDenied, "Varn1A", "Name: B\nIP: 10.0.0.3");
    EXPECT_TRUE(bus.enumerate(false, false));
    ASSERT_EQ(recorder.found.size(), 2u);
    EXPECT_EQ(recorder.found[1].bus, Qor_BusType_OrbUsbSecondary);
    EXPECT_EQ(recorder.found[1].support, Qor_SupportState_AccessDenied);
    EXPECT_EQ(recorder.found[1].title, "Varn1A");
    EXPECT_EQ(recorder.found[1].description, "Name: B\nIP: 10.0.0.3");
    // Without a listener the enumeration still succeeds, and the recorder stays at the two entries
    // of the first run.
    bus.removeCallBackOnDeviceFound(&recorder);
    EXPECT_TRUE(bus.enumerate(false, false));
    EXPECT_EQ(recorder.found.size(), 2u);
}

TEST(QorBusEnumeration, ClosedDevicesAreDroppedUnlessOwned) {
    TestBus bus;
    TestDevice* open = new TestDevice("ORB:Parvo11A:30");
    TestDevice* owned = new TestDevice("ORB:Parvo11A:31");
    TestDevice* failed = new TestDevice("ORB:Parvo11A:32");
    TestDevice* partial = new TestDevice("ORB:Parvo11A:33");
    // One device for each way through the clean-up: fully opened, never opened but owned, in an
    // error state, and opened with false. Only the one in the error state may disappear, which
    // leaves three.
    for (TestDevice* device : {open, owned, failed, partial}) bus.addDevice(device);
    ASSERT_TRUE(open->open(true));
    ASSERT_TRUE(partial->open(false));
    // This device is never opened, so the ownership alone is what keeps it on the bus.
    owned->takeOwnerShip();
    failed->setDeviceState(Qor_DeviceState_Error);

    EXPECT_TRUE(bus.enumerate(false, false));
    EXPECT_EQ(bus.getDeviceCount(), 3u);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:32")), nullptr);
    EXPECT_TRUE(bus.isValidDevice(owned));
    EXPECT_TRUE(bus.isValidDevice(partial));

    // Among the values tried, 0, 9, 10, 12 and 13 count as closed. 11 lies between them and does
    // not, so a simple range comparison would be wrong.
    const std::pair<int, bool> states[] = {{0, true},   {1, false}, {2, false}, {3, false},
                                           {5, false},  {6, false}, {9, true},  {10, true},
                                           {11, false}, {12, true}, {13, true}};
    for (const auto& [state, closed] : states)
        EXPECT_EQ(Qor_Device::isClosedState(static_cast<Qor_DeviceState>(state)), closed) << state;
}

TEST(QorBusDeferredDeletion, ListedOnceDeletedByPurgeOrWithTheBus) {
    // The flag and the state counter live outside the inner block, because the destructor of the
    // bus still sends notices to them.
    DestroyedFlag destroyed;
    class StateCount : public Qor_Device::DeviceStateChangeListener {
    public:
        void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState newState) override {
            if (newState == Qor_DeviceState_DeviceDestroyed) ++destroyedStates;
        }
        int destroyedStates = 0;
    } states;
    {
        TestBus bus;
        bus.purgeDevices();  // empty: nothing happens
        // Neither device is ever added to the bus; deleteDevice takes them over all the same.
        TestDevice* first = new TestDevice("ORB:Parvo11A:4");
        TestDevice* second = new TestDevice("ORB:Parvo11A:5");
        first->addObjectDestroyedListener(&destroyed);
        second->addObjectDestroyedListener(&destroyed);
        first->addDeviceStateChangeListener(&states);
        // A null pointer is accepted and lists nothing.
        bus.deleteDevice(nullptr);
        bus.deleteDevice(first);
        // The repeated request must neither list the device again, which would make the purge
        // delete it twice, nor announce the state a second time.
        bus.deleteDevice(first);
        EXPECT_EQ(states.destroyedStates, 1);
        bus.purgeDevices();
        EXPECT_EQ(destroyed.count, 1);
        EXPECT_EQ(states.destroyedStates, 2);  // the destructor's final notice
        // Left unpurged on purpose: the bus goes out of scope with this device still waiting and
        // has to delete it, which raises the count to 2.
        bus.deleteDevice(second);
    }
    EXPECT_EQ(destroyed.count, 2);
}

TEST(QorBusDeferredDeletion, DestructionPathWithDeferredDevices) {
    DestroyedFlag destroyed;
    TestBus* bus = new TestBus;
    // Goes only to the deferred list, whereas the device created two lines below is a regular one.
    TestDevice* device = new TestDevice("ORB:Parvo11A:6");
    device->addObjectDestroyedListener(&destroyed);
    bus->addDevice(new TestDevice("ORB:Parvo11A:7"));
    bus->deleteDevice(device);
    bus->pAboutToBeDestroyed();
    EXPECT_TRUE(bus->isAboutToBeDestroyed());
    // The announcement also reaches devices that merely wait for deletion, not just the listed
    // ones.
    EXPECT_TRUE(device->isAboutToBeDestroyed());
    delete bus;
    EXPECT_EQ(destroyed.count, 1);
}

TEST(QorBusUidMap, LookUpsByUid) {
    TestBus bus;
    TestDevice* first = new TestDevice("ORB:Parvo11A:9");
    // Two devices may share a uid. The look-up for a single device gives the one added first, the
    // list look-up gives both in the order they were added.
    TestDevice* twin = new TestDevice("ORB:Parvo11A:9", "other-path");
    bus.addDevice(first);
    bus.addDevice(twin);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Unknown:1")), nullptr);
    EXPECT_TRUE(bus.getDeviceByUid("ORB:Unknown:1").empty());
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:9")), first);
    EXPECT_EQ(bus.getDeviceByUid("ORB:Parvo11A:9"), (std::list<Qor_Device*>{first, twin}));
    EXPECT_EQ(bus.getDeviceByPath("other-path"), nullptr);

    // Recorded under a second uid too: one removal takes only the first entry in uid order.
    first->setUid("ORB:Parvo11A:8");
    bus.recordDeviceUid(first);
    // The uid ending in 8 sorts before the one ending in 9, so this call takes the new entry and
    // leaves the old one; the second call below then takes the old one.
    bus.removeDeviceUid(first);
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:8")), nullptr);
    EXPECT_EQ(bus.getDeviceByUid("ORB:Parvo11A:9"), (std::list<Qor_Device*>{first, twin}));
    bus.removeDeviceUid(first);
    EXPECT_EQ(bus.getDeviceByUid("ORB:Parvo11A:9"), (std::list<Qor_Device*>{twin}));

    bus.clearDevicesUIDs();
    EXPECT_EQ(bus.getDevice(std::string("ORB:Parvo11A:9")), nullptr);
}

TEST(QorBusFilter, EveryTypeOfTheSetMustBeSupported) {
    TestDevice* device = new TestDevice("ORB:Parvo11A:11");
    // An empty set asks for nothing, so it accepts a device that supports nothing special.
    EXPECT_TRUE(Qor_Bus::checkFilter({}, *device));
    EXPECT_FALSE(Qor_Bus::checkFilter({Qor_InterfaceType_DmxIo}, *device));
    device->setDmxIoSupported(true);
    EXPECT_TRUE(Qor_Bus::checkFilter({Qor_InterfaceType_DmxIo}, *device));
    // DmxIo is supported by now, but one missing type is enough to refuse.
    EXPECT_FALSE(Qor_Bus::checkFilter({Qor_InterfaceType_DmxIo, Qor_InterfaceType_Usb}, *device));
    // No bus ever got this device, so the test has to delete it itself.
    Qor_Device::DeleteDeviceAndNull(device);
}

// True when another thread can take the mutex at this moment (and gives it back).
bool freeForOthers(Qor_Mutex& mutex) {
    bool taken = false;
    // Asked from a fresh thread, because the caller may itself be the holder and its own attempt
    // would say nothing about others. The join comes before the result is read, so a plain bool is
    // enough.
    std::thread([&] {
        taken = mutex.tryLock();
        if (taken) mutex.unlock();
    }).join();
    return taken;
}

// Gives each test a bus with three devices, whose uids end in 20, 21 and 22. The vector only
// remembers the pointers so that tests can reach single devices; the tests never delete them.
class QorBusConcurrency : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            devices.push_back(new TestDevice("ORB:Parvo11A:" + std::to_string(20 + i)));
            bus.addDevice(devices.back());
        }
    }
    TestBus bus;
    std::vector<TestDevice*> devices;
};

TEST_F(QorBusConcurrency, LockAllHoldsTheWholeTree) {
    bus.lockAll();
    EXPECT_FALSE(freeForOthers(bus));
    for (TestDevice* device : devices) EXPECT_FALSE(freeForOthers(*device));
    bus.unlockAll();
    EXPECT_TRUE(freeForOthers(bus));
    for (TestDevice* device : devices) EXPECT_TRUE(freeForOthers(*device));
}

// unlockAll lets go of the devices its lockAll took, whatever the list became meanwhile: one
// pulled out under the hold is free again, one added under it was never locked.
TEST_F(QorBusConcurrency, UnlockAllLetsGoOfWhatLockAllTook) {
    HotPlugRecorder listener(true);
    bus.addCallBackHotPlug(&listener);
    bus.lockAll();
    // Joins the list while the tree is held, so lockAll did not take it. An unlockAll that walked
    // the present list would unlock a mutex nobody locked.
    TestDevice* added = new TestDevice("ORB:Parvo11A:29");
    bus.addDevice(added);
    ASSERT_TRUE(bus.pullOut(devices[0]));
    // Leaving the list does not release the mutex. The object can still be probed because its
    // deletion is deferred.
    EXPECT_FALSE(freeForOthers(*devices[0]));
    bus.unlockAll();
    EXPECT_TRUE(freeForOthers(bus));
    EXPECT_TRUE(freeForOthers(*devices[0]));
    EXPECT_TRUE(freeForOthers(*added));
    // A count of zero shows that no unlock without a matching lock reached the new device.
    EXPECT_EQ(added->getLockCount(), 0u);
    bus.removeCallBackHotPlug(&listener);
}

TEST_F(QorBusConcurrency, TryLockAllUndoesItsPartialLocking) {
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        // The qualified name picks the mutex's own lock, whatever the device class declares under
        // that name. The middle device is chosen so that others lie on both sides of it.
        devices[1]->Qor_Mutex::lock();
        held = true;
        while (!release) std::this_thread::yield();
        devices[1]->Qor_Mutex::unlock();
    });
    while (!held) std::this_thread::yield();
    bool result = true;
    // Runs on a thread that ends at once, so a lock it forgot to give back would show up as taken
    // in the probes below.
    std::thread([&] { result = bus.tryLockAll(); }).join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(freeForOthers(bus));
    EXPECT_TRUE(freeForOthers(*devices[0]));
    // The holder spins until this is set, so it has to come before the join.
    release = true;
    holder.join();

    // With the holder gone the same call succeeds, which shows that the failed attempt left
    // nothing behind.
    ASSERT_TRUE(bus.tryLockAll());
    EXPECT_FALSE(freeForOthers(*devices[2]));
    bus.unlockAll();
}

// A deletion waiting for a device's mutex (held by that device's own work, or by lockAll)
// leaves the deferred list free: had it held the list meanwhile, a holder deleting another
// device would deadlock.
TEST_F(QorBusConcurrency, DeletionWaitingForAHeldDeviceLeavesTheListFree) {
    DestroyedFlag destroyed;
    TestDevice* held = new TestDevice("ORB:Parvo11A:30");
    TestDevice* other = new TestDevice("ORB:Parvo11A:31");
    held->addObjectDestroyedListener(&destroyed);
    other->addObjectDestroyedListener(&destroyed);
    held->Qor_Mutex::lock();
    std::thread deleter([&] { bus.deleteDevice(held); });
    // Gives the deleter time to reach the mutex of the held device and block there.
    Qor_Thread::msleep(50);
    // Runs asynchronously so that the wait below can give up after two seconds instead of hanging
    // the test if the list is blocked.
    auto otherDeleted = std::async(std::launch::async, [&] { bus.deleteDevice(other); });
    const bool listFree =
        otherDeleted.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // Must come before both joins: the deleter cannot finish while this mutex is held.
    held->Qor_Mutex::unlock();
    deleter.join();
    otherDeleted.get();
    EXPECT_TRUE(listFree);
    EXPECT_EQ(held->getDeviceState(), Qor_DeviceState_DeviceDestroyed);
    EXPECT_EQ(other->getDeviceState(), Qor_DeviceState_DeviceDestroyed);
    // Both devices already carry the destroyed state, but the objects go only now, each reporting
    // once.
    bus.purgeDevices();
    EXPECT_EQ(destroyed.count, 2);
}

TEST_F(QorBusConcurrency, UidLookUpWaitsForARunningEnumeration) {
    std::atomic<bool> enumerating{false}, lookedUp{false};
    std::thread enumeration([&] {
        Qor_MutexLocker locker(&bus);
        enumerating = true;
        Qor_Thread::msleep(30);
        // After 30 ms the other thread has had time to call the look-up, which must still be
        // waiting for the bus.
        EXPECT_FALSE(lookedUp.load());
        bus.recordDeviceUid(devices[0]);  // takes the map's write lock while holding the bus
    });
    while (!enumerating) std::this_thread::yield();
    // Has to wait for the bus before taking the map. Holding the map first would deadlock with the
    // thread above, which has the bus and then wants the map.
    const std::list<Qor_Device*> found = bus.getDeviceByUid("ORB:Parvo11A:20");
    lookedUp = true;
    enumeration.join();
    // The same device is found twice: SetUp recorded it once and the enumeration again. A look-up
    // that had slipped in earlier would have found one entry.
    EXPECT_EQ(found.size(), 2u);
}

}  // namespace
