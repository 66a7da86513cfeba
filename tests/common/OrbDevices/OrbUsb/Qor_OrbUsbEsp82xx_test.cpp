/*
 * Runs the Wi-Fi module requests of a USB device against scripted replies and checks the results,
 * the last error and the logged control transfers. A test builds a WifiDevice, which opens the
 * model and clears the log, then scripts replies for a request and index and calls the method.
 * Replies are used in order and the last one keeps being served, so a single reply can answer a
 * whole series of polls. The model's restoreLimitMs, reInitResult and reInitCount bound a factory
 * restore and show whether the re-initialisation followed it.
 */
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbEsp82xx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbWifiModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t Module = Qor_OrbUsbEsp82xx::RequestModule;

// Four reply bytes in the host's byte order; word(-1) gives FF FF FF FF.
Bytes word(int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

struct WifiDevice {
    WifiDevice() {
        transfer = TestUsbModel::scripted(0x1A2B, "1-1");
        device = new TestUsbWifiModel(transfer, nullptr);
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        transfer->clearLog();
    }
    // Pending transfers are drained while the device still exists; the fixture owns the device and
    // deletes it here.
    ~WifiDevice() {
        transfer->drain();
        Qor_Device* raw = device;
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    // The type tells directions apart on the same request and index: 0xC0 is a vendor read from
    // the device, 0x40 a vendor write to it.
    size_t count(uint8_t request, uint16_t index, uint8_t type) const {
        size_t n = 0;
        for (const auto& c : transfer->controls())
            if (c.request == request && c.index == index && c.requestType == type) ++n;
        return n;
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestUsbWifiModel* device = nullptr;
};

TEST(OrbUsbEsp82xx, AdapterTypeOutOfRangeOrUnreadableIsZero) {
    // Types 1 and 2 pass through; 3, 0xFF and a timed-out read all give 0.
    const std::vector<std::pair<Reply, uint32_t>> cases = {{Reply{{1}}, 1u},
                                                           {Reply{{2}}, 2u},
                                                           {Reply{{3}}, 0u},
                                                           {Reply{{0xFF}}, 0u},
                                                           {Reply{{}, Qor_Error_Qor_TimeOut}, 0u}};
    for (const auto& [reply, expected] : cases) {
        WifiDevice wifi;
        wifi.transfer->scriptAt(Module, 0, 4, {reply});
        EXPECT_EQ(wifi.device->getWifiAdapterType(), expected);
        // One read even after the time-out: the question is not repeated.
        EXPECT_EQ(wifi.count(Module, 4, 0xC0), 1u);
    }
    // An answer without its byte names no adapter: 0 with the error set.
    WifiDevice wifi;
    wifi.transfer->scriptAt(Module, 0, 4, {Reply{{}}});
    // Clears the thread's error first, so that the one checked below comes from this call.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(wifi.device->getWifiAdapterType(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

TEST(OrbUsbEsp82xx, FactoryRestorePollsUntilTheModuleIsDoneThenReinitialisesIt) {
    WifiDevice wifi;
    // AT must be running beforehand, or finding it stopped after the restore would prove nothing.
    ASSERT_TRUE(wifi.device->startAt());
    // The restore's own write takes the first reply.
    wifi.transfer->scriptAt(Module, 0, 3,
                            {Reply{}, Reply{word(-1)}, Reply{word(-1)}, Reply{word(0)}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(wifi.device->esp82xxFactoryRestore());
    const auto took = std::chrono::steady_clock::now() - start;
    // Two replies of -1 mean two waits before the 0, hence a lower bound on the time; the upper
    // one is loose for slow machines.
    EXPECT_GE(took, std::chrono::milliseconds(200));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
    EXPECT_FALSE(wifi.device->isAtStarted());  // AT traffic cannot interleave
    // One write starts the restore, then three reads see -1, -1 and 0.
    EXPECT_EQ(wifi.count(Module, 3, 0x40), 1u);
    EXPECT_EQ(wifi.count(Module, 3, 0xC0), 3u);
    EXPECT_EQ(wifi.device->reInitCount, 1);

    // The re-initialisation's verdict is the result.
    wifi.device->reInitResult = false;
    // The script is down to its last reply, 0, so this restore ends at its first poll and fails by
    // reInitResult alone.
    EXPECT_FALSE(wifi.device->esp82xxFactoryRestore());
    EXPECT_EQ(wifi.device->reInitCount, 2);
}

// One byte of the status word is no verdict: 0 cut to one byte is not "done", nor an error.
TEST(OrbUsbEsp82xx, AShortRestoreStatusIsAskedAgain) {
    WifiDevice wifi;
    wifi.transfer->scriptAt(Module, 0, 3, {Reply{}, Reply{{0x00}}, Reply{word(0)}});
    EXPECT_TRUE(wifi.device->esp82xxFactoryRestore());
    EXPECT_EQ(wifi.count(Module, 3, 0xC0), 2u);
}

TEST(OrbUsbEsp82xx, AFailedRestoreKeepsTheDevicesErrorAfterReinitialising) {
    WifiDevice wifi;
    // The single reply serves the write and the poll. 19 is neither -1 (busy) nor 0 (done), so it
    // ends the polling as an error.
    wifi.transfer->scriptAt(Module, 0, 3, {Reply{word(19)}});
    EXPECT_FALSE(wifi.device->esp82xxFactoryRestore());
    // The re-initialisation succeeds here, yet must not wipe the error of the restore.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(wifi.device->reInitCount, 1);
}

TEST(OrbUsbEsp82xx, ARestoreThatNeverEndsIsBoundedWithTimeout) {
    WifiDevice wifi;
    wifi.device->restoreLimitMs = 300;
    wifi.transfer->scriptAt(Module, 0, 3, {Reply{word(-1)}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wifi.device->esp82xxFactoryRestore());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    const size_t polls = wifi.count(Module, 3, 0xC0);
    // The range leaves room for scheduling while proving that the polls are spaced out rather than
    // sent in a tight loop.
    EXPECT_GE(polls, 3u);
    EXPECT_LE(polls, 6u);
    // After a time-out the module is not re-initialised, unlike after a reported failure.
    EXPECT_EQ(wifi.device->reInitCount, 0);
}

TEST(OrbUsbEsp82xx, NetworkStatusOfADefectiveModule) {
    WifiDevice wifi;
    wifi.transfer->scriptAt(Qor_OrbUsbEsp82xx::RequestNetworkStatus, 0, 0, {Reply{word(0)}});
    wifi.device->setEspDefective(true);
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Ready;
    // The qualified name calls this class's own version, past any override in the test model.
    ASSERT_TRUE(wifi.device->Qor_OrbUsbEsp82xx::getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_PeripheralInitFailed);
    ASSERT_TRUE(wifi.device->Qor_OrbUsbEsp82xx::getNetworkStatusPartiallyOpened(status));
    // The same word, 0, with the same defective flag: the partially opened query reports booting
    // where the full one reports a failed init.
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_Booting);

    wifi.transfer->scriptAt(Qor_OrbUsbEsp82xx::RequestNetworkStatus, 0, 0, {Reply{word(4000)}});
    // The flag is still set, but a status of 4000 is reported as it stands: the flag matters for
    // the 0 above.
    ASSERT_TRUE(wifi.device->Qor_OrbUsbEsp82xx::getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_HasIpAddress);

    // A status of one byte is part of a word: 1000 cut to 232 would be another status.
    wifi.transfer->scriptAt(Qor_OrbUsbEsp82xx::RequestNetworkStatus, 0, 0, {Reply{{0xE8}}});
    EXPECT_FALSE(wifi.device->Qor_OrbUsbEsp82xx::getNetworkStatus(status));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // A failed query leaves the caller's variable as it was.
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_HasIpAddress);

    wifi.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(wifi.device->Qor_OrbUsbEsp82xx::getNetworkStatusPartiallyOpened(status));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_NE(
        Qor_Object::getLastErrorDescription().find("Device must be at least partially opened"),
        std::string::npos);
}

}  // namespace
