#include "ObjectModel/Qor_HandleManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "Interfaces/Qor_RtcInterface.h"
#include "support/TestDevice.h"

namespace {

class Counted : public Qor_ApiObject {
public:
    explicit Counted(std::atomic<int>* destroyed = nullptr)
        : Qor_Object("Counted"), _destroyed(destroyed) {}
    ~Counted() override {
        if (_destroyed) ++*_destroyed;
    }

private:
    std::atomic<int>* _destroyed;
};

class OtherKind : public Qor_ApiObject {};

void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, std::string()); }

// Error 70 with the message the table gives for this number.
void expectUnknown(uint32_t number) {
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_MVTR_HandleNoLongerValid);
    const std::string description = Qor_Object::getLastErrorDescription();
    EXPECT_NE(
        description.find("[MVTR] Handle is no longer valid\nHandle = " + std::to_string(number)),
        std::string::npos)
        << description;
}

class QorHandleManager : public ::testing::Test {
protected:
    void SetUp() override { device->setDmxIoSupported(true); }
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(device); }
    Qor_HandleManager table;
    TestDevice* device = new TestDevice("ORB:Parvo11A:1");
};

TEST_F(QorHandleManager, OneCounterFromTwoSameObjectSameHandle) {
    Counted first, second;
    EXPECT_EQ(table.getHandleFor(&first, false), 2u);
    Qor_Interface* dmx = device->getInterface(Qor_InterfaceType_DmxIo);
    ASSERT_NE(dmx, nullptr);
    // The owner is registered on the way: 3, the interface 4.
    EXPECT_EQ(table.getHandleFor(dmx, device), 4u);
    EXPECT_EQ(table.getHandleFor(device, false), 3u);
    EXPECT_EQ(table.getHandleFor(&second, true), 5u);
    EXPECT_EQ(table.getHandleFor(&first, false), 2u);
    EXPECT_EQ(table.getHandleFor(dmx, nullptr), 4u);
    EXPECT_EQ(table.getHandleFor(static_cast<Qor_ApiObject*>(nullptr), false),
              Qor_HandleManager::NoHandle);
    EXPECT_EQ(table.getHandleFor(static_cast<Qor_Interface*>(nullptr), device),
              Qor_HandleManager::NoHandle);
    // Once temporary, always temporary.
    EXPECT_EQ(table.getHandleFor(&second, false), 5u);
    EXPECT_TRUE(table.isTemporary(5));
    EXPECT_FALSE(table.isTemporary(2));
    table.getHandleFor(&first, true);
    EXPECT_TRUE(table.isTemporary(2));
}

TEST_F(QorHandleManager, LookUpsOfUnknownWrongSpaceAndWrongClass) {
    Counted object;
    const uint64_t objectHandle = table.getHandleFor(&object, false);
    const uint64_t interfaceHandle =
        table.getHandleFor(device->getInterface(Qor_InterfaceType_DmxIo), device);

    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string());
    EXPECT_EQ(table.getObjectFor(Qor_HandleManager::NoHandle), nullptr);
    EXPECT_EQ(table.getInterfaceFor(Qor_HandleManager::NoHandle), nullptr);
    EXPECT_FALSE(table.pinObject<Qor_ApiObject>(Qor_HandleManager::NoHandle));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);

    for (uint64_t number : {uint64_t(0), uint64_t(1), uint64_t(999)}) {
        clearError();
        EXPECT_EQ(table.getObjectFor(number), nullptr);
        expectUnknown(static_cast<uint32_t>(number));
    }
    // The message carries the low 32 bits.
    clearError();
    EXPECT_FALSE(table.pinObject<Counted>(0x100000005ull));
    expectUnknown(5);

    clearError();
    EXPECT_EQ(table.getInterfaceFor(objectHandle), nullptr);
    expectUnknown(static_cast<uint32_t>(objectHandle));
    clearError();
    EXPECT_EQ(table.getObjectFor(interfaceHandle), nullptr);
    expectUnknown(static_cast<uint32_t>(interfaceHandle));

    clearError();
    EXPECT_EQ(table.getObjectFor<OtherKind>(objectHandle), nullptr);
    EXPECT_FALSE(table.pinObject<Qor_Device>(objectHandle));
    // Each class as the cast finds it, whichever the interface was pinned as before.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(table.pinInterface<Qor_RtcInterface>(interfaceHandle));
        EXPECT_EQ(table.pinInterface<Qor_DmxIoInterface>(interfaceHandle).get(),
                  static_cast<Qor_DmxIoInterface*>(device));
        EXPECT_EQ(table.pinInterface<Qor_DmxIoInterface>(interfaceHandle).get(),
                  static_cast<Qor_DmxIoInterface*>(device));
    }
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_EQ(table.getObjectFor<Counted>(objectHandle), &object);

    EXPECT_TRUE(table.isValidHandle(objectHandle));
    EXPECT_FALSE(table.isValidHandle(interfaceHandle));
    EXPECT_FALSE(table.isValidHandle(Qor_HandleManager::NoHandle));
}

TEST_F(QorHandleManager, DestroyedObjectAndOwnedInterfacesAreForgotten) {
    const uint64_t deviceHandle = table.getHandleFor(device, false);
    const uint64_t interfaceHandle =
        table.getHandleFor(device->getInterface(Qor_InterfaceType_DmxIo), device);
    auto* object = new Counted;
    const uint64_t objectHandle = table.getHandleFor(object, false);
    delete object;
    Qor_Device::DeleteDeviceAndNull(device);

    for (uint64_t handle : {deviceHandle, objectHandle}) {
        clearError();
        EXPECT_EQ(table.getObjectFor(handle), nullptr);
        expectUnknown(static_cast<uint32_t>(handle));
    }
    clearError();
    EXPECT_EQ(table.getInterfaceFor(interfaceHandle), nullptr);
    expectUnknown(static_cast<uint32_t>(interfaceHandle));
    Counted next;
    EXPECT_GT(table.getHandleFor(&next, false), interfaceHandle);
}

TEST_F(QorHandleManager, DeviceIsUnpublishedWhenMarkedDestroyed) {
    const uint64_t handle = table.getHandleFor(device, false);
    // What a bus does before it keeps the device for its deferred deletion.
    device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    EXPECT_FALSE(table.isValidHandle(handle));
    EXPECT_EQ(table.getHandleFor(device, false), Qor_HandleManager::NoHandle);
}

TEST_F(QorHandleManager, TemporaryObjectsAloneAreDeleted) {
    std::atomic<int> destroyed{0};
    auto* temporary = new Counted(&destroyed);
    Counted kept(&destroyed);
    const uint64_t temporaryHandle = table.getHandleFor(temporary, true);
    const uint64_t keptHandle = table.getHandleFor(&kept, false);

    clearError();
    table.deleteTemporaryObject(keptHandle);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(table.isValidHandle(keptHandle));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);

    table.deleteTemporaryObject(temporaryHandle);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(table.isValidHandle(temporaryHandle));
    clearError();
    table.deleteTemporaryObject(temporaryHandle);
    EXPECT_EQ(destroyed, 1);
    expectUnknown(static_cast<uint32_t>(temporaryHandle));
}

TEST_F(QorHandleManager, ReleaseInsideOwnCallDestroysAtItsEnd) {
    std::atomic<int> destroyed{0};
    const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
    {
        auto pin = table.pinObject<Counted>(handle);
        ASSERT_TRUE(pin);
        table.deleteTemporaryObject(handle);
        EXPECT_FALSE(table.isValidHandle(handle));
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

// Two classes at different places of one object, the API object a virtual base: a pin
// finds each as the cast would, whatever class the handle was pinned as before.
struct Left {
    virtual ~Left() = default;
    int left = 1;
};
struct Right {
    virtual ~Right() = default;
    int right = 2;
};
struct Both : Left, virtual Qor_ApiObject, Right {};

TEST_F(QorHandleManager, PinsAlternatingBetweenClassesOfOneObject) {
    Both both;
    Counted plain;
    const uint64_t handle = table.getHandleFor(&both, false);
    const uint64_t plainHandle = table.getHandleFor(&plain, false);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(table.pinObject<Right>(handle).get(), static_cast<Right*>(&both));
        EXPECT_EQ(table.pinObject<Right>(handle).get(), static_cast<Right*>(&both));
        EXPECT_EQ(table.pinObject<Left>(handle).get(), static_cast<Left*>(&both));
        EXPECT_FALSE(table.pinObject<Counted>(handle));
        EXPECT_FALSE(table.pinObject<Counted>(handle));
        EXPECT_EQ(table.pinObject<Both>(handle).get(), &both);
        EXPECT_EQ(table.pinObject<Counted>(plainHandle).get(), &plain);
        EXPECT_FALSE(table.pinObject<Right>(plainHandle));
    }
}

// A run of look-ups finds each object as a pin would, raises nothing for those it does not
// find, and holds what it found until it ends: a device's parts, more than the thread's slots
// and than one read of the maps takes, and an object released meanwhile.
TEST_F(QorHandleManager, ARunOfLookUpsFindsAndHoldsEachAsItsPinWould) {
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    Qor_HandleManager::setReleaseWaitTimeOut(20);
    std::atomic<int> destroyed{0};
    std::list<Counted> parts(70);
    std::vector<uint64_t> handles;
    for (Counted& part : parts) handles.push_back(table.getHandleFor(&part, device));
    Both other;
    const uint64_t temporary = table.getHandleFor(new Counted(&destroyed), true);
    for (uint64_t handle :
         {table.getHandleFor(&other, false), uint64_t(999), Qor_HandleManager::NoHandle, temporary})
        handles.push_back(handle);
    std::vector<Counted*> found(handles.size(), &parts.front());
    clearError();
    {
        Qor_HandleManager::PinRun run;
        table.pinObjects<Counted>(handles, found.data(), run);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
        auto part = parts.begin();
        for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(found[i], &*part++) << i;
        EXPECT_EQ(found[70], nullptr);
        EXPECT_EQ(found[71], nullptr);
        EXPECT_EQ(found[72], nullptr);
        ASSERT_NE(found[73], nullptr);
        table.deleteTemporaryObject(temporary);
        EXPECT_FALSE(table.isValidHandle(temporary));
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
}

// A thread's pins nested deeper than its own slots still hold the entry: the object goes
// with the last of them, not with the release, nor with the first to end.
TEST_F(QorHandleManager, DeeplyNestedPinsHoldTheEntryToTheLast) {
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    Qor_HandleManager::setReleaseWaitTimeOut(20);
    std::atomic<int> destroyed{0};
    const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
    std::list<Qor_HandleManager::Pin<Counted>> pins;
    for (int i = 0; i < 40; ++i) pins.push_back(table.pinObject<Counted>(handle));
    ASSERT_TRUE(pins.back());
    table.deleteTemporaryObject(handle);
    EXPECT_FALSE(table.isValidHandle(handle));
    // Ended out of order: first the innermost half, then the outermost ones.
    while (pins.size() > 20) pins.pop_back();
    pins.erase(pins.begin(), std::next(pins.begin(), 19));
    EXPECT_EQ(destroyed, 0);
    pins.clear();
    EXPECT_EQ(destroyed, 1);
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
}

// A release from inside more pins of its own thread than the thread's slots hold (a callback
// inside a batch over many devices) waits for no one: its own pins cannot end meanwhile.
TEST_F(QorHandleManager, AReleaseInsideItsThreadsDeepPinsDoesNotWaitForThem) {
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    Qor_HandleManager::setReleaseWaitTimeOut(2000);
    std::atomic<int> destroyed{0};
    const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
    std::list<Qor_HandleManager::Pin<Counted>> pins;
    for (int i = 0; i < 20; ++i) pins.push_back(table.pinObject<Counted>(handle));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(table.releaseObject(handle));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_EQ(destroyed, 0);
    pins.clear();
    EXPECT_EQ(destroyed, 1);
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
}

TEST(QorHandleManagerIntForm, BelowAllOnesOnlyUpTo2147483646) {
    const std::vector<std::pair<uint64_t, uint32_t>> cases = {
        {2, 2},
        {2147483646ull, 2147483646u},
        {2147483647ull, 0xFFFFFFFFu},
        {2147483648ull, 0xFFFFFFFFu},
        {0x100000002ull, 0xFFFFFFFFu},
        {Qor_HandleManager::NoHandle, 0xFFFFFFFFu},
    };
    for (const auto& [handle, expected] : cases)
        EXPECT_EQ(Qor_HandleManager::toIntHandle(handle), expected) << handle;
    Qor_HandleManager table;
    Counted object;
    EXPECT_EQ(table.getIntHandleFor(&object, false), 2u);
    EXPECT_EQ(table.getIntHandleFor(nullptr, false), 0xFFFFFFFFu);
}

TEST(QorHandleManagerLifetime, TableGoneObjectsStayAndForgetIt) {
    std::atomic<int> destroyed{0};
    auto* temporary = new Counted(&destroyed);
    auto* device = new TestDevice("ORB:Parvo11A:2");
    {
        Qor_HandleManager table;
        table.getHandleFor(temporary, true);
        table.getHandleFor(device, false);
        device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    }
    EXPECT_EQ(destroyed, 0);
    // Neither destruction reaches the table that is gone (ASan would see it).
    delete temporary;
    Qor_Device::DeleteDeviceAndNull(device);
    EXPECT_EQ(destroyed, 1);
}

// A call still inside when the table goes (a library finalized while a worker's call runs)
// ends after it: its pins, in a thread's slot, on the shared count or in a run, end without
// the table, and an object the table owned goes with the last of them.
TEST(QorHandleManagerLifetime, PinsHeldAcrossTheTablesEndEndWithoutIt) {
    std::atomic<int> destroyed{0};
    Counted kept(&destroyed);
    auto* table = new Qor_HandleManager();
    const uint64_t owned = table->adoptObject(new Counted(&destroyed));
    const uint64_t temporary = table->getHandleFor(&kept, true);
    std::list<Qor_HandleManager::Pin<Counted>> pins;
    // Past a thread's slots, the later pins go to the entry's count.
    for (int i = 0; i < 20; ++i) pins.push_back(table->pinObject<Counted>(owned));
    pins.push_back(table->pinObject<Counted>(temporary));
    ASSERT_TRUE(pins.front() && pins.back());
    Qor_HandleManager::PinRun run;
    Counted* found[2] = {};
    const uint64_t handles[] = {owned, temporary};
    table->pinObjects<Counted>(handles, found, run);
    ASSERT_TRUE(found[0] && found[1]);
    delete table;
    EXPECT_EQ(destroyed, 0);
    run.release();
    pins.pop_front();
    EXPECT_EQ(destroyed, 0);
    pins.clear();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace

namespace {

TEST(QorHandleManagerOwned, OwnedObjectGoesWithItsOwnerAndACallPinsTheOwner) {
    Qor_HandleManager table;
    auto* device = new TestDevice("ORB:Parvo11A:3");
    Counted part;
    const uint64_t partHandle = table.getHandleFor(&part, device);
    const uint64_t deviceHandle = table.getHandleFor(device, false);
    EXPECT_EQ(partHandle, 3u);  // the owner was registered first, as 2
    EXPECT_EQ(deviceHandle, 2u);
    EXPECT_EQ(table.getHandleFor(&part, false), partHandle);
    EXPECT_EQ(table.pinObject<Counted>(partHandle).get(), &part);
    device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    EXPECT_FALSE(table.isValidHandle(partHandle));
    Qor_Device::DeleteDeviceAndNull(device);
    EXPECT_EQ(table.getHandleFor(&part, static_cast<Qor_ApiObject*>(nullptr)),
              Qor_HandleManager::NoHandle);
}

}  // namespace
