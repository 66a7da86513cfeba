/*
 * Calls exported C functions with handles that do not name a suitable object, then with null
 * pointers, and checks both the value each call returns and the error code it leaves. A static
 * table gives for each function a lambda that judges the result and the handle space it works in;
 * the fixture builds one handle for each way of being wrong, and the first test crosses the two.
 * The later tests cover null arguments, an interface without the class its calls need, and the
 * production functions. The last error outlives a call, so the loops clear it before each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

// One exported function called with a handle: true when it gave its failure value.
struct HandleCase {
    // Printed with the handle when an expectation fails, so that the failing pair can be found.
    const char* name;
    // Lambdas that end in a comma and true discard the result of the call, so for those rows the
    // error code read afterwards is the real check.
    std::function<bool(uint64_t)> failed;
    // Which space the handle is looked up in; the name-table getters raise nothing.
    enum Space { Object, Interface, AnyObject, Silent } space;
};

// At namespace scope because the lambdas in the table capture nothing.
uint32_t nameBuffer[256];
// Passed here with its full 64 bytes, and in a later test with a length of only 8.
char textBuffer[64];

// The table is built on the first call and returned by reference, so looping over it copies
// nothing. A further function that takes a handle needs one row: its failure value, and the space
// that decides which handles count as bad and which error is expected.
const std::vector<HandleCase>& handleCases() {
    static const std::vector<HandleCase> cases = {
        {"getDeviceState", [](uint64_t h) { return Qor_Device_getDeviceState(h) == 0; },
         HandleCase::Object},
        {"open", [](uint64_t h) { return Qor_Device_open(h) == 0; }, HandleCase::Object},
        {"close", [](uint64_t h) { return Qor_Device_close(h), true; }, HandleCase::Object},
        {"isSupportedInterface",
         [](uint64_t h) { return Qor_Device_isSupportedInterface(h, 3) == 0; }, HandleCase::Object},
        {"getInterface", [](uint64_t h) { return Qor_Device_getInterface(h, 3) == QOR_NO_HANDLE; },
         HandleCase::Object},
        {"getOwnerBusType", [](uint64_t h) { return Qor_Device_getOwnerBusType(h) == 0; },
         HandleCase::Object},
        {"isOpen", [](uint64_t h) { return Qor_Device_isOpen(h) == 0; }, HandleCase::Object},
        {"isCommunicationOpen", [](uint64_t h) { return Qor_Device_isCommunicationOpen(h) == 0; },
         HandleCase::Object},
        {"getDeviceName",
         [](uint64_t h) {
             // Filling every byte with 0x5A makes each 32-bit element read 0x5A5A5A5A. The first
             // element is where even an empty name would put its terminator, so finding it
             // unchanged shows that the failed call wrote no name.
             std::memset(nameBuffer, 0x5A, sizeof nameBuffer);
             return Qor_Device_getDeviceName(h, nameBuffer) == 0 && nameBuffer[0] == 0x5A5A5A5Au;
         },
         HandleCase::Object},
        {"takeOwnership", [](uint64_t h) { return Qor_Device_takeOwnership(h) == 0; },
         HandleCase::Object},
        {"releaseOwnership", [](uint64_t h) { return Qor_Device_releaseOwnership(h) == 0; },
         HandleCase::Object},
        {"isUserOwnership", [](uint64_t h) { return Qor_Device_isUserOwnership(h) == 0; },
         HandleCase::Object},
        {"addDeviceStateChangeListener",
         [](uint64_t h) {
             // 1234 is a marker: a successful add stores the handle of the new bridge in _cbind,
             // so the marker must survive a refused one.
             Qor_C_DeviceStateChange record{1234, nullptr};
             Qor_Device_addDeviceStateChangeListener(h, &record, nullptr);
             return record._cbind == 1234;
         },
         HandleCase::Object},
        {"removeDeviceStateChangeListener",
         [](uint64_t h) {
             // The pointer only has to be non-null, since a null one fails with 67 and would hide
             // the check of the device handle.
             const uint64_t cbind = 2;
             Qor_Device_removeDeviceStateChangeListener(h, &cbind);
             return true;
         },
         HandleCase::Object},
        {"restart", [](uint64_t h) { return Qor_Device_restart(h) == 0; }, HandleCase::Object},
        {"canRestart", [](uint64_t h) { return Qor_Device_canRestart(h) == 0; },
         HandleCase::Object},
        {"setCredential", [](uint64_t h) { return Qor_Device_setCredential(h, "pw"), true; },
         HandleCase::Object},
        {"isValidDevice", [](uint64_t h) { return Qor_isValidDevice(h) == 0; }, HandleCase::Object},
        {"getDeviceTypeName", [](uint64_t h) { return Qor_Device_getDeviceTypeName(h) == nullptr; },
         HandleCase::Silent},
        {"getDeviceTypeId", [](uint64_t h) { return Qor_Device_getDeviceTypeId(h) == -1; },
         HandleCase::Silent},
        {"getUID", [](uint64_t h) { return Qor_Device_getUID(h) == nullptr; }, HandleCase::Silent},
        {"getSVG", [](uint64_t h) { return Qor_Device_getSVG(h) == nullptr; }, HandleCase::Silent},
        {"dmxInterfaceName",
         [](uint64_t h) { return Qor_DmxIoInterface_getInterfaceName(h) == nullptr; },
         HandleCase::Interface},
        {"dmxUniversesCount",
         [](uint64_t h) { return Qor_DmxIoInterface_getUniversesCount(h) == 0; },
         HandleCase::Interface},
        {"dmxGetUniverse",
         [](uint64_t h) { return Qor_DmxIoInterface_getDMXUniverse(h, 0) == QOR_NO_HANDLE; },
         HandleCase::Interface},
        {"dmxChannelCount", [](uint64_t h) { return Qor_DmxUniverse_getChannelCount(h, 0) == 0; },
         HandleCase::Interface},
        {"dmxSetMode", [](uint64_t h) { return Qor_DmxIoInterface_setDmxIoMode(h) == 0; },
         HandleCase::Interface},
        {"dmxBackup", [](uint64_t h) { return Qor_DmxIoInterface_backupDmxIoMode(h), true; },
         HandleCase::Interface},
        {"universeIoMode", [](uint64_t h) { return Qor_DmxUniverse_getIoMode(h) == 0; },
         HandleCase::Object},
        {"universeSetIoMode", [](uint64_t h) { return Qor_DmxUniverse_setIoMode(h, 1) == 0; },
         HandleCase::Object},
        {"universeOwner",
         [](uint64_t h) { return Qor_DmxUniverse_getOwnerDevice(h) == QOR_NO_HANDLE; },
         HandleCase::Object},
        {"universeRate", [](uint64_t h) { return Qor_DmxUniverse_getDroppedTrameRate(h) == 0.0; },
         HandleCase::Object},
        {"sendDmx", [](uint64_t h) { return Qor_DmxUniverse_sendDmx(h, h) == 0; },
         HandleCase::Object},
        {"bufferSize", [](uint64_t h) { return Qor_DmxSecuredBuffer_getSize(h) == 0; },
         HandleCase::Object},
        {"bufferSetValue", [](uint64_t h) { return Qor_DmxSecuredBuffer_setValue(h, 0, 1), true; },
         HandleCase::Object},
        {"bufferCopyFrom",
         [](uint64_t h) { return Qor_DmxSecuredBuffer_copyFrom(h, 4) == nullptr; },
         HandleCase::Object},
        {"bufferCopyTo",
         [](uint64_t h) {
             // The nines mark the buffer, and a first byte that is still 9 shows that nothing was
             // copied into it.
             uint8_t bytes[4] = {9, 9, 9, 9};
             Qor_DmxSecuredBuffer_copyToSize(h, bytes, 4);
             return bytes[0] == 9;
         },
         HandleCase::Object},
        {"bootloaderSerial", [](uint64_t h) { return Qor_BootloaderInterface_getSerial(h) == 0; },
         HandleCase::Interface},
        {"bootloaderUid",
         [](uint64_t h) {
             // 64 bytes are more than the 36 a hardware id takes with its terminator, so the size
             // cannot be the reason for the failure.
             return Qor_BootloaderInterface_getHardwareUID(h, textBuffer, sizeof textBuffer) == 0;
         },
         HandleCase::Interface},
        {"producerDestroyed", [](uint64_t h) { return Qor_OrbDeviceProducer_destroyed(h) == 0; },
         HandleCase::AnyObject},
        {"hasCallBackHotPlug", [](uint64_t h) { return Qor_hasCallBackHotPlug(h) == 0; },
         HandleCase::AnyObject},
        {"addCallBackHotPlugHandle", [](uint64_t h) { return Qor_addCallBackHotPlug(h) == 0; },
         HandleCase::AnyObject},
        {"removeCallBackEnumerate",
         [](uint64_t h) {
             // Removal takes a record instead of a handle and finds the bridge through _cbind, so
             // the bad handle travels inside the record and the callbacks can stay null.
             const Qor_C_CallBackEnumerate record{h, nullptr, nullptr, nullptr};
             Qor_removeCallBackEnumerate(&record);
             return true;
         },
         HandleCase::AnyObject},
        {"removeCallBackHotPlug",
         [](uint64_t h) {
             // The same route as for the enumeration record: the bad handle goes in through the
             // record.
             const Qor_C_CallBackHotPlug record{h, nullptr, nullptr, nullptr};
             Qor_removeCallBackHotPlug(&record);
             return true;
         },
         HandleCase::AnyObject},
    };
    return cases;
}

// Gives the fixture an object that the table knows but that is neither a device nor an interface.
class Plain : public Qor_ApiObject {};

// A production progress listener as a production tool registers it.
class ProductionListener : public Qor_ApiObject,
                           public Qor_OrbDeviceProducer::CallBackOnProductionProgress {
public:
    // The overrides are empty because the test needs the class only for its type: both calls that
    // receive it are refused, so no progress is expected.
    void onProductionProgress(Qor_OrbDeviceProducer*, uint32_t, uint32_t, const Qor_WString&,
                              bool) override {}
    void onAskUserAction(const Qor_String&) override {}
};

// Holds one handle for each kind of mistake: a live object of the wrong class, an interface where
// an object is wanted and the reverse, a handle that was given back, and two whose device was
// deleted.
class QorCWrapperBadHandle : public ::testing::Test, public CWrapperFixture {
protected:
    // The order matters: an interface handle is asked for through the handle of its device, and
    // both handles of the doomed device must be taken before it is deleted.
    void SetUp() override {
        otherClass = Qor_CWrapper::handleFor(&plain);
        deviceHandle = Qor_CWrapper::handleFor(device);
        interfaceHandle = Qor_Device_getInterface(deviceHandle, 3);
        // No pointer to this object is kept, so the handle is the only way to it. After the
        // dereference the number was once valid and now must be unknown.
        released = Qor_CWrapper::handleFor(new Plain, true);
        Qor_dereferenceHandle(released);
        auto* doomed = new TestDevice("ORB:Parvo11A:42");
        // Set before interface 3, the DMX interface, is asked for, so that the device has one to
        // hand out.
        doomed->setDmxIoSupported(true);
        deadDevice = Qor_CWrapper::handleFor(doomed);
        // This handle names the interface and not the device, so it checks that deleting an owner
        // also makes the handles of its interfaces unknown.
        deadOwner = Qor_Device_getInterface(deadDevice, 3);
        Qor_Device::DeleteDeviceAndNull(doomed);
    }

    // Every bad handle the space of the case does not accept, and whether the table
    // itself raised 70 for it (it raises nothing for -1 and for other classes).
    std::vector<std::pair<uint64_t, bool>> badHandles(HandleCase::Space space) const {
        // 0 and 1 lie below the handles given out, which start at 2 or higher, and 1000000 lies
        // far above the few this fixture creates. The three stored handles were valid once.
        std::vector<std::pair<uint64_t, bool>> handles = {
            {QOR_NO_HANDLE, false}, {0, true},          {1, true},         {1000000, true},
            {released, true},       {deadDevice, true}, {deadOwner, true},
        };
        // Objects and interfaces are looked up apart. In the interface space the device and the
        // Plain are both simply unknown, hence 70 for both.
        if (space == HandleCase::Interface) {
            handles.emplace_back(deviceHandle, true);
            handles.emplace_back(otherClass, true);
        } else {
            handles.emplace_back(interfaceHandle, true);
            // In the object space the Plain is found and then turned down for its class, so the
            // table raises nothing. Functions that take any object leave it out here; the last
            // test tries it on one of them.
            if (space != HandleCase::AnyObject) handles.emplace_back(otherClass, false);
        }
        return handles;
    }

    // A member and not a local of SetUp, so that the object behind otherClass lives as long as the
    // test.
    Plain plain;
    uint64_t otherClass = 0, deviceHandle = 0, interfaceHandle = 0, released = 0, deadDevice = 0,
             deadOwner = 0;
};

// Crosses each function with each handle that is bad for its space. The checks do not stop at the
// first failure, so one run reports every pair that goes wrong.
TEST_F(QorCWrapperBadHandle, EveryFunctionFailsWith68) {
    for (const HandleCase& entry : handleCases()) {
        for (const auto& [handle, unknown] : badHandles(entry.space)) {
            // Without this, a 68 left by the previous pair would let a function pass that raises
            // nothing itself.
            clearError();
            EXPECT_TRUE(entry.failed(handle)) << entry.name << " " << handle;
            // The silent getters add no error of their own, so what the table raised stays
            // visible: getUID with handle 0 expects 70, but with the handle of the Plain it
            // expects 0. For open both handles give 68, the function's own error being the last
            // one raised.
            const int32_t expected = entry.space != HandleCase::Silent ? 68 : (unknown ? 70 : 0);
            EXPECT_EQ(lastError(), expected) << entry.name << " " << handle;
        }
    }
    // Nothing reached the device.
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);
    // The table includes takeOwnership and setCredential, so a bad handle that resolved to the
    // fixture's device would show up here as ownership or as the credential pw.
    EXPECT_FALSE(device->isUserOwnerShip());
    EXPECT_EQ(device->getCredential(), "");
}

// Calls that need a device get the valid handle, so the null pointer is what is left to fail on,
// and 67 keeps it apart from the 68 of a bad handle.
TEST_F(QorCWrapperBadHandle, NullPointersFailWith67) {
    // Local, unlike the handle table, because some lambdas reach deviceHandle through the fixture,
    // which is a new object for each test.
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"getDeviceName", [&] { return Qor_Device_getDeviceName(deviceHandle, nullptr) == 0; }},
        {"addDeviceStateChangeListener",
         [&] {
             // The last argument is the user pointer handed back to the callback; the null under
             // test is the record before it.
             return Qor_Device_addDeviceStateChangeListener(deviceHandle, nullptr, nullptr), true;
         }},
        {"removeDeviceStateChangeListener",
         [&] { return Qor_Device_removeDeviceStateChangeListener(deviceHandle, nullptr), true; }},
        {"setCredential", [&] { return Qor_Device_setCredential(deviceHandle, nullptr), true; }},
        {"getDevice_byUID", [] { return Qor_getDevice_byUID(nullptr) == QOR_NO_HANDLE; }},
        {"getDevice_byUIDandBus",
         [] { return Qor_getDevice_byUIDandBus(nullptr, 2) == QOR_NO_HANDLE; }},
        {"waitForDeviceWithUID",
         [] { return Qor_waitForDeviceWithUID(nullptr, 10, 1, 0) == QOR_NO_HANDLE; }},
        {"setResourcesPath", [] { return Qor_setResourcesPath(nullptr), true; }},
        {"setSoftware", [] { return Qor_setSoftware(7, nullptr), true; }},
        {"addCallBackEnumerate", [] { return Qor_addCallBackEnumerate(nullptr, nullptr), true; }},
        {"removeCallBackEnumerate", [] { return Qor_removeCallBackEnumerate(nullptr), true; }},
        {"addCallBackHotPlug", [] { return Qor_addCallBackHotPlug(nullptr, nullptr), true; }},
        {"removeCallBackHotPlug", [] { return Qor_removeCallBackHotPlug(nullptr), true; }},
        {"machineUid", [] { return Qor_System_getHachedMachineUID(nullptr, 41), true; }},
    };
    for (const auto& [name, failed] : cases) {
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), 67) << name;
    }
    EXPECT_EQ(device->getCredential(), "");
    // setSoftware was given 7 with a null pointer, and -1 shows that the refused call did not keep
    // the 7.
    EXPECT_EQ(Qor_getSoftware(), -1);
}

// Tells apart failures that look the same from the return value: 68 for a handle of the wrong
// kind, 19 for an interface of the right type whose object lacks the class the call forwards to,
// and 31 for production functions that are refused.
TEST_F(QorCWrapperBadHandle, ForwardsWithoutTheirClassAnswer19) {
    // A bootloader as its device hands it out; the device's DMX interface is none.
    TestClasslessInterface bootloader(Qor_InterfaceType_Bootloader);
    // The second argument names the device that owns the interface. The interface itself lives on
    // the stack, until the end of this test.
    const uint64_t bootloaderHandle = Qor_CWrapper::handleFor(&bootloader, device);
    clearError();
    // This handle is valid in the interface space but names a DMX interface, so the answer is 68
    // and not 19.
    EXPECT_EQ(Qor_BootloaderInterface_getSerial(interfaceHandle), 0u);
    EXPECT_EQ(lastError(), 68);
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"bootloaderSerial",
         [&] { return Qor_BootloaderInterface_getSerial(bootloaderHandle) == 0; }},
        {"bootloaderUid",
         [&] {
             // Eight bytes could not hold a hardware id, yet the answer expected is 19, the same
             // as for the serial, which takes no buffer.
             return Qor_BootloaderInterface_getHardwareUID(bootloaderHandle, textBuffer, 8) == 0;
         }},
    };
    for (const auto& [name, failed] : cases) {
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), 19) << name;
    }
    // Production belongs to production tools only: refused with 31 here.
    const std::vector<std::pair<const char*, std::function<bool()>>> production = {
        {"producerLogin", [] { return Qor_OrbDeviceProducer_login("u", "p") == 0; }},
        {"producerLogout", [] { return Qor_OrbDeviceProducer_logout() == 0; }},
        {"producerFor",
         [] { return Qor_OrbDeviceProducer_getProducerForDeviceTypeId(66) == QOR_NO_HANDLE; }},
    };
    for (const auto& [name, failed] : production) {
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), 31) << name;
    }
    // The version is still answered although login, logout and the lookup of a producer are
    // refused.
    EXPECT_EQ(Qor_OrbDeviceProducer_getVersionNumber(), 24);
    clearError();
    // The pair that the table leaves out for functions taking any object: a live object that is
    // not a producer gives 68.
    EXPECT_EQ(Qor_OrbDeviceProducer_destroyed(otherClass), 0);
    EXPECT_EQ(lastError(), 68);
    // The listener is checked first, each with its own word; an object of another class is
    // neither a listener nor a driver.
    ProductionListener listener;
    const uint64_t listenerHandle = Qor_CWrapper::handleFor(&listener);
    // Each row holds the producer handle, the listener handle and the word expected in the
    // description. In the first two rows both handles are bad and the listener's word must appear,
    // which proves the order of the checks; a valid listener in the last two moves the blame to
    // the producer.
    const std::vector<std::tuple<uint64_t, uint64_t, const char*>> refused = {
        {QOR_NO_HANDLE, QOR_NO_HANDLE, "RcpEventManager"},
        {otherClass, otherClass, "RcpEventManager"},
        {QOR_NO_HANDLE, listenerHandle, "orbdeviceproducer"},
        {otherClass, listenerHandle, "orbdeviceproducer"},
    };
    for (const auto& [producer, callback, word] : refused) {
        // Add and remove have the same signature, so one loop calls both through a pointer and
        // asks the same answers of them.
        for (auto call : {&Qor_OrbDeviceProducer_addCallBackOnProgress,
                          &Qor_OrbDeviceProducer_removeCallBackOnProgress}) {
            clearError();
            EXPECT_EQ(call(producer, callback), 0) << word;
            EXPECT_EQ(lastError(), 68) << word;
            // The caller owns this text and must give it back with Qor_releaseCharBuffer, so both
            // uses of it come before the release.
            char* description = Qor_getLastErrorDescription();
            EXPECT_NE(std::string(description).find(word), std::string::npos) << description;
            Qor_releaseCharBuffer(description);
        }
    }
}

}  // namespace
