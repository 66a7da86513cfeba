#include "OrbDevices/OrbUsb/Parvo10/Qor_Parvo10AUsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxTuning.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/IsaacStreamClear.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedRecordReads.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;
using Record = Qor_Parvo10A::Configuration;

EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

Bytes recordOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

// A Parvo 10A on a scripted connection: its record in 64-byte blocks, the stack always
// ready, a Wi-Fi module that reports no status (so the driver does not start its channel)
// and the link played by deviceKeys().
struct Parvo10AUsbDevice {
    explicit Parvo10AUsbDevice(uint16_t firmware = 0x26, uint32_t serial = 185000,
                               bool provisioned = true) {
        if (provisioned) secrets.set("parvo10a.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("parvo10a.default_ap_password", Bytes{'a', 'p', '-', 't', 'e', 's', 't'});
        secrets.write();
        record = Qor_Parvo10A::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000039u;
        record.header.headerWord = 0x0A0B0C0Du;
        transfer = std::make_shared<ScriptedUsbTransfert>(
            usbModelIdentity(Qor_Parvo10AUsb::Pid, firmware, serial));
        scriptRecordReads(*transfer, recordOf(record));
        transfer->script(0x26, {Reply{{0}}});
        transfer->script(0x49, {Reply{{1, 0, 0, 0}}});
        // Built in 2021 (it speaks the backward-compatible protocol); an erased show memory.
        const uint64_t buildDate = 1616000000;
        Bytes date(8);
        for (int i = 0; i < 8; ++i) date[i] = static_cast<uint8_t>(buildDate >> (8 * i));
        transfer->script(0x25, {Reply{date}});
        transfer->script(0x15, {Reply{Bytes(64, 0xFF)}});
        answerEccLink(*transfer, deviceKeys(), cryptoState);
        built = Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        device = dynamic_cast<Qor_Parvo10AUsb*>(built);
    }
    ~Parvo10AUsbDevice() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    Bytes written() const { return recordWritesOf(*transfer); }

    TestSecretsFile secrets;
    Record record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    Qor_Device* built = nullptr;
    Qor_Parvo10AUsb* device = nullptr;
};

TEST(Parvo10AUsb, ProductIdsSerialBoundsAndFirmwareChannels) {
    expectSerialBounds(
        175001, 220000,
        [](uint32_t serial) { return std::make_unique<Parvo10AUsbDevice>(0x26, serial); },
        [](Parvo10AUsbDevice& parvo) {
            EXPECT_EQ(parvo.cryptoState, 3);
            EXPECT_EQ(parvo.device->getClassName(), "Qor_Parvo10AUsb");
            EXPECT_EQ(parvo.device->getDeviceTypeId(), 57);
            EXPECT_EQ(parvo.device->getUniversesCount(), 2u);
        });
    Parvo10AUsbDevice parvo;
    ASSERT_NE(parvo.device, nullptr);
    EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0610);
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0x25u);
    EXPECT_EQ(parvo.device->getLibraryFirmwareDate(Qor_FirmwareChannel(3)), 1615800389);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(4)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(Qor_Parvo10AUsb::performStaticTest());
    EXPECT_EQ(parvo.device->getPeripheralFirmwareCount(), 1u);
    EXPECT_EQ(parvo.device->getPeripheralName(0), "ESP82xx");
    EXPECT_EQ(parvo.device->buildDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    auto boot = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(0x0610, 0x0100, 185000));
    Qor_Device* loader = Qor_OrbUsbDeviceFactory::create(boot, nullptr);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getDeviceTypeId(), 56);
    Qor_Device::DeleteDeviceAndNull(loader);
}

TEST(Parvo10AUsb, MissingDevicePointFailsTheOpen) {
    Parvo10AUsbDevice parvo(0x26, 185000, false);
    EXPECT_FALSE(parvo.device->open(true));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("parvo10a.ecc_qf"), std::string::npos);
}

TEST(Parvo10AUsb, DefaultRecordEqualsAStructBuild) {
    Parvo10AUsbDevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->restoreDefaultSettings(true))
        << Qor_Object::getLastErrorDescription();
    const Bytes written = parvo.written();
    ASSERT_EQ(written.size(), 200u);
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const auto* ntp =
        reinterpret_cast<const uint8_t*>(Qor_Parvo10A::DefaultConfiguration.ntpServer);
    const std::string ntpHex = Qor_ToolRunner::toHex(Bytes(ntp, ntp + 32));
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack("
        "'<III10s10sBBBB12HIi4sddBHBBBB32sBBBB32s32sHHB', 185000, 0x80000039, 0x0A0B0C0D,"
        " b'Parvo10A', b'', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0, -300, b'', 40.75, -73.95,"
        " 0, 2431, 0, 1, 0, 1, bytes.fromhex('" +
        ntpHex + "'), 1, 1, 0, 0, b'', b'', 2430, 2431, 1).hex())\"");
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(written));
}

