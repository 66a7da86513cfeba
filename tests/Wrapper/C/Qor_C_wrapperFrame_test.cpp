/*
 * Checks how the C wrapper starts and ends its handle table, gives and releases handles, and hands
 * texts back to the caller. Tests that need a table build a CWrapperFixture first, turn an object
 * into a number with Qor_CWrapper::handleFor and pass that number to the C functions. A refusal
 * shows both in the return value and in the library's last error, which stays set until it is
 * cleared or replaced. The first two tests expect to begin with no table up, so a test that starts
 * one must also leave it ended.
 */
#include "Wrapper/C/Qor_C_wrapperFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Qor_C_wrapperTestSupport.h"
#include "Runtime/Qor_ApiObject.h"

namespace {

// Reports its own destruction through an int the test owns, which must outlive the object.
class Counted : public Qor_ApiObject {
public:
    explicit Counted(int* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { ++*_destroyed; }

private:
    int* _destroyed;
};

// The copy is made before the buffer goes back. Null reads as "<null>" and is still passed to the
// release function, which accepts it.
std::string takeText(char* text) {
    std::string copy = text ? text : "<null>";
    Qor_releaseCharBuffer(text);
    return copy;
}

TEST(QorCWrapperFrame, VersionTwoAndNoTableMeansBadHandles) {
    EXPECT_EQ(Qor_getCWrapperVersion(), 2);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    // Releasing without a table is silent, and this has to be checked before the state query
    // below, which sets 68.
    Qor_dereferenceHandle(2);
    EXPECT_EQ(Qor_getLastError(), 0);
    EXPECT_EQ(Qor_Device_getDeviceState(2), 0);
    EXPECT_EQ(Qor_getLastError(), 68);
    ASSERT_EQ(Qor_initCWrapper(), 1);
    EXPECT_EQ(Qor_getCWrapperVersion(), 2);
    Qor_finalizeCWrapper();
    EXPECT_EQ(cWrapperHandleManger.load(), nullptr);
    // Ending the table a second time, when the pointer is already null, must do no harm.
    Qor_finalizeCWrapper();
}

// A value or address made for the caller while no table is up gets no handle, and is freed
// here: the caller has nothing to free it through (the leak check sees any left).
TEST(QorCWrapperFrame, ValuesMadeWithoutATableAreFreed) {
    // The lambdas capture nothing, so each converts to the plain function pointer the field holds.
    const struct {
        const char* what;
        uint64_t (*make)();
    } cases[] = {
        {"bool", [] { return Qor_Variant_QorVariantBool(1); }},
        {"int", [] { return Qor_Variant_QorVariantInt(-7); }},
        {"string", [] { return Qor_Variant_QorVariantString("text"); }},
        {"address", [] { return Qor_HostAddress_Init_IP(0x7f000001); }},
        {"empty address", [] { return Qor_HostAddress_NewHandle(); }},
    };
    // Precondition of the whole test: with a table left up, the calls would return real handles
    // that nobody here releases.
    ASSERT_EQ(cWrapperHandleManger.load(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so that the 68 comes from this case and not from the one before.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(c.make(), QOR_NO_HANDLE);
        EXPECT_EQ(Qor_getLastError(), 68);
    }
}

TEST(QorCWrapperFrame, DereferenceDestroysOnlyTemporaries) {
    CWrapperFixture f;
    // Declared before the objects that count into it, because locals are destroyed in reverse
    // order and kept still increments it when the test ends.
    int destroyed = 0;
    auto* temporary = new Counted(&destroyed);
    Counted kept(&destroyed);
    // The second argument marks the object as a temporary, which the wrapper destroys on release.
    // The default leaves it with its owner, as it must for kept, a local that would otherwise be
    // destroyed twice.
    const uint64_t temporaryHandle = Qor_CWrapper::handleFor(temporary, true);
    const uint64_t keptHandle = Qor_CWrapper::handleFor(&kept);
    const uint64_t deviceHandle = Qor_CWrapper::handleFor(f.device);
    const uint64_t interfaceHandle = Qor_Device_getInterface(deviceHandle, 3);
    // Numbering in a fresh table begins at 2.
    EXPECT_EQ(temporaryHandle, 2u);
    f.clearError();
    // Handles that release must leave alone without an error: none at all, a kept object, a
    // device, an interface and a number never given.
    for (uint64_t handle : {QOR_NO_HANDLE, keptHandle, deviceHandle, interfaceHandle, 999ul})
        Qor_dereferenceHandle(handle);
    EXPECT_EQ(f.lastError(), 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Qor_Device_getDeviceState(deviceHandle), 0);
    Qor_dereferenceHandle(temporaryHandle);
    EXPECT_EQ(destroyed, 1);
    // The number is unknown by now, and a repeated release is as silent as one of 999.
    Qor_dereferenceHandle(temporaryHandle);
    EXPECT_EQ(f.lastError(), 0);
}

TEST(QorCWrapperFrame, SecondStartForgetsEarlierHandles) {
    CWrapperFixture f;
    const uint64_t first = Qor_CWrapper::handleFor(f.device);
    ASSERT_EQ(Qor_initCWrapper(), 1);
    // The old number has to be tried before the device is registered again: numbering restarts at
    // 2, so the next handle can be the same number as the forgotten one.
    EXPECT_EQ(Qor_Device_getDeviceState(first), 0);
    EXPECT_EQ(f.lastError(), 68);
    EXPECT_EQ(Qor_CWrapper::handleFor(f.device), 2u);
}

TEST(QorCWrapperFrame, LastErrorDescriptionPrintedAndReturned) {
    CWrapperFixture f;
    // An unknown handle is the simplest way to get an error that has a description.
    Qor_Device_open(12345);
    testing::internal::CaptureStdout();
    const std::string description = takeText(Qor_getLastErrorDescription());
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match at the start only, so this tests for a prefix.
    EXPECT_EQ(description.rfind("[MVTR] Invalid handle", 0), 0u) << description;
    EXPECT_EQ(printed, "error : " + description + "\n");
}

TEST(QorCWrapperFrame, LibraryTextsAndLookUps) {
    CWrapperFixture f;
    char* version = Qor_getVersionName();
    ASSERT_NE(version, nullptr);
    EXPECT_FALSE(std::string(version).empty());
    Qor_releaseCharBuffer(version);
    EXPECT_FALSE(takeText(Qor_getCompilationDate()).empty());
    // One byte for each part: 1, 12 and 14 give 0x010C0E, which is 68622.
    EXPECT_EQ(Qor_getVersion(), (1 << 16) | (12 << 8) | 14);
    EXPECT_EQ(Qor_getBackEndVersionNumber(), 18);
    const std::string stream = takeText(Qor_getErrorStream());
    EXPECT_EQ(stream.rfind("0x", 0), 0u) << stream;
    EXPECT_EQ(Qor_getDevice_byUID("ORB:Nothing:1"), QOR_NO_HANDLE);
    EXPECT_EQ(Qor_getDevice_byUIDandBus("ORB:Nothing:1", 2), QOR_NO_HANDLE);
    f.clearError();
    // A null UID is an error of its own, 67, while the look-ups above merely have to find nothing.
    EXPECT_EQ(Qor_getDevice_byUID(nullptr), QOR_NO_HANDLE);
    EXPECT_EQ(f.lastError(), 67);
    Qor_releaseCharBuffer(nullptr);
    DeleteCharPointer(nullptr);
    // A block from malloc is a valid argument; the call frees it.
    DeleteCharPointer(std::malloc(4));
    Qor_test();
}

TEST(QorCWrapperFrame, DeviceFunctionsReachTheDevice) {
    CWrapperFixture f;
    const uint64_t handle = Qor_CWrapper::handleFor(f.device);
    EXPECT_EQ(Qor_isValidDevice(handle), 0);  // not on any bus of the library
    EXPECT_EQ(Qor_Device_getDeviceTypeId(handle), static_cast<int32_t>(Qor_DeviceType_Parvo11A));
    // Compared in place and not released, unlike the UID and SVG texts below, which are buffers
    // the caller has to give back.
    EXPECT_STREQ(Qor_Device_getDeviceTypeName(handle), "PARVO11A");
    EXPECT_EQ(takeText(Qor_Device_getUID(handle)), "ORB:Parvo11A:41");
    EXPECT_EQ(takeText(Qor_Device_getSVG(handle)), "");
    EXPECT_EQ(Qor_Device_getOwnerBusType(handle), 2);
    EXPECT_EQ(Qor_Device_open(handle), 1);
    EXPECT_EQ(Qor_Device_isOpen(handle), 1);
    EXPECT_EQ(Qor_Device_isCommunicationOpen(handle), 1);
    Qor_Device_close(handle);
    EXPECT_EQ(Qor_Device_getDeviceState(handle), 0);
    EXPECT_EQ(Qor_Device_takeOwnership(handle), 1);
    EXPECT_EQ(Qor_Device_isUserOwnership(handle), 1);
    EXPECT_EQ(Qor_Device_releaseOwnership(handle), 1);
    EXPECT_EQ(Qor_Device_isUserOwnership(handle), 0);
    EXPECT_EQ(Qor_Device_canRestart(handle), 0);
    Qor_Device_setCredential(handle, "secret");
    EXPECT_EQ(f.device->getCredential(), "secret");

    uint32_t name[256];
    // Filled with a non-zero pattern, so that a zero in the first element proves the empty name
    // was written with its terminator.
    std::memset(name, 0xAB, sizeof name);
    EXPECT_EQ(Qor_Device_getDeviceName(handle, name), 1);
    EXPECT_EQ(name[0], 0u);

    // Interface types: out of range is silent for getInterface, 28 for the query.
    const uint64_t dmx = Qor_Device_getInterface(handle, 3);
    EXPECT_NE(dmx, QOR_NO_HANDLE);
    // Asking again gives the same number; a second handle is not made for the same interface.
    EXPECT_EQ(Qor_Device_getInterface(handle, 3), dmx);
    // One value below the range and one above it. The error is cleared at the top because the
    // first round leaves 28 behind, which would spoil the check for 0 in the second.
    for (int32_t type : {-1, 30}) {
        f.clearError();
        EXPECT_EQ(Qor_Device_getInterface(handle, type), QOR_NO_HANDLE);
        EXPECT_EQ(f.lastError(), 0);
        EXPECT_EQ(Qor_Device_isSupportedInterface(handle, type), 0);
        EXPECT_EQ(f.lastError(), 28);
        EXPECT_NE(takeText(Qor_getLastErrorDescription()).find("InterfaceType"), std::string::npos);
    }
    EXPECT_EQ(Qor_Device_isSupportedInterface(handle, 3), 1);
    // Type 8 is within the range but this device has no such interface, which gives 19 rather than
    // silence.
    EXPECT_EQ(Qor_Device_getInterface(handle, 8), QOR_NO_HANDLE);
    EXPECT_EQ(f.lastError(), 19);

    // The name table: given whatever handle, the name; an id it lacks, null and 23.
    f.clearError();
    // The name is found although the handle is bad, yet the bad handle is still reported as 68.
    EXPECT_STREQ(Qor_Device_getDeviceTypeNameForTypeId(QOR_NO_HANDLE, Qor_DeviceType_Parvo11A),
                 "PARVO11A");
    EXPECT_EQ(f.lastError(), 68);
    EXPECT_EQ(Qor_Device_getDeviceTypeNameForTypeId(handle, 100000), nullptr);
    EXPECT_EQ(f.lastError(), 23);

    // After the device is destroyed its interface handle is forgotten with it.
    Qor_Device::DeleteDeviceAndNull(f.device);
    f.clearError();
    EXPECT_EQ(Qor_Device_isSupportedInterface(handle, 3), 0);
    EXPECT_EQ(f.lastError(), 68);
    EXPECT_EQ(Qor_Device_getInterface(handle, 3), QOR_NO_HANDLE);
    EXPECT_EQ(Qor_isValidDevice(dmx), 0);
    EXPECT_EQ(f.lastError(), 68);
}

TEST(QorCWrapperFrame, MachineUidAlwaysTerminated) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 41 holds 40 characters and the zero, so index 40 is the last one written and index
    // 41 keeps its 'x'.
    Qor_System_getHachedMachineUID(buffer, 41);
    EXPECT_EQ(std::strlen(buffer), 40u);
    EXPECT_EQ(buffer[41], 'x');
    char small[40];
    std::memset(small, 'x', sizeof small);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    // One byte too few for text and zero: the call fails with 23 and writes nothing, rather than
    // cutting the text.
    Qor_System_getHachedMachineUID(small, sizeof small);
    EXPECT_EQ(Qor_getLastError(), 23);
    EXPECT_EQ(small[0], 'x');
}

}  // namespace

namespace {

// Returns whatever name the test has set last, so one handle serves for several names.
class NamedDevice : public TestDevice {
public:
    NamedDevice() : TestDevice("ORB:Parvo11A:44") {}
    Qor_WString getDeviceName() override { return name; }
    Qor_WString name;
};

TEST(QorCWrapperDeviceName, Utf32WithItsZeroCutAt255AndBytesAsLatin1) {
    CWrapperFixture f;
    NamedDevice device;
    const uint64_t handle = Qor_CWrapper::handleFor(&device);
    // The single byte 0xE9 must come out as the one code point 0xE9, which puts the terminator at
    // index 4.
    device.name.fromString("Caf\xE9");
    uint32_t name[256];
    ASSERT_EQ(Qor_Device_getDeviceName(handle, name), 1);
    EXPECT_EQ(name[0], uint32_t('C'));
    EXPECT_EQ(name[3], 0xE9u);
    EXPECT_EQ(name[4], 0u);
    // Of the 300 characters, 255 fit at indices 0 to 254, and the last of the 256 elements is kept
    // for the zero.
    device.name.fromString(std::string(300, 'x'));
    ASSERT_EQ(Qor_Device_getDeviceName(handle, name), 1);
    EXPECT_EQ(name[254], uint32_t('x'));
    EXPECT_EQ(name[255], 0u);
}

}  // namespace
