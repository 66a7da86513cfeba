/*
 * Checks the lifetime rules of device wrappers and of what hangs on them. A cache gives one
 * wrapper per handle until an enumeration replaces it, and each wrapper in turn keeps its
 * interface wrappers and state listeners until an enumeration or the end of the device clears
 * them. Most comparisons are between shared pointers, so they tell whether an object was reused or
 * made anew. The remaining tests cover returned texts, credentials and sun times.
 */
#include <gtest/gtest.h>

#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_EthernetInterface.h"
#include "QorvaneLibraryFixture.h"

namespace Qorvane {
namespace {

using QorvaneDevices = QorvaneLibraryFixture;

TEST_F(QorvaneDevices, OneWrapperPerHandleUntilAnEnumeration) {
    // An index with no device behind it gives a wrapper without a handle, and that wrapper is
    // cached like any other: a second call returns the same object.
    const auto missing = qor->getDevice(100000);
    EXPECT_EQ(missing->getHandle(), QOR_NO_HANDLE);
    EXPECT_EQ(missing, qor->getDevice(100000));
    EXPECT_FALSE(missing->isOpen());
    EXPECT_EQ(qor->getLastError(), 68);
    const auto known = wrapper();
    EXPECT_EQ(known, wrapper());
    EXPECT_EQ(known->getUID(), "ORB:Parvo11A:41");

    known->addDeviceStateChangeListener(std::make_shared<RecordingStateListener>());
    ASSERT_NE(known->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo), nullptr);
    qor->enumerate(true, true);
    // The old wrappers are forgotten: listeners unregistered, interfaces dropped.
    EXPECT_EQ(known->deviceStateListenerCount(), 0u);
    EXPECT_EQ(known->interfaceCount(), 0u);
    // The test still holds the old wrapper, so its address cannot be reused and a differing
    // pointer proves that a new object was made.
    EXPECT_NE(known, wrapper());
    EXPECT_NE(missing, qor->getDevice(100000));
    // The old wrapper still works on its handle.
    EXPECT_EQ(known->getUID(), "ORB:Parvo11A:41");
}

TEST_F(QorvaneDevices, InterfaceWrappersOnePerTypeCachedEvenWhenTheClassIsWrong) {
    const auto device = wrapper();
    // The DmxIo wrapper is created and cached first; only the conversion to the Ethernet class
    // fails. That is why null comes back while the count is 1.
    EXPECT_EQ(device->getInterface<Qor_EthernetInterface>(Qor_InterfaceType::DmxIo), nullptr);
    EXPECT_EQ(device->interfaceCount(), 1u);
    const auto dmx = device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo);
    ASSERT_NE(dmx, nullptr);
    EXPECT_EQ(dmx, device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo));
    EXPECT_EQ(dmx->getInterfaceType(), Qor_InterfaceType::DmxIo);
    EXPECT_EQ(dmx->getInterfaceName(), "TestDmxIo");
    // Types the device lacks, firmware included (asked although unsupported), cache nothing.
    for (Qor_InterfaceType type :
         {Qor_InterfaceType::Ethernet, Qor_InterfaceType::FirmwareManagement,
          Qor_InterfaceType::Dali, Qor_InterfaceType::NotSet, static_cast<Qor_InterfaceType>(30)})
        EXPECT_EQ(device->getInterfaceWrapper(type), nullptr) << static_cast<int>(type);
    EXPECT_EQ(device->interfaceCount(), 1u);
    // Empties the interface cache, but the test device lives on, so the next request builds a
    // fresh wrapper. Holding dmx keeps the two addresses distinct.
    device->destroyDevice();
    EXPECT_EQ(device->interfaceCount(), 0u);
    const auto again = device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dmx);
}

