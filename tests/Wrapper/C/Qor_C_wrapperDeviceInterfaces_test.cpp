/*
 * Drives the exported C functions for the firmware, clock, remote-control, file and Art-Net
 * interfaces through numeric handles, and checks results, forwarded arguments and the last error.
 * Recording fakes stand behind the handles that the fixture registers, so a test calls the C
 * function and then looks at what the fake received. A table of lambdas pairs C calls with their
 * failure values, and two tests run it with handles that must be refused. The file functions work
 * on a FAT image, and the last test goes through an Orb test device. The last error outlives a
 * call, so it is cleared before a call whose code matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_BusConfiguration.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Qor_C_wrapperTestSupport.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestRemoteControl.h"
#include "support/TestRtcInterface.h"

namespace {

// Firmware interface with fixed answers. Update requests are recorded and not carried out, so a
// test can tell both what was forwarded and that a refused call never got this far.
class Firmware : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return 0x0312; }
    uint64_t getDeviceFirmwareDate() const override { return 1700000000; }
    // The flag and the result are separate answers. With checkSucceeds false the flag still says
    // true, so a caller that looks at the flag alone would report a compatible device; the
    // exported function has to combine both.
    bool checkDeviceFirmwareCompatible(bool& compatible) override {
        compatible = true;  // set even when the check fails
        return checkSucceeds;
    }
    // The channel is added to a base, so the result shows which channel arrived: channel 3 gives
    // 0x0103.
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        return 0x0100 + static_cast<uint32_t>(channel);
    }
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) override {
        updates.emplace_back(channel, force);
        return true;
    }
    bool updatePeripheral(uint32_t index, bool force) override {
        peripheralUpdates.emplace_back(index, force);
        return true;
    }
    bool canUpdateFirmware() override { return true; }
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    // Ignores the index, since the count above is 1. canUpdateFirmware is fixed at true, which
    // leaves this flag as the one thing that can turn the exported answer to 0.
    bool canUpdatePeripheral(uint32_t) override { return peripheralCanUpdate; }

    bool checkSucceeds = true;
    bool peripheralCanUpdate = true;
    // Channel and force flag as they arrived, in call order.
    std::vector<std::pair<int, bool>> updates;
    std::vector<std::pair<uint32_t, bool>> peripheralUpdates;
};

// Clock that keeps the sunrise and sunset parameters in memory. Reading or setting the time itself
// fails, as the tests here use only the parameters.
class Rtc : public TestRtcInterface {
public:
    bool getRtc(RtcData&) override { return false; }
    bool setRtc(const RtcData&) override { return false; }
    int getAdvancedRtcSupport() const override { return 1; }
    bool getSunriseSunsetParam(int& zone, double& lat, double& lon) override {
        zone = timeZone, lat = latitude, lon = longitude;
        return true;
    }
    bool setSunriseSunsetParam(int zone, double lat, double lon) override {
        timeZone = zone, latitude = lat, longitude = lon;
        return true;
    }

    // Starting values that a test reads back before it sets others. All three differ, so swapped
    // out-pointers would show.
    int timeZone = 330;
    double latitude = 28.6139, longitude = 77.2090;
};

// Remote control that writes down what reaches it: events, file paths, buffers and protocols. A
// refused call must leave these lists as they were.
class Remote : public TestRemoteControl {
public:
    std::vector<std::string> getSupportedProperties() override { return properties; }
    // Flattens an event to one string, so a whole call compares at once: control Button1, event 3
    // and value 200 become "Button1:3:200".
    bool sendEvent(const std::string& control, const Qor_IoEventType& event,
                   unsigned short value) override {
        events.push_back(control + ":" + std::to_string(event) + ":" + std::to_string(value));
        return true;
    }
    // Copies the buffer as it arrives and puts nothing into it. The test can therefore see the
    // bytes that the C function placed there before the call.
    bool readRemoteFile(const std::string& path, std::vector<uint8_t>& content) override {
        readPaths.push_back(path);
        readBuffers.push_back(content);
        return true;
    }
    // The exported start function takes no protocol, so this record is the way to see which one it
    // passes on.
    bool startRemoteControlling(RemoteControlProtocol protocol) override {
        protocols.push_back(protocol);
        return true;
    }
    // Opens the inherited listener list to the tests, which use it to see that a removal left
    // nothing behind.
    unsigned listenerCount() const { return _listeners.getListenerCount(); }

    std::vector<std::string> properties;
    std::vector<std::string> events, readPaths;
    std::vector<std::vector<uint8_t>> readBuffers;
    std::vector<int32_t> protocols;
};

// Has an Art-Net interface type but derives directly from Qor_Interface. The type alone must not
// be enough for the Art-Net functions: they answer 68 for such a node and do not treat it as one
// of the library's Art-Net classes.
class ArtNetNode : public Qor_Interface {
public:
    explicit ArtNetNode(Qor_InterfaceType type) : Qor_Interface(type) {}
    std::string getInterfaceName() const override { return "Art-Net"; }
};

// Listener objects as the library would have them: registered objects of the right kind.
struct FirmwareProgress : Qor_ApiObject, Qor_FirmwareManagementInterface::CallBackOnProgress {
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t, uint32_t,
                                    const Qor_WString&) override {
        ++calls;
    }
    int calls = 0;
};
// Writes and reads are counted apart, so progress of the wrong kind cannot satisfy a check.
struct FileProgress : Qor_ApiObject, Qor_FileManagerInterface::CallBackOnProgress {
    void onFileWritingProgress(const Qor_Device*, uint32_t, uint32_t, const Qor_WString&) override {
        ++writes;
    }
    void onFileReadingProgress(const Qor_Device*, uint32_t, uint32_t, const Qor_WString&) override {
        ++reads;
    }
    int writes = 0, reads = 0;
};
// Both property overloads raise the same counter, because the tests ask only whether the listener
// was reached. A closed connection is not counted.
struct RemoteState : Qor_ApiObject, Qor_RemoteControlInterface::StateListener {
    void onPropertyChange(const std::string&, unsigned int) override { ++calls; }
    void onPropertyChange(const std::string&, const Qor_WString&) override { ++calls; }
    void onConnectionClosed(Qor_ErrorCode) override {}
    int calls = 0;
};
// A registered object that is neither an interface nor a listener. Its handle is live, so a
// refusal has to come from the check of its kind and not from a failed lookup.
class Plain : public Qor_ApiObject {};

// Copies a returned text and gives the buffer back to the library, so a test can compare it in one
// expression. Null becomes "<null>", which keeps it apart from an empty text. The pointer must not
// be used again after this, as its buffer has been released.
std::string take(char* text) {
    std::string copy = text ? text : "<null>";
    Qor_releaseCharBuffer(text);
    return copy;
}

// Registers one fake for each handle the tests need. The fakes are members, so they stay alive for
// the whole test body while the C functions reach them through their handles.
class QorCWrapperDeviceInterfaces : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        deviceHandle = Qor_CWrapper::handleFor(device);
        // The second argument names the device that owns the interface. Such a handle stops
        // resolving once its device is deleted, even if the interface object still exists.
        firmwareHandle = Qor_CWrapper::handleFor(&firmware, device);
        rtcHandle = Qor_CWrapper::handleFor(&rtc, device);
        remoteHandle = Qor_CWrapper::handleFor(&remote, device);
        artNetHandle = Qor_CWrapper::handleFor(&artNet, device);
        virtualHandle = Qor_CWrapper::handleFor(&virtualNode, device);
        // The configuration, the plain object and the listeners belong to no device, so they are
        // registered without an owner.
        configurationHandle = Qor_CWrapper::handleFor(&configuration);
        plainHandle = Qor_CWrapper::handleFor(&plain);
        // Listeners cross the C boundary as handles too, which is why these objects need
        // registering like the interfaces.
        firmwareListener = Qor_CWrapper::handleFor(&firmwareProgress);
        fileListener = Qor_CWrapper::handleFor(&fileProgress);
        stateListener = Qor_CWrapper::handleFor(&remoteState);
    }

    Firmware firmware;
    Rtc rtc;
    Remote remote;
    // Two nodes of one class, told apart by their interface type alone: one stands in for the
    // Art-Net functions, the other for the virtual-node functions.
    ArtNetNode artNet{Qor_InterfaceType_ArtNet};
    ArtNetNode virtualNode{Qor_InterfaceType_VirtualArtNet};
    Qor_BusConfiguration configuration;
    Plain plain;
    FirmwareProgress firmwareProgress;
    FileProgress fileProgress;
    RemoteState remoteState;
    uint64_t deviceHandle = 0, firmwareHandle = 0, rtcHandle = 0, remoteHandle = 0,
             artNetHandle = 0, virtualHandle = 0, configurationHandle = 0, plainHandle = 0,
             firmwareListener = 0, fileListener = 0, stateListener = 0;
};

// Each function with a handle that does not name its interface: its failure value.
struct Case {
    const char* name;
    // Calls one exported function with the given handle and answers true if it gave its failure
    // value. A function without a result uses the comma operator to answer true, so for those
    // entries the error code is the real check.
    std::function<bool(uint64_t)> failed;
    // The kind of handle that the function accepts. The order must match the byKind array of the
    // refusal test, which is indexed by these values, and Configuration must stay last because it
    // ends the loop there.
    enum Space { Firmware, Rtc, Remote, Files, ArtNet, Virtual, Configuration } space;
};

char* const kNoText = nullptr;
// The 777 is a mark: a refused add must leave _cbind as it is. The record is shared by the table
// entries and the tests, so a single write would show up in the checks that follow.
Qor_C_ConfigurationChangedListener configurationRecord{777, nullptr};
// Filled with nines so that a write by a refused call is visible. The setAddress entry passes the
// first four and the last four elements as its two arrays.
uint8_t universes[8] = {9, 9, 9, 9, 9, 9, 9, 9};

// The table is built on the first call and then shared by the tests. The handle is the one thing
// that varies; the other arguments are fixed in the lambda. Failure values differ by function:
// null for texts, 0 for most numbers, and QOR_NO_HANDLE where a new handle would be returned. An
// entry for a further function must carry the right space, or the refusal test would hand it a
// fitting handle and expect 68.
const std::vector<Case>& cases() {
    // clang-format off
    static const std::vector<Case> all = {
        {"rtcName", [](uint64_t h) { return Qor_RtcInterface_getInterfaceName(h) == kNoText; }, Case::Rtc},
        {"rtcParam", [](uint64_t h) {
             // Seeds the out-values with 5, 6 and 7. The entry counts as failed only if the result
             // is 0 and all three are still there, so a partial write is caught as well.
             int32_t zone = 5; double lat = 6, lon = 7;
             return Qor_RtcInterface_getSunriseSunsetParam(h, &zone, &lat, &lon) == 0 && zone == 5 && lat == 6 && lon == 7; }, Case::Rtc},
        {"fwName", [](uint64_t h) { return Qor_FirmwareManagementInterface_getInterfaceName(h) == kNoText; }, Case::Firmware},
        {"fwVersion", [](uint64_t h) { return Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(h) == 0; }, Case::Firmware},
        {"fwDate", [](uint64_t h) { return Qor_FirmwareManagementInterface_getDeviceFirmwareDate(h) == 0; }, Case::Firmware},
        {"fwLibVersion", [](uint64_t h) { return Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(h, 9) == 0; }, Case::Firmware},
        {"fwLibDate", [](uint64_t h) { return Qor_FirmwareManagementInterface_getLibraryFirmwareDate(h) == 0; }, Case::Firmware},
        {"fwCanUpdate", [](uint64_t h) { return Qor_FirmwareManagementInterface_canUpdateFirmware(h) == 0; }, Case::Firmware},
        {"fwUpdate", [](uint64_t h) { return Qor_FirmwareManagementInterface_updateFirmware(h) == 0; }, Case::Firmware},
        {"fwPeripherals", [](uint64_t h) { return Qor_FirmwareManagementInterface_getPeripheralFirmwareCount(h) == 0; }, Case::Firmware},
        {"fwPeripheral", [](uint64_t h) { return Qor_FirmwareManagementInterface_updatePeripheral(h, 0) == 0; }, Case::Firmware},
        {"fwCompatible", [](uint64_t h) { return Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(h) == 0; }, Case::Firmware},
        {"fwBoot", [](uint64_t h) { return Qor_FirmwareManagementInterface_enterBootloaderMode(h, 1) == 0; }, Case::Firmware},
        {"fwBootDevice", [](uint64_t h) { return Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice(h, 1) == 0; }, Case::Firmware},
        {"fwChannelName", [](uint64_t h) { return Qor_FirmwareManagementInterface_getUserFirmwareChannelName(h, 0) == kNoText; }, Case::Firmware},
        {"fwAdd", [](uint64_t h) { return Qor_FirmwareManagementInterface_addCallBackOnProgress(h, 2), true; }, Case::Firmware},
        {"fwRemove", [](uint64_t h) { return Qor_FirmwareManagementInterface_removeCallBackOnProgress(h, 2), true; }, Case::Firmware},
        {"rcName", [](uint64_t h) { return Qor_RemoteControlInterface_getInterfaceName(h) == kNoText; }, Case::Remote},
        {"rcProperties", [](uint64_t h) { return Qor_RemoteControlInterface_getSupportedProperties(h) == kNoText; }, Case::Remote},
        {"rcEvents", [](uint64_t h) { return Qor_RemoteControlInterface_getSupportedEvent(h) == kNoText; }, Case::Remote},
        {"rcSend", [](uint64_t h) { return Qor_RemoteControlInterface_sendEvent(h, "b", 1, 1) == 0; }, Case::Remote},
        {"rcStart", [](uint64_t h) { return Qor_RemoteControlInterface_startRemoteControlling(h) == 0; }, Case::Remote},
        {"rcStop", [](uint64_t h) { return Qor_RemoteControlInterface_stopRemoteControlling(h), true; }, Case::Remote},
        {"rcStarted", [](uint64_t h) { return Qor_RemoteControlInterface_isRemoteControlStarted(h) == 0; }, Case::Remote},
        {"rcAdd", [](uint64_t h) { return Qor_RemoteControlInterface_addListener(h, 2), true; }, Case::Remote},
        {"rcRemove", [](uint64_t h) { return Qor_RemoteControlInterface_removeListener(h, 2), true; }, Case::Remote},
        {"rcRead", [](uint64_t h) { return Qor_RemoteControlInterface_readRemoteFile(h, "a", 1) == 0; }, Case::Remote},
        {"rcEmitAll", [](uint64_t h) { return Qor_RemoteControlInterface_emitAllStatusValues(h), true; }, Case::Remote},
        {"rcScene", [](uint64_t h) { return Qor_RemoteControlInterface_triggerScene(h, 1, 0, 0, 0, 0), true; }, Case::Remote},
        {"fmName", [](uint64_t h) { return Qor_FileManagerInterface_getInterfaceName(h) == kNoText; }, Case::Files},
        {"fmWrite", [](uint64_t h) { return Qor_FileManagerInterface_writeFile(h, "a", 1) == 0; }, Case::Files},
        {"fmRead", [](uint64_t h) { return Qor_FileManagerInterface_readFile(h, "a", 1) == 0; }, Case::Files},
        {"fmFormat", [](uint64_t h) { return Qor_FileManagerInterface_formatMemory(h) == 0; }, Case::Files},
        {"fmSize", [](uint64_t h) { return Qor_FileManagerInterface_getMemorySize(h) == 0; }, Case::Files},
        {"fmAdd", [](uint64_t h) { return Qor_FileManagerInterface_addFileCallBackProgress(h, 2), true; }, Case::Files},
        {"fmRemove", [](uint64_t h) { return Qor_FileManagerInterface_removeFileCallBackProgress(h, 2), true; }, Case::Files},
        {"anSetInput", [](uint64_t h) { return Qor_ArtNetInterface_setInput(h, universes) == 0; }, Case::ArtNet},
        {"anOem", [](uint64_t h) { return Qor_ArtNetInterface_getOem(h) == 0; }, Case::ArtNet},
        {"anOemName", [](uint64_t h) { return Qor_ArtNetInterface_getOemName(h) == kNoText; }, Case::ArtNet},
        {"anEsta", [](uint64_t h) { return Qor_ArtNetInterface_getEstaName(h) == kNoText; }, Case::ArtNet},
        {"anShort", [](uint64_t h) { return Qor_ArtNetInterface_getShortName(h) == kNoText; }, Case::ArtNet},
        {"anSetShort", [](uint64_t h) { return Qor_ArtNetInterface_setShortName(h, "s") == 0; }, Case::ArtNet},
        {"anLong", [](uint64_t h) { return Qor_ArtNetInterface_getLongName(h) == kNoText; }, Case::ArtNet},
        {"anSetLong", [](uint64_t h) { return Qor_ArtNetInterface_setLongName(h, "l") == 0; }, Case::ArtNet},
        {"anReport", [](uint64_t h) { return Qor_ArtNetInterface_getNodeReport(h) == kNoText; }, Case::ArtNet},
        {"anSetAddress", [](uint64_t h) { return Qor_ArtNetInterface_setAddress(h, 1, 2, universes, universes + 4) == 0 && universes[0] == 9; }, Case::ArtNet},
        {"anNodeConfig", [](uint64_t h) { return Qor_ArtNetInterface_setAddressNodeConfig(h, 1) == 0; }, Case::ArtNet},
        {"anSetBroadcast", [](uint64_t h) { return Qor_ArtNetInterface_setBroadcastSending(h, 1), true; }, Case::ArtNet},
        {"anBroadcast", [](uint64_t h) { return Qor_ArtNetInterface_getBroadcastSending(h) == 0; }, Case::ArtNet},
        {"anPorts", [](uint64_t h) { return Qor_ArtNetInterface_getPortCount(h) == 0; }, Case::ArtNet},
        {"anNet", [](uint64_t h) { return Qor_ArtNetInterface_getNetSwitch(h) == 0; }, Case::ArtNet},
        {"anSub", [](uint64_t h) { return Qor_ArtNetInterface_getSubSwitch(h) == 0; }, Case::ArtNet},
        {"anIn", [](uint64_t h) { return Qor_ArtNetInterface_getPortInAddress(h, 0) == 0; }, Case::ArtNet},
        {"anOut", [](uint64_t h) { return Qor_ArtNetInterface_getPortOutAddress(h, 0) == 0; }, Case::ArtNet},
        {"anCommon", [](uint64_t h) { return Qor_ArtNetInterface_getCommonPortAddress(h) == 0; }, Case::ArtNet},
        {"anFullIn", [](uint64_t h) { return Qor_ArtNetInterface_getCompletPortInAddress(h, 0) == 0; }, Case::ArtNet},
        {"anFullOut", [](uint64_t h) { return Qor_ArtNetInterface_getCompletPortOutAddress(h, 0) == 0; }, Case::ArtNet},
        {"anPortType", [](uint64_t h) { return Qor_ArtNetInterface_getPortType(h, 0) == 0; }, Case::ArtNet},
        {"anCanOut", [](uint64_t h) { return Qor_ArtNetInterface_canOuputDataFromArtNet(h, 0) == 0; }, Case::ArtNet},
        {"anCanIn", [](uint64_t h) { return Qor_ArtNetInterface_canInputDataOntoArtNet(h, 0) == 0; }, Case::ArtNet},
        {"anProtocol", [](uint64_t h) { return Qor_ArtNetInterface_getArtNetProtocol(h) == 0; }, Case::ArtNet},
        {"anStyle", [](uint64_t h) { return Qor_ArtNetInterface_getStyleCode(h) == 0; }, Case::ArtNet},
        {"anStyleName", [](uint64_t h) { return Qor_ArtNetInterface_getStyleName(h) == kNoText; }, Case::ArtNet},
        {"anAddListener", [](uint64_t h) { Qor_ArtNetInterface_addConfigurationChangedListener(h, &configurationRecord, nullptr); return configurationRecord._cbind == 777; }, Case::ArtNet},
        {"anRemoveListener", [](uint64_t h) { return Qor_ArtNetInterface_removeConfigurationChangedListener(h, &configurationRecord), true; }, Case::ArtNet},
        {"anCrappy", [](uint64_t h) { return Qor_ArtNetInterface_isCrappyArtNetDevice(h) == 0; }, Case::ArtNet},
        {"anUdp", [](uint64_t h) { return Qor_ArtNetInterface_getUdpPort(h) == 0; }, Case::ArtNet},
        {"anSetPoll", [](uint64_t h) { return Qor_ArtNetInterface_setPerformPeriodicPool(h, 1), true; }, Case::ArtNet},
        {"anPoll", [](uint64_t h) { return Qor_ArtNetInterface_getPerformPeriodicPool(h) == 0; }, Case::ArtNet},
        {"bcSetDelay", [](uint64_t h) { return Qor_ArtNetBusConfiguration_setEnumerationDelayTime(h, 5), true; }, Case::Configuration},
        {"bcDelay", [](uint64_t h) { return Qor_ArtNetBusConfiguration_getEnumerationDelayTime(h) == 0; }, Case::Configuration},
        {"bcCount", [](uint64_t h) { return Qor_ArtNetBusConfiguration_getVirtualDeviceCount(h) == 0; }, Case::Configuration},
        {"bcDevice", [](uint64_t h) { return Qor_ArtNetBusConfiguration_getVirtualDevice(h, 0) == 0; }, Case::Configuration},
        {"bcRemoveById", [](uint64_t h) { return Qor_ArtNetBusConfiguration_removeVirtualDeviceById(h, 0), true; }, Case::Configuration},
        {"bcRemoveAll", [](uint64_t h) { return Qor_ArtNetBusConfiguration_removeAllVirtualDevice(h), true; }, Case::Configuration},
        {"bcAdd", [](uint64_t h) { return Qor_ArtNetBusConfiguration_addVirtualDevice(h, 1, 1) == QOR_NO_HANDLE; }, Case::Configuration},
        {"bcBroadcast", [](uint64_t h) { return Qor_ArtNetBusConfiguration_addVirtualBroadcastNode(h, 1) == QOR_NO_HANDLE; }, Case::Configuration},
        {"bcBroadcastAll", [](uint64_t h) { return Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter(h), true; }, Case::Configuration},
        {"bcController", [](uint64_t h) { return Qor_ArtNetBusConfiguration_addController(h, 1, "s", "l", 0, 0, 1) == QOR_NO_HANDLE; }, Case::Configuration},
        {"bcControllerAll", [](uint64_t h) { return Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter(h, "s", "l"), true; }, Case::Configuration},
        {"bcRemove", [](uint64_t h) { return Qor_ArtNetBusConfiguration_removeVirtualDevice(h, 1), true; }, Case::Configuration},
        {"vnSetReply", [](uint64_t h) { return Qor_VirtualArtNetInterface_setReplyToPool(h, 1), true; }, Case::Virtual},
        {"vnReply", [](uint64_t h) { return Qor_VirtualArtNetInterface_isReplyingToPool(h) == 0; }, Case::Virtual},
        {"vnOem", [](uint64_t h) { return Qor_VirtualArtNetInterface_setOemCode(h, 1), true; }, Case::Virtual},
        {"vnEsta", [](uint64_t h) { return Qor_VirtualArtNetInterface_setEstaName(h, "ABCDE"), true; }, Case::Virtual},
        {"vnStyle", [](uint64_t h) { return Qor_VirtualArtNetInterface_setStyle(h, 1), true; }, Case::Virtual},
        {"vnProtocol", [](uint64_t h) { return Qor_VirtualArtNetInterface_setArtNetProtocol(h, 14), true; }, Case::Virtual},
        {"vnAddPort", [](uint64_t h) { return Qor_VirtualArtNetInterface_addNewPort(h, 0, 1, 0x123, 1, 0x124) == 0; }, Case::Virtual},
        {"vnRemovePort", [](uint64_t h) { return Qor_VirtualArtNetInterface_removePort(h, 0), true; }, Case::Virtual},
        {"vnSetPort", [](uint64_t h) { return Qor_VirtualArtNetInterface_setPortAddress(h, 0, 0, 1, 1, 1, 1), true; }, Case::Virtual},
    };
    // clang-format on
    return all;
}

}  // namespace

// Runs the whole table with handles that do not name the needed interface and expects the failure
// value together with 68.
TEST_F(QorCWrapperDeviceInterfaces, EveryFunctionRefusesHandlesOfAnotherKindWith68) {
    // Indexed by Case::Space. The 0 stands at Files, for which this fixture has no object; the
    // loop below leaves it out, so the file functions are tried with the other six kinds.
    const uint64_t byKind[] = {firmwareHandle, rtcHandle,     remoteHandle,       0,
                               artNetHandle,   virtualHandle, configurationHandle};
    // Here the owner dies and the interface lives on: orphan stays on the stack while its device
    // is deleted. The handle must then fail because of the owner alone.
    Qor_Device* doomed = new TestDevice("ORB:Parvo11A:43");
    Firmware orphan;
    const uint64_t deadOwner = Qor_CWrapper::handleFor(&orphan, doomed);
    Qor_Device::DeleteDeviceAndNull(doomed);
    // A handle that was valid and has been given back. It must be refused just like a number that
    // names nothing.
    const uint64_t released = Qor_CWrapper::handleFor(new Plain, true);
    Qor_dereferenceHandle(released);
    for (const Case& entry : cases()) {
        // Mixes numbers that name nothing, handles whose object or owner is gone, and live handles
        // of a plain object and a device. One code for all of them means that a caller cannot tell
        // these cases apart by the error.
        std::vector<uint64_t> bad = {QOR_NO_HANDLE, 0,         1,           1000000,
                                     released,      deadOwner, plainHandle, deviceHandle};
        // Every other kind's handle: a firmware handle given to a remote-control function...
        for (int kind = 0; kind <= Case::Configuration; ++kind)
            if (kind != entry.space && byKind[kind] != 0) bad.push_back(byKind[kind]);
        for (uint64_t handle : bad) {
            // Cleared for each handle, since a 68 left by the previous one would make this check
            // pass by itself.
            clearError();
            EXPECT_TRUE(entry.failed(handle)) << entry.name << " " << handle;
            EXPECT_EQ(lastError(), 68) << entry.name << " " << handle;
        }
    }
    // The return values cannot show whether a call was forwarded before it failed. Empty records
    // do: the handle was refused before the fakes were asked.
    EXPECT_TRUE(firmware.updates.empty());
    EXPECT_TRUE(remote.events.empty() && remote.calls.empty() && remote.protocols.empty());
    EXPECT_EQ(configurationRecord._cbind, 777u);
}

// Collects the functions that part from the usual failure pattern: one leaves the last error
// alone, one returns its text in spite of a bad handle, and two name the interface in their
// message.
TEST_F(QorCWrapperDeviceInterfaces, TheExceptionsToTheFrame) {
    // The interface type reports an unknown handle through its result alone.
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string());
    // A live handle of the wrong kind and the no-handle value both give -1. Zero is not used as
    // the failure value here.
    EXPECT_EQ(Qor_RemoteControlInterface_getInterfaceType(firmwareHandle), -1);
    EXPECT_EQ(Qor_RemoteControlInterface_getInterfaceType(QOR_NO_HANDLE), -1);
    // Found from outside: a handle never issued left the table's 70.
    EXPECT_EQ(Qor_RemoteControlInterface_getInterfaceType(987654321), -1);
    // The timeout planted at the start is still there after three failed lookups. They neither set
    // an error nor cleared the old one, so a caller has to test for -1.
    EXPECT_EQ(lastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(Qor_RemoteControlInterface_getInterfaceType(remoteHandle), 14);

    // The text needs no interface: it comes back all the same, with 68.
    const std::vector<std::pair<int32_t, const char*>> versions = {
        {0x0312, "3.12"}, {0x0105, "1.05"}, {0, "0.00"}, {0x0A00, "a.00"}, {0x1234, "12.34"}};
    // The digits are printed as they stand in hexadecimal, the low byte with two digits and the
    // high byte without a leading zero. So 0x0105 gives 1.05, 0x1234 gives 12.34, and 0x0A00 gives
    // a.00, because a digit above nine is not rejected.
    for (const auto& [version, text] : versions) {
        clearError();
        EXPECT_EQ(take(Qor_FirmwareManagementInterface_BCDVersionToString(firmwareHandle, version)),
                  text);
        EXPECT_EQ(lastError(), 0);
        EXPECT_EQ(take(Qor_FirmwareManagementInterface_BCDVersionToString(QOR_NO_HANDLE, version)),
                  text);
        // Text and error arrive together here, so a 68 does not mean that there is no buffer to
        // release.
        EXPECT_EQ(lastError(), 68);
    }

    // Two firmware functions name the handle in their message; the channel is checked after it.
    for (auto call :
         {+[](uint64_t h) { Qor_FirmwareManagementInterface_updateFirmware(h); },
          +[](uint64_t h) { Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(h, 9); }}) {
        // The handle is live but names a remote control. The second call also passes channel 9,
        // which would answer 67 if the channel were looked at first. The unary plus turns both
        // lambdas into plain function pointers, so that the list has a single element type.
        call(remoteHandle);
        EXPECT_EQ(lastError(), 68);
        EXPECT_NE(
            take(Qor_getLastErrorDescription()).find("FirmwareInterface is not a valid handle"),
            std::string::npos);
    }
}

// With a proper handle the results must be the fake's own, and the fake's records must show the
// arguments that the C functions chose or passed on.
TEST_F(QorCWrapperDeviceInterfaces, FirmwareForwards) {
    EXPECT_EQ(take(Qor_FirmwareManagementInterface_getInterfaceName(firmwareHandle)),
              "Firmware Updater");
    EXPECT_EQ(Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(firmwareHandle), 0x0312u);
    EXPECT_EQ(Qor_FirmwareManagementInterface_getDeviceFirmwareDate(firmwareHandle), 1700000000);
    // Channel 3 is the highest one accepted. The result 0x0103 shows that the number went through
    // unchanged.
    EXPECT_EQ(Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(firmwareHandle, 3), 0x0103);
    // Just past the top, below zero and far outside. The fake would have answered 0x0104 for
    // channel 4, so a result of 0 also shows that the call was not forwarded.
    for (int32_t channel : {4, -1, 1000}) {
        clearError();
        EXPECT_EQ(
            Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(firmwareHandle, channel), 0);
        EXPECT_EQ(lastError(), 67);
        EXPECT_NE(take(Qor_getLastErrorDescription()).find("aVersion is not a valid argument"),
                  std::string::npos);
    }
    EXPECT_EQ(Qor_FirmwareManagementInterface_getPeripheralFirmwareCount(firmwareHandle), 1u);

    // The peripheral that needs an update is asked whether it can have one.
    EXPECT_EQ(Qor_FirmwareManagementInterface_canUpdateFirmware(firmwareHandle), 1);
    // The fake still says that the firmware as a whole can be updated, so the 0 below can only
    // come from the peripheral's own answer.
    firmware.peripheralCanUpdate = false;
    EXPECT_EQ(Qor_FirmwareManagementInterface_canUpdateFirmware(firmwareHandle), 0);

    EXPECT_EQ(Qor_FirmwareManagementInterface_updateFirmware(firmwareHandle), 1);
    // The exported function has no channel or force argument. The record shows what it fills in:
    // channel 0, not forced.
    EXPECT_EQ(firmware.updates, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(Qor_FirmwareManagementInterface_updatePeripheral(firmwareHandle, 0), 1);
    clearError();
    // A negative index is refused with 23 before the conversion to unsigned, where -1 would become
    // 4294967295. The record below still holds only the earlier call for index 0.
    EXPECT_EQ(Qor_FirmwareManagementInterface_updatePeripheral(firmwareHandle, -1), 0);
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(firmware.peripheralUpdates, (std::vector<std::pair<uint32_t, bool>>{{0, false}}));

    // Compatible only when the check itself succeeded.
    EXPECT_EQ(Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(firmwareHandle), 1);
    firmware.checkSucceeds = false;
    EXPECT_EQ(Qor_FirmwareManagementInterface_isDeviceFirmwareCompatible(firmwareHandle), 0);

    // What the interface does not offer yet answers 19.
    const std::vector<std::pair<const char*, std::function<bool()>>> missing = {
        {"libraryDate",
         [&] {
             return Qor_FirmwareManagementInterface_getLibraryFirmwareDate(firmwareHandle) == 0;
         }},
        {"bootDevice",
         [&] {
             return Qor_FirmwareManagementInterface_enterBootloaderModeAndGetDevice(
                        firmwareHandle, 1) == QOR_NO_HANDLE;
         }},
        {"boot",
         [&] {
             return Qor_FirmwareManagementInterface_enterBootloaderMode(firmwareHandle, 0) == 0;
         }},
    };
    // These calls use a valid handle, so 19 tells the caller that the handle was accepted but the
    // function is not offered. That keeps the case apart from a 68.
    for (const auto& [name, failed] : missing) {
        clearError();
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(lastError(), 19) << name;
    }

    // Channel names come from the registry; a channel past OLD KEYS is refused.
    EXPECT_EQ(take(Qor_FirmwareManagementInterface_getUserFirmwareChannelName(firmwareHandle, 3)),
              "OLD KEYS");
    clearError();
    // The upper bound is the same as for the library version above: 3 is accepted, 4 gives 67, and
    // no text is returned.
    EXPECT_EQ(Qor_FirmwareManagementInterface_getUserFirmwareChannelName(firmwareHandle, 4),
              kNoText);
    EXPECT_EQ(lastError(), 67);
}

// Takes three interfaces through the same sequence of adding, emitting and removing. The counters
// are never reset, so each expected count depends on the emissions before it; an extra emit in the
// loop would shift the later numbers.
TEST_F(QorCWrapperDeviceInterfaces, ListenersMustBeLibraryObjectsOfTheirKind) {
    // One interface with its listener. The exported add and remove are held by address and get the
    // two handles, while emit raises the event directly in C++ and count reads how often the
    // listener was reached.
    struct Row {
        const char* name;
        void (*add)(uint64_t, uint64_t);
        void (*remove)(uint64_t, uint64_t);
        uint64_t interface, listener;
        std::function<void()> emit;
        std::function<int()> count;
    };
    // This test only adds, removes and emits on the manager, so no real volume is needed behind
    // it.
    Qor_OrbFatFsFileManagerInterface files(nullptr, new Qor_FileDisk("/dev/null", 512),
                                           Qor_FileManagerInterface::FatFsNet, false);
    const uint64_t filesHandle = Qor_CWrapper::handleFor(&files, device);
    const std::vector<Row> rows = {
        {"firmware", Qor_FirmwareManagementInterface_addCallBackOnProgress,
         Qor_FirmwareManagementInterface_removeCallBackOnProgress, firmwareHandle, firmwareListener,
         [&] { firmware.emitFirmwareUpdatingProgress(device, 1, 2, Qor_WString()); },
         [&] { return firmwareProgress.calls; }},
        {"files", Qor_FileManagerInterface_addFileCallBackProgress,
         Qor_FileManagerInterface_removeFileCallBackProgress, filesHandle, fileListener,
         [&] { files.emitFileWritingProgress(device, 1, 2, Qor_WString()); },
         [&] { return fileProgress.writes; }},
        {"remote", Qor_RemoteControlInterface_addListener,
         Qor_RemoteControlInterface_removeListener, remoteHandle, stateListener,
         [&] { remote.emitOnPropertyChange("p", 1u); }, [&] { return remoteState.calls; }},
    };
    for (const Row& row : rows) {
        // Unknown and wrong-kind listeners: 68, nothing added.
        for (uint64_t bad : {QOR_NO_HANDLE, plainHandle, row.interface,
                             firmwareListener == row.listener ? fileListener : firmwareListener}) {
            // Four unfit listeners are tried: no handle, a plain object, the interface's own
            // handle, and a live listener made for another interface. For the last one the
            // firmware row gets the file listener and the other rows get the firmware listener.
            clearError();
            row.add(row.interface, bad);
            EXPECT_EQ(lastError(), 68) << row.name << " " << bad;
        }
        // The error code alone would not show whether a refused listener had been stored after
        // all. An emission that reaches nobody does.
        row.emit();
        EXPECT_EQ(row.count(), 0) << row.name;
        // After one accepted add, one emission must arrive exactly once.
        row.add(row.interface, row.listener);
        row.emit();
        EXPECT_EQ(row.count(), 1) << row.name;
        clearError();
        // A removal with an unfit handle reports 68 and must not disturb the real listener, so the
        // next emission takes the count from 1 to 2.
        row.remove(row.interface, plainHandle);
        EXPECT_EQ(lastError(), 68) << row.name;
        row.emit();
        EXPECT_EQ(row.count(), 2) << row.name;  // still listening
        row.remove(row.interface, row.listener);
        row.remove(row.interface, row.listener);  // never added now: no change
        // The count stays at 2, so the first of the two removals was enough and the repeat brought
        // nothing back.
        row.emit();
        EXPECT_EQ(row.count(), 2) << row.name;
    }
    // Looks at the list itself: it is empty after the double removal, so neither the refused adds
    // nor the repeat left an entry.
    EXPECT_EQ(remote.listenerCount(), 0u);
}

// Reads the parameters through the C function, first the defaults and then values set on the fake,
// and ends with a missing out-pointer.
TEST_F(QorCWrapperDeviceInterfaces, ClockParameters) {
    EXPECT_EQ(take(Qor_RtcInterface_getInterfaceName(rtcHandle)), "RTC");
    int32_t zone = 0;
    double latitude = 0, longitude = 0;
    // The assertion stops the test on failure, because the values compared below would otherwise
    // be the zeros set above.
    ASSERT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtcHandle, &zone, &latitude, &longitude), 1);
    EXPECT_EQ(zone, 330);
    EXPECT_DOUBLE_EQ(latitude, 28.6139);
    EXPECT_DOUBLE_EQ(longitude, 77.2090);
    // Set on the device, read back through the boundary.
    ASSERT_TRUE(rtc.setSunriseSunsetParam(-720, -33.9, 18.4));
    // The second set has a negative zone and a negative latitude, so a lost sign on the way
    // through the out-pointers would show.
    ASSERT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtcHandle, &zone, &latitude, &longitude), 1);
    EXPECT_EQ(zone, -720);
    EXPECT_DOUBLE_EQ(latitude, -33.9);
    clearError();
    // One null out-pointer fails the whole call. The code is 67 and not 68, since the handle is
    // good and an argument is at fault.
    EXPECT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtcHandle, &zone, nullptr, &longitude), 0);
    EXPECT_EQ(lastError(), 67);
}

// Checks forwarding and argument checks side by side. Refused calls are mixed in with accepted
// ones, and the records at the end of each part must hold the accepted ones alone.
TEST_F(QorCWrapperDeviceInterfaces, RemoteControlForwards) {
    EXPECT_EQ(take(Qor_RemoteControlInterface_getInterfaceName(remoteHandle)), "Remote Control");
    // An empty list is read no further than its end.
    EXPECT_EQ(take(Qor_RemoteControlInterface_getSupportedProperties(remoteHandle)), "");
    EXPECT_EQ(take(Qor_RemoteControlInterface_getSupportedEvent(remoteHandle)), "");
    remote.properties = {"Scene", "Dimmer"};
    // The interface lists two properties, and the returned text holds only the first.
    EXPECT_EQ(take(Qor_RemoteControlInterface_getSupportedProperties(remoteHandle)), "Scene");

    EXPECT_EQ(Qor_RemoteControlInterface_sendEvent(remoteHandle, "Button1", 3, 200), 1);
    // Event types outside the accepted range are refused with 67 on both sides of it, while type 3
    // above goes through.
    for (int32_t type : {0, 9, -1}) {
        clearError();
        EXPECT_EQ(Qor_RemoteControlInterface_sendEvent(remoteHandle, "Button1", type, 1), 0);
        EXPECT_EQ(lastError(), 67) << type;
    }
    clearError();
    EXPECT_EQ(Qor_RemoteControlInterface_sendEvent(remoteHandle, nullptr, 3, 1), 0);
    EXPECT_EQ(lastError(), 67);
    // Four refused calls followed the first one and none of them left a record. The string is
    // control, event type and value.
    EXPECT_EQ(remote.events, (std::vector<std::string>{"Button1:3:200"}));

    EXPECT_EQ(Qor_RemoteControlInterface_startRemoteControlling(remoteHandle), 1);
    // The caller gives no protocol; the function passes protocol 0.
    EXPECT_EQ(remote.protocols, (std::vector<int32_t>{0}));

    // The number is laid out as eight bytes, lowest first, before the device is asked. So 0x0102
    // arrives as 2, 1 and six zeros.
    EXPECT_EQ(Qor_RemoteControlInterface_readRemoteFile(remoteHandle, "Show1/map.xml", 0x0102), 1);
    // An assertion, because the next lines read element 0 and an empty list would make that
    // undefined.
    ASSERT_EQ(remote.readBuffers.size(), 1u);
    EXPECT_EQ(remote.readBuffers[0], (std::vector<uint8_t>{2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(remote.readPaths[0], "Show1/map.xml");
    // The device's drive keeps the volume's rules: nothing outside it is asked for.
    for (const char* name : {"../conf.ini", "Show1/../../conf.ini", "0:conf.ini", "..\\x"}) {
        // The names try to leave the folder in different ways. "Show1/../../conf.ini" goes one
        // level down and two up, so it ends above its start even though it begins with a proper
        // folder. The others use a leading parent step, a drive prefix and a backslash.
        clearError();
        EXPECT_EQ(Qor_RemoteControlInterface_readRemoteFile(remoteHandle, name, 0), 0) << name;
        EXPECT_EQ(lastError(), 67) << name;
    }
    // Still the one path from the accepted read: the refused names were stopped at the boundary
    // and never reached the fake.
    EXPECT_EQ(remote.readPaths.size(), 1u);

    // Five different values, so swapped arguments would show, and 0xFFFF and 0x00FF8000 are large
    // enough to reveal a narrowing on the way.
    Qor_RemoteControlInterface_triggerScene(remoteHandle, 5, 3, 0xFFFF, 12, 0x00FF8000);
    for (int32_t action : {12, -1}) {
        // An action out of range gives 23 here, whereas a bad event type in sendEvent gives 67.
        // The function returns nothing, so the error is the caller's only sign.
        clearError();
        Qor_RemoteControlInterface_triggerScene(remoteHandle, action, 3, 1, 1, 1);
        EXPECT_EQ(lastError(), 23) << action;
    }
    // One call in the record: the two refused actions were not forwarded.
    EXPECT_EQ(remote.calls, (std::vector<TestRemoteControl::Call>{{5, 3, 0xFFFF, 12, 0x00FF8000}}));

    Qor_RemoteControlInterface_emitAllStatusValues(remoteHandle);
    // The exported function has no result, so its effect is read from the fake.
    EXPECT_TRUE(remote.isEmitAllRequested());
}

// Interfaces registered as Art-Net nodes and a bus configuration that are not the library's
// Art-Net classes resolve as nothing: 68, nothing called, no bridge made.
TEST_F(QorCWrapperDeviceInterfaces, ArtNetForwardsRefuseWhatIsNoArtNetClass) {
    for (const Case& entry : cases()) {
        // Chooses a handle that fits the entry by kind but not by class. Entries of the other
        // kinds get 0 and are passed over, because their fakes are real implementations and would
        // answer properly.
        const uint64_t handle = entry.space == Case::ArtNet          ? artNetHandle
                                : entry.space == Case::Virtual       ? virtualHandle
                                : entry.space == Case::Configuration ? configurationHandle
                                                                     : 0;
        if (!handle) continue;
        clearError();
        // The same lambdas as in the refusal test, but with live handles of the matching type. A
        // check that stopped at the interface type would let these calls through.
        EXPECT_TRUE(entry.failed(handle)) << entry.name;
        EXPECT_EQ(lastError(), 68) << entry.name;
    }
    // The record and the array carry their marks still, so the refused calls wrote to neither.
    EXPECT_EQ(configurationRecord._cbind, 777u);
    EXPECT_EQ(universes[0], 9);
}

// The file functions against a FAT volume on a disk image, checked with mtools.
class QorCWrapperFiles : public QorCWrapperDeviceInterfaces {
protected:
    // The tools are looked for first, because GTEST_SKIP returns from here and the test body is
    // then not run. The base SetUp has to be called by hand, since this one overrides it; without
    // it fileListener would stay 0.
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        QorCWrapperDeviceInterfaces::SetUp();
        image = temp.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
        filesHandle = Qor_CWrapper::handleFor(store.get(), device);
    }
    // Reads a file with mtype, independently of the manager that wrote it. The volume is unmounted
    // first, so that the manager has let go of the image before another program reads it. The flag
    // behind ok tells a failed tool from an empty file.
    std::string onCard(const std::string& path, bool* ok) {
        store->unmount();
        return Qor_FatImage::mtools("mtype", image, Qor_FatImage::quote("::/" + path), ok);
    }

    // Declared before the manager and so destroyed after it: members go in reverse order, and the
    // manager works on an image inside this folder.
    Qor_ToolRunner::TempDir temp;
    std::string image;
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
    uint64_t filesHandle = 0;
};

// Writes numbers through the C function and compares the file's whole content with the expected
// bytes.
TEST_F(QorCWrapperFiles, BlocIsWrittenAsItsEightBytesLeastSignificantFirst) {
    EXPECT_EQ(take(Qor_FileManagerInterface_getInterfaceName(filesHandle)),
              store->getInterfaceName());
    // The explicit length of 8 is needed because the strings contain zero bytes, and a plain
    // literal would end at the first one. The rows cover both ends: -1 is eight 0xFF bytes, and
    // INT64_MIN has only its top bit set, so 0x80 comes last.
    const std::vector<std::pair<int64_t, std::string>> rows = {
        {-1, std::string(8, '\xFF')},
        {1, std::string("\x01\0\0\0\0\0\0\0", 8)},
        {0x0102, std::string("\x02\x01\0\0\0\0\0\0", 8)},
        {INT64_MIN, std::string("\0\0\0\0\0\0\0\x80", 8)},
    };
    // The same name is used for each row, so from the second row on the test also shows that the
    // old content is replaced.
    for (const auto& [bloc, bytes] : rows) {
        ASSERT_EQ(Qor_FileManagerInterface_writeFile(filesHandle, "BLOC.BIN", bloc), 1)
            << Qor_Object::getLastErrorDescription();
        bool ok = false;
        // Compares the full text and not just a prefix, so a file longer than eight bytes fails
        // too.
        EXPECT_EQ(onCard("BLOC.BIN", &ok), bytes) << bloc;
        EXPECT_TRUE(ok);
    }
    std::string report;
    // Checks the volume after the repeated overwriting, as correct file contents do not prove that
    // its structures are in order.
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
}

// Covers reading, size, formatting and refused names on one volume. The order matters: the checks
// near the end rely on the first file still being there, and formatting comes after them.
TEST_F(QorCWrapperFiles, ReadSizeFormatAndRefusedNames) {
    // Added before the first transfer, so that the read below can be seen through the listener.
    Qor_FileManagerInterface_addFileCallBackProgress(filesHandle, fileListener);
    // The test creates no Show1 folder beforehand, so the write has to provide it. The number 7 is
    // the content that is looked for again near the end.
    ASSERT_EQ(Qor_FileManagerInterface_writeFile(filesHandle, "Show1/conf.ini", 7), 1);
    EXPECT_EQ(Qor_FileManagerInterface_readFile(filesHandle, "Show1/conf.ini", 0), 1);
    // Only asks that progress was reported; the number of reports is left open.
    EXPECT_GT(fileProgress.reads, 0);
    clearError();
    EXPECT_EQ(Qor_FileManagerInterface_readFile(filesHandle, "absent.bin", 0), 0);
    // For a missing file the exact code is left open, while a null name further down must give 67.
    EXPECT_NE(lastError(), 0);
    // A lower bound of 15728640 bytes and not an exact size.
    EXPECT_GT(Qor_FileManagerInterface_getMemorySize(filesHandle), 15u * 1024 * 1024);

    // Names keep the volume's rules: nothing written outside or beside the folder.
    for (const char* name : {"../conf.ini", "Show1/../../conf.ini", "0:conf.ini"}) {
        clearError();
        // Uses -1, which would be stored as eight 0xFF bytes. If a refused name did reach the
        // existing file, its content would no longer be the 7 written before.
        EXPECT_EQ(Qor_FileManagerInterface_writeFile(filesHandle, name, -1), 0) << name;
        EXPECT_NE(lastError(), 0) << name;
    }
    clearError();
    // A null name is an argument error and is answered with 67, not treated as an empty name.
    EXPECT_EQ(Qor_FileManagerInterface_writeFile(filesHandle, nullptr, 1), 0);
    EXPECT_EQ(lastError(), 67);
    EXPECT_EQ(Qor_FileManagerInterface_readFile(filesHandle, nullptr, 1), 0);
    EXPECT_EQ(lastError(), 67);
    bool ok = false;
    // The first file still holds 7 followed by seven zero bytes, so none of the refused writes
    // landed on it.
    EXPECT_EQ(onCard("Show1/conf.ini", &ok), std::string("\x07\0\0\0\0\0\0\0", 8));
    // Lists the root, where a name stripped of its parent steps or drive prefix would have ended
    // up. This comes after onCard, which has already unmounted the volume.
    const std::string root = Qor_FatImage::mtools("mdir -b", image, "::/", &ok);
    EXPECT_EQ(root.find("CONF"), std::string::npos) << root;

    // The expected result follows the manager's own answer, so the test holds whether or not it
    // can format. It comes after the content checks because formatting clears what they read.
    EXPECT_EQ(Qor_FileManagerInterface_formatMemory(filesHandle), store->canFormatMemory() ? 1 : 0);
    Qor_FileManagerInterface_removeFileCallBackProgress(filesHandle, fileListener);
}

// The clock and firmware of an Orb device, reached as a caller reaches them.
TEST(QorCWrapperOrbDevice, ClockAndFirmwareThroughTheDeviceInterfaces) {
    // A plain TEST has no fixture class to inherit this from, so it lives as a local and spans the
    // whole body.
    CWrapperFixture library;
    auto* orb = new TestOrbDevice;
    const uint64_t device = Qor_CWrapper::handleFor(orb);
    // Obtained through the device's own C function and not registered by the test, which is the
    // way a caller gets an interface.
    const uint64_t rtc = Qor_Device_getInterface(device, Qor_InterfaceType_Rtc);
    // The test model does not list its firmware interface: registered as the device would.
    const uint64_t firmware =
        Qor_CWrapper::handleFor(static_cast<Qor_FirmwareManagementInterface*>(orb), orb);
    // Both are assertions, since with an invalid handle the checks below would only repeat the 68
    // case.
    ASSERT_NE(rtc, QOR_NO_HANDLE);
    ASSERT_NE(firmware, QOR_NO_HANDLE);

    // Closed: the clock's own failure, out-values untouched.
    int32_t zone = 5;
    double latitude = 6, longitude = 7;
    EXPECT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtc, &zone, &latitude, &longitude), 0);
    // An internal error and not 68: the handle did resolve, and the failure came from the clock of
    // a device that is not open.
    EXPECT_EQ(Qor_getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(zone, 5);

    ASSERT_TRUE(orb->open(true));
    ASSERT_TRUE(orb->setSunriseSunsetParam(330, 28.6139, 77.209));
    // The values were set on the C++ object, so this shows that the handle leads to that same
    // device.
    ASSERT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtc, &zone, &latitude, &longitude), 1);
    EXPECT_EQ(zone, 330);
    // A tolerance in place of exact equality leaves room for rounding on the way through the
    // device; the in-memory clock above is compared as a double.
    EXPECT_NEAR(latitude, 28.6139, 1e-4);
    EXPECT_NEAR(longitude, 77.209, 1e-4);

    EXPECT_EQ(take(Qor_FirmwareManagementInterface_getInterfaceName(firmware)), "Firmware Updater");
    EXPECT_EQ(Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(firmware),
              orb->getDeviceFirmwareVersion());
    // Channel 0 is the stable channel. The cast makes both sides unsigned, as the C function's
    // result is signed.
    EXPECT_EQ(uint32_t(Qor_FirmwareManagementInterface_getLibraryFirmwareVersion(firmware, 0)),
              orb->getLibraryFirmwareVersion(Qor_FirmwareChannel_Stable));
    // A firmware handle is not a clock, nor the other way round.
    CWrapperFixture::clearError();
    // The firmware handle was made from the very object that also offers the clock parameters. It
    // still gives no way to them, because a handle stands for one interface and not for the whole
    // object.
    EXPECT_EQ(Qor_RtcInterface_getSunriseSunsetParam(firmware, &zone, &latitude, &longitude), 0);
    EXPECT_EQ(Qor_getLastError(), 68);
    EXPECT_EQ(Qor_FirmwareManagementInterface_getDeviceFirmwareVersion(rtc), 0u);
    EXPECT_EQ(Qor_getLastError(), 68);

    // Deletes the device while the test still keeps both interface handles, which were not
    // released before.
    Qor_Device::DeleteDeviceAndNull(orb);
    CWrapperFixture::clearError();
    // The number is unchanged but its device is gone, so the call has to end at the lookup with 68
    // and must not touch the deleted object.
    EXPECT_EQ(Qor_RtcInterface_getSunriseSunsetParam(rtc, &zone, &latitude, &longitude), 0);
    EXPECT_EQ(Qor_getLastError(), 68);
}