// What the firmware gates, asked without opening where the device would not open.
TEST(Parvo10AUsb, InterfacesAndUniversesByFirmware) {
    struct Case {
        uint16_t firmware;
        bool rtc;
        bool selfTest;
        bool cloud;
    };
    for (const Case& c : {Case{0x0F, false, false, false}, Case{0x10, true, false, false},
                          Case{0x26, true, true, false}, Case{0x100, true, true, true}}) {
        SCOPED_TRACE(c.firmware);
        Parvo10AUsbDevice parvo(c.firmware, 210000);
        Qor_Parvo10AUsb& device = *parvo.device;
        EXPECT_EQ(device.getInterface(Qor_InterfaceType_Rtc) != nullptr, c.rtc);
        EXPECT_EQ(device.isFindMeQuerySupported(), c.cloud);
        EXPECT_EQ(device.isCloudPinCodeSupported(), c.cloud);
        EXPECT_EQ(device.isModuleVersionSupported(0), c.cloud);
        EXPECT_FALSE(device.isModuleVersionSupported(1));
        for (uint32_t index : {0u, 1u}) {
            std::unique_ptr<Qor_DmxUniverse> universe(device.buildDmxUniverse(index));
            ASSERT_NE(universe, nullptr);
            auto* marrow =
                dynamic_cast<Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse*>(universe.get());
            ASSERT_NE(marrow, nullptr);
            EXPECT_EQ(marrow->getOutEndPoint(), index + 1);
            EXPECT_EQ(marrow->getInEndPoint(), 0x81 + index);
            EXPECT_EQ(universe->isDmxSelfTestSupported(), c.selfTest);
            if (!c.rtc) {
                EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
            }
            ASSERT_NE(universe->getTuning(), nullptr);
            EXPECT_EQ(universe->getTuning(), universe->getTuning());
        }
        // Past 200000 the adapter type is the module's, which older firmware cannot tell.
        const uint32_t type = device.getWifiAdapterType();
        if (!c.rtc) {
            EXPECT_EQ(type, 0u);
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        }
    }
    // Opened (0x26, the newest this library takes): no internet before 0x100; the clock,
    // the NSA adapter and the Wi-Fi module's faces from an open device.
    {
        Parvo10AUsbDevice parvo(0x26);
        Qor_Parvo10AUsb& device = *parvo.device;
        EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Nsa));
        ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_Rtc));
        EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_Nsa));
        EXPECT_NE(device.getInterface(Qor_InterfaceType_Nsa), nullptr);
        EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_At));
        EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_Wifi));
        EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Internet));
        parvo.transfer->setAsyncSupported(false);
        EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Wifi));
        EXPECT_FALSE(device.canUpdatePeripheral(0));
        EXPECT_FALSE(device.updatePeripheral(0, false));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
        EXPECT_FALSE(device.canUpdatePeripheral(1));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
        parvo.transfer->setAsyncSupported(true);
    }
}

class ProgressSeen : public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t, uint32_t,
                                    const Qor_WString& text) override {
        if (text == Qor_WString(L"Enter in Bootloader")) enteredBootloader = true;
    }
    bool enteredBootloader = false;
};

// Below the old-keys firmware the bootloader waits for the OLD KEYS image, whose failure
// (here: no bus to find the bootloader on, 19) ends the update before any bootloader block.
TEST(Parvo10AUsb, BootloaderBehindTheOldKeysFirmware) {
    for (uint16_t firmware : {uint16_t(0x24), uint16_t(0x25), uint16_t(0x26)}) {
        SCOPED_TRACE(firmware);
        Parvo10AUsbDevice parvo(firmware);
        ProgressSeen progress;
        static_cast<Qor_FirmwareManagementInterface*>(parvo.device)
            ->addCallBackOnProgress(&progress);
        parvo.transfer->clearLog();
        EXPECT_FALSE(parvo.device->updateBootloader());
        EXPECT_EQ(progress.enteredBootloader, firmware < 0x25);
        if (firmware < 0x25) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        }
        EXPECT_TRUE(requestsOf(*parvo.transfer, 0x62).empty());
        static_cast<Qor_FirmwareManagementInterface*>(parvo.device)
            ->removeCallBackOnProgress(&progress);
    }
}