TEST_F(QorvaneDevices, TheEndOfTheDeviceForgetsListenersAndInterfacesWithoutTellingThem) {
    const auto device = wrapper();
    auto first = std::make_shared<RecordingStateListener>();
    auto second = std::make_shared<RecordingStateListener>();
    device->addDeviceStateChangeListener(first);
    device->addDeviceStateChangeListener(second);
    // A repeated listener is registered again: first, second, first makes three registrations.
    device->addDeviceStateChangeListener(first);
    EXPECT_EQ(device->deviceStateListenerCount(), 3u);
    ASSERT_TRUE(device->open());
    ASSERT_NE(device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo), nullptr);
    {
        // The lock covers direct reads of the lists. It must be released before the device ends,
        // because a callback on this listener takes the same mutex.
        std::lock_guard<std::mutex> lock(first->mutex);
        ASSERT_FALSE(first->changes.empty());
        EXPECT_EQ(first->changes.back().second, Qor_DeviceState::Open);
        // Added twice, told twice.
        EXPECT_EQ(first->changes.size(), 2 * second->changes.size());
        EXPECT_EQ(first->devices.back(), device);
    }
    // Taken just before the end, so the later bound allows at most one further change to reach the
    // second listener, and the loop rules out that it is the destroyed state.
    const size_t before = second->count();
    endDevice();
    // The first bridge's call unregistered the other two: they hear nothing of state 12,
    // and the library calls no bridge that is gone (the sanitizer would tell).
    for (const auto& listener : {first, second}) {
        std::lock_guard<std::mutex> lock(listener->mutex);
        for (const auto& change : listener->changes)
            EXPECT_NE(change.second, Qor_DeviceState::DeviceDestroyed);
    }
    EXPECT_LE(second->count(), before + 1);
    EXPECT_EQ(device->deviceStateListenerCount(), 0u);
    EXPECT_EQ(device->interfaceCount(), 0u);
    // The ended device's wrapper is emptied but not dropped from the cache: the old handle still
    // finds the same object.
    EXPECT_EQ(device, wrapper());
}

TEST_F(QorvaneDevices, RemovingAListenerRemovesEachOfItsRegistrations) {
    const auto device = wrapper();
    auto kept = std::make_shared<RecordingStateListener>();
    auto removed = std::make_shared<RecordingStateListener>();
    device->addDeviceStateChangeListener(kept);
    device->addDeviceStateChangeListener(removed);
    device->addDeviceStateChangeListener(removed);
    // A single call clears both registrations of this listener, unlike the enumeration listeners,
    // where each call removes one. The unknown listener on the next line changes nothing.
    device->removeDeviceStateChangeListener(removed);
    device->removeDeviceStateChangeListener(std::make_shared<RecordingStateListener>());
    EXPECT_EQ(device->deviceStateListenerCount(), 1u);
    ASSERT_TRUE(device->open());
    EXPECT_GT(kept->count(), 0u);
    EXPECT_EQ(removed->count(), 0u);
}

TEST_F(QorvaneDevices, NamesAndTextsCrossAsCopies) {
    const auto device = wrapper();
    // The model name stays the library's (copied, not freed: the sanitizer would tell).
    const std::string model = device->getDeviceTypeName();
    EXPECT_EQ(model, device->getDeviceTypeName());
    EXPECT_FALSE(model.empty());
    // The type id 2 to the power of 40 does not fit in 32 bits; it names no model, and the answer
    // is an empty text.
    EXPECT_EQ(Qor_Device::getDeviceTypeNameForTypeId(handle, uint64_t{1} << 40), "");
    const auto missing = qor->getDevice(100000);
    EXPECT_EQ(missing->getDeviceName(), "");
    EXPECT_EQ(missing->getUID(), "");
    EXPECT_EQ(missing->getDeviceTypeId(), Qor_DeviceTypeId::NotSet);
}

TEST_F(QorvaneDevices, ACredentialIsNeverWrittenToTheLibrarysStreams) {
    // The handle's digits are part of the password, which makes a chance match in the streams
    // unlikely.
    const std::string password = "pw-" + std::to_string(handle) + "-Zq7";
    wrapper()->setCredential(password);
    // Repeats the call on a wrapper without a device, so messages written on failure are searched
    // too.
    qor->getDevice(100000)->setCredential(password);
    for (const std::string& text :
         {qor->getErrorStream(), qor->getInfoStream(), qor->getWarningStream(),
          qor->getLastErrorDescription(), errorLines()})
        EXPECT_EQ(text.find(password), std::string::npos) << text;
}

TEST_F(QorvaneDevices, SunriseComesFirst) {
    // Paris at the summer solstice rises at about 05:48 and sets at about 21:56.
    const auto [sunrise, sunset] = Qor::getSunriseAndSunsetAtPos(2021, 6, 21, 2.3522, 48.8566, 120);
    // Times are milliseconds since midnight: 5 x 3600000 + 48 x 60000 = 20880000, give or take two
    // minutes. Of the coordinates, longitude 2.3522 is passed before latitude 48.8566.
    EXPECT_NEAR(sunrise, 5 * 3600000 + 48 * 60000, 120000);
    EXPECT_NEAR(sunset, 21 * 3600000 + 56 * 60000, 120000);
}

}  // namespace
}  // namespace Qorvane