// Sixteen lines in bytes 0 and 1, four buttons in byte 2, all active low.
TEST(Parvo10AUsb, PortBytesAndButtons) {
    Parvo10AUsbDevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_NE(parvo.device->getInterface(Qor_InterfaceType_IoPort), nullptr);
    EXPECT_EQ(parvo.device->getButtonCount(), 4u);
    EXPECT_EQ(parvo.device->getButtonName(2), "Dimmer/Bootloader");
    EXPECT_EQ(parvo.device->getButtonName(4), "");
    EXPECT_EQ(parvo.device->getMaxPortCount(), 0xFFFFu);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    parvo.transfer->script(0x08, {Reply{{0xFE, 0xFF, 0xFD}}});
    unsigned port = 0;
    ASSERT_TRUE(parvo.device->readPort(port)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(port, 0x0001u);
    for (unsigned button = 0; button < 4; ++button) {
        bool pressed = false;
        ASSERT_TRUE(parvo.device->readButtonState(button, pressed));
        EXPECT_EQ(pressed, button == 1) << button;
    }
}

// The software password becomes the login credential only once the device holds it; the
// Wi-Fi adapter switch alone is written by a store.
TEST(Parvo10AUsb, StoreWritesTheRecordThenTakesTheCredential) {
    Parvo10AUsbDevice parvo;
    Qor_Parvo10AUsb& device = *parvo.device;
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    const std::string before = device.getCredential();
    // Another device's identity: refused (31) before anything is written.
    Bytes other = recordOf(parvo.record);
    other[0] ^= 1;
    ASSERT_TRUE(device.loadExternalConfiguration(other));
    ASSERT_TRUE(device.setSettingValue(19, Qor_Variant(Qor_WString(L"s3cret"))));
    parvo.transfer->clearLog();
    EXPECT_FALSE(device.storeSettings(true));
    EXPECT_EQ(Qor_Object::getLastError(), 31);
    EXPECT_TRUE(parvo.written().empty());
    EXPECT_EQ(device.getCredential(), before);
    ASSERT_TRUE(device.loadExternalConfiguration(recordOf(parvo.record)));
    ASSERT_TRUE(device.setSettingValue(19, Qor_Variant(Qor_WString(L"s3cret"))));
    ASSERT_TRUE(device.storeSettings(true)) << Qor_Object::getLastErrorDescription();
    Bytes written = parvo.written();
    ASSERT_EQ(written.size(), 200u);
    EXPECT_EQ(written[129], 6);
    EXPECT_EQ(std::string(written.begin() + 131, written.begin() + 137), "s3cret");
    EXPECT_NE(device.getCredential(), before);

    parvo.transfer->clearLog();
    ASSERT_TRUE(device.setSettingValue(11, Qor_Variant(false)));
    ASSERT_TRUE(device.storeSettings(true)) << Qor_Object::getLastErrorDescription();
    written = parvo.written();
    ASSERT_EQ(written.size(), 200u);
    EXPECT_EQ(written[92], 0);
    Qor_Variant enabled;
    device.getSettingValue(11, enabled);
    EXPECT_FALSE(enabled.toBool());

    // A serial from 179001 on has the model's own access-point password.
    EXPECT_EQ(device.getDefaultPassword(), "ap-test");
    EXPECT_EQ(device.getWifiAdapterType(), Qor_Parvo10A::getWifiAdapterTypeFromSn(185000));
}

TEST(Parvo10AUsb, DefaultAccessPointPasswordBySerial) {
    for (uint32_t serial : {179000u, 179001u}) {
        Parvo10AUsbDevice parvo(0x26, serial);
        ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(parvo.device->getDefaultPassword() == "ap-test", serial == 179001u) << serial;
    }
}

// Both universes' frames recover with the ISAAC keystream of the agreed secret, in the
// order they were sent, each on its own endpoint.
TEST(Parvo10AUsb, FramesGoOutUnderTheAgreedLink) {
    Parvo10AUsbDevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Issac<256u> stream;
    stream.init(1, deviceKeys().secret().data());
    for (uint32_t index : {1u, 0u}) {
        Qor_DmxUniverse* out = parvo.device->getDmxUniverse(index);
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
        Qor_DmxSecuredBuffer buffer(512);
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 7 + index) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        parvo.transfer->drain();
        const auto bulks = bulksOf(*parvo.transfer, static_cast<uint8_t>(index + 1));
        ASSERT_EQ(bulks.size(), 1u);
        const Bytes& sent = bulks.back().data;
        ASSERT_EQ(sent.size(), 512u);
        const Bytes clear = isaacStreamClear(stream, sent);
        for (uint32_t i = 0; i < 512; ++i)
            ASSERT_EQ(clear[i], (i * 7 + index) & 0xFF) << index << " " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace
