#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune3AUsbDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Usb/DhRsaRecordDevice.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes recordBytes(const Qor_Drune3A::GeneralConf& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(p, p + sizeof record);
}

// The clear bytes of `frame` as the device recovers them from what went out on endpoint 0x02.
template <class Stream>
void expectRecovered(Stream& stream, const Bytes& sent, int frame) {
    ASSERT_EQ(sent.size(), 512u);
    for (uint32_t word = 0; word < 128; ++word) {
        uint32_t value = 0;
        std::memcpy(&value, sent.data() + 4 * word, 4);
        value ^= stream.rgn();
        for (uint32_t b = 0; b < 4; ++b)
            ASSERT_EQ((value >> (8 * b)) & 0xFF, ((4 * word + b) * 7 + frame) & 0xFF)
                << frame << " " << word;
    }
}

template <class Device, class Stream>
void playFrames(Device& drune, Stream& stream) {
    Qor_DmxUniverse* out = drune.device->getDmxUniverse(1);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    for (int frame = 0; frame < 2; ++frame) {
        Qor_DmxSecuredBuffer buffer(512);
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 7 + frame) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        drune.transfer->drain();
        // Universe 1 leaves on endpoint 0x05.
        const auto bulks = bulksOf(*drune.transfer, 0x05);
        ASSERT_EQ(bulks.size(), size_t(frame + 1));
        expectRecovered(stream, bulks.back().data, frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace

TEST(Drune3AUsb, BuiltForItsProductWithItsIdentityAndFirmwareChannels) {
    Drune3AUsbDevice drune;
    ASSERT_NE(drune.device, nullptr) << "the factory builds it for 0x0481";
    EXPECT_EQ(drune.device->getClassName(), "Qor_Drune3AUsb");
    EXPECT_EQ(drune.device->getDeviceTypeId(), 41);
    EXPECT_EQ(drune.device->getBootLoaderPid(), 0x0480);
    EXPECT_EQ(drune.device->getReloadTime(), 1200u);
    EXPECT_EQ(drune.device->getUniversesCount(), 2u);
    EXPECT_EQ(drune.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0300u);
    EXPECT_EQ(drune.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(drune.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_FALSE(drune.device->isModuleVersionSupported(0));
    EXPECT_TRUE(Qor_Drune3AUsb::performStaticTest());
    // Refused before the record is asked for.
    EXPECT_EQ(drune.device->buildDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_TRUE(requestsOf(*drune.transfer, 0x02).empty());
}

// The record is as long as the firmware's generation; what it does not send stays zero. The
// interfaces of the FAT store, internet and disk come with 2.10.
TEST(Drune3AUsb, RecordAndInterfacesFollowTheFirmware) {
    struct Case {
        uint16_t firmware;
        uint32_t recordBytes;
    };
    for (const Case& c :
         {Case{0x0100, 132}, Case{0x0150, 140}, Case{0x0205, 204}, Case{0x0210, 236}}) {
        SCOPED_TRACE(c.firmware);
        Drune3AUsbDevice drune(c.firmware);
        ASSERT_NE(drune.device, nullptr);
        // The DH-RSA link of the older firmware is walked in its own test.
        const bool full = c.firmware >= 0x0200;
        ASSERT_TRUE(drune.device->open(full)) << Qor_Object::getLastErrorDescription();
        size_t asked = 0;
        for (const auto& control : requestsOf(*drune.transfer, 0x02))
            if (control.requestType == 0xC0) asked += control.length;
        EXPECT_EQ(c.recordBytes, asked);
        const Bytes read = recordBytes(drune.device->getConfiguration());
        const Bytes sent = recordBytes(drune.record);
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + c.recordBytes, sent.begin()));
        EXPECT_TRUE(std::all_of(read.begin() + c.recordBytes, read.end(),
                                [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(drune.device->getDeviceMemorySize(), 8u << 20);
        EXPECT_EQ(c.firmware >= 0x0101, drune.device->isDeviceSideBackwardCompatibilitySupported());
        EXPECT_EQ(c.firmware >= 0x0200, drune.device->isGetHardwareUIDSupported());
        if (!full) continue;

        const bool fat = c.firmware >= 0x0210;
        for (auto type : {Qor_InterfaceType_Internet, Qor_InterfaceType_IoDisk,
                          Qor_InterfaceType_OrbFatFsFileManager})
            EXPECT_EQ(fat, drune.device->isInterfaceSupported(type)) << type;
        EXPECT_EQ(fat,
                  drune.device->getInterface(Qor_InterfaceType_OrbFatFsFileManager) != nullptr);
        EXPECT_EQ(drune.device->getInterface(Qor_InterfaceType_DmxComputedStandAlone),
                  drune.device->getInterface(Qor_InterfaceType_DmxSampledStandAlone));
        Qor_FileManagerInterface* files = drune.device->fileManagerDefaultInterface();
        EXPECT_EQ(fat, dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(files) != nullptr);
        EXPECT_EQ(!fat, dynamic_cast<Qor_OrbUsbVrFileManagerInterface*>(files) != nullptr);

        EXPECT_FALSE(drune.device->isCloudPinCodeSupported());
        // Both lines output; input refused, RDM from 2.20.
        Qor_DmxUniverse* zero = drune.device->getDmxUniverse(0);
        Qor_DmxUniverse* one = drune.device->getDmxUniverse(1);
        ASSERT_TRUE(zero && one);
        using U = Qor_DmxUniverse;
        EXPECT_EQ(zero->getIoGenders(),
                  (std::set<U::Qor_IoGender>{U::IoGender_Header, U::IoGender_TerminalBlock,
                                             U::IoGender_Rj45}));
        EXPECT_EQ(one->getIoGenders(),
                  (std::set<U::Qor_IoGender>{U::IoGender_Header, U::IoGender_Rj45}));
        EXPECT_EQ(U::IoMode_Output, one->getIoMode());
        EXPECT_FALSE(one->isIoModeSupported(U::IoMode_Input));
        EXPECT_FALSE(one->isIoModeSupported(U::IoMode_EventInput));
        EXPECT_FALSE(one->isIoModeSupported(U::IoMode_Rdm));
    }
}

// From 2.00 the ECC stream link is agreed at every full open; without the key the open fails.
TEST(Drune3AUsb, EccLinkKeyedAtTheOpenAndFramesUnderIt) {
    {
        Drune3AUsbDevice bare(0x0227, 654000, false);
        EXPECT_FALSE(bare.device->open(true));
        EXPECT_EQ(bare.cryptoState, 1) << "nothing was agreed";
    }
    Drune3AUsbDevice drune(0x0227);
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(drune.cryptoState, 3);
    EXPECT_EQ(drune.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
    EXPECT_TRUE(drune.device->getDmxUniverse(0)->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
    Issac<256u> stream;
    stream.init(1, drune3aUsbKeys().secret().data());
    playFrames(drune, stream);
}

// Below 2.00 the DH-RSA-1024 link, on the provisioned modulus.
TEST(Drune3AUsb, DhRsaLinkBelowTwo) {
    DhRsaRecordDevice<Qor_Drune3AUsb, Qor_Drune3A::GeneralConf> drune(654000, 0x0150,
                                                                      "drune3a_usb.rsa_n");
    ASSERT_NE(drune.device, nullptr);
    if (!drune.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    Issac<1024> stream;
    stream.init(1, drune.dh.shared().data());
    playFrames(drune, stream);
}

// Buttons on bytes 1 and 2 (0 is pressed), the wheel touched by bit 2 of byte 2 at byte 3.
TEST(Drune3AUsb, PanelReportDecoded) {
    struct Case {
        uint16_t firmware;
        unsigned buttons, sliders;
    };
    for (const Case& c : {Case{0x0100, 8, 0}, Case{0x0227, 10, 1}}) {
        SCOPED_TRACE(c.firmware);
        Drune3AUsbDevice counted(c.firmware);
        EXPECT_EQ(c.buttons, counted.device->getButtonCount());
        EXPECT_EQ(c.sliders, counted.device->getSliderCount());
    }
    {
        Drune3AUsbDevice drune(0x0227);
        ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_TRUE(drune.device->isInterfaceSupported(Qor_InterfaceType_IoPort));
        // Untouched panel: every byte 0xFF.
        drune.report({0xFF, 0xFF, 0xFF, 0xFF});
        bool pressed = true, touched = true;
        unsigned value = 0;
        for (unsigned b = 0; b < 10; ++b) {
            ASSERT_TRUE(drune.device->readButtonState(b, pressed));
            EXPECT_FALSE(pressed) << b;
        }
        ASSERT_TRUE(drune.device->readSliderState(0, touched, value));
        EXPECT_FALSE(touched);
        EXPECT_EQ(255u, value);

        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        drune.report({0x00, 0xFE, 0xF9, 0x80});
        const bool expected[10] = {true,  false, false, false, false,
                                   false, false, false, false, true};
        for (unsigned b = 0; b < 10; ++b) {
            ASSERT_TRUE(drune.device->readButtonState(b, pressed));
            EXPECT_EQ(expected[b], pressed) << b;
        }
        ASSERT_TRUE(drune.device->readSliderState(0, touched, value));
        EXPECT_TRUE(touched);
        EXPECT_EQ(128u, value);
        pressed = true;
        EXPECT_TRUE(drune.device->readButtonState(20, pressed));
        EXPECT_TRUE(pressed) << "past the buttons nothing is told";

        EXPECT_FALSE(drune.device->readSliderState(1, touched, value));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
        EXPECT_EQ("", drune.device->getSliderName(1));
        EXPECT_EQ(0u, drune.device->getSliderMax(1));
        EXPECT_EQ("Color-Wheel", drune.device->getSliderName(0));
        EXPECT_EQ(255u, drune.device->getSliderMax(0));
        EXPECT_EQ("Undo", drune.device->getButtonName(5));

        // A report that cannot be read tells nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        drune.transfer->stallNext(0x08);
        pressed = false;
        EXPECT_FALSE(drune.device->readButtonState(0, pressed));
        EXPECT_FALSE(pressed);
    }
}

TEST(Drune3AUsb, TouchKeyControllerByFirmwareAndSerial) {
    struct Case {
        uint16_t firmware;
        uint32_t serial;
        bool updatable;
    };
    for (const Case& c :
         {Case{0x0106, 653001, false}, Case{0x0150, 653000, false}, Case{0x0150, 653001, true}}) {
        SCOPED_TRACE(c.serial);
        Drune3AUsbDevice drune(c.firmware, c.serial);
        ASSERT_TRUE(drune.device->open(false)) << Qor_Object::getLastErrorDescription();
        // The serial is the record's, read at the open.
        ASSERT_EQ(c.serial, drune.device->getSerialNumber());
        EXPECT_EQ(1u, drune.device->getPeripheralFirmwareCount());
        EXPECT_EQ("Capsens", drune.device->getPeripheralName(0));
        EXPECT_EQ(c.updatable, drune.device->canUpdatePeripheral(0));
        EXPECT_EQ(c.updatable, drune.device->needUpdatePeripheral(0));
        EXPECT_EQ("", drune.device->getPeripheralName(1));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
        EXPECT_FALSE(drune.device->canUpdatePeripheral(1));
    }
    // Without a provisioned image nothing is sent to the controller.
    if (Qor_Drune3A_Capsens::hasCapsensImage()) GTEST_SKIP() << "an image is provisioned";
    Drune3AUsbDevice drune(0x0227, 653001);
    ASSERT_TRUE(drune.device->open(true));
    EXPECT_EQ(nullptr, drune.device->getCapsensFirmware().image);
    EXPECT_FALSE(drune.device->updatePeripheral(0, false));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(requestsOf(*drune.transfer, 0x46).empty());
}

// The live configuration: flags from the record, addresses from request 0x53, the MAC from
// 0x29; the DNS list replaced.
TEST(Drune3AUsb, CurrentIpConfigurationOverUsb) {
    {
        Drune3AUsbDevice old(0x0205);
        ASSERT_TRUE(old.device->open(false));
        bool enabled, dhcp;
        Qor_HostAddress address, mask, gateway;
        Bytes mac;
        std::list<Qor_HostAddress> dns;
        EXPECT_FALSE(
            old.device->getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
        EXPECT_EQ(Qor_Error_Qor_FirmwareTooOld, Qor_Object::getLastError());
        EXPECT_FALSE(old.device->getLocalNetworkAddress().isValid());
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        EXPECT_FALSE(old.device->isDnsSupported());
        EXPECT_TRUE(old.device->isDhcpReleaseSupported());
    }
    Drune3AUsbDevice drune(0x0210);
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(drune.device->isDnsSupported());
    using Reply = ScriptedUsbTransfert::Reply;
    drune.transfer->script(
        0x53, {Reply{{10, 0, 0, 7, 255, 255, 0, 0, 10, 0, 0, 1, 9, 9, 9, 9, 9, 9, 10, 0, 0, 53}}});
    drune.transfer->script(0x29, {Reply{{2, 0, 0x4D, 0x5A, 1, 2}}});
    bool enabled = false, dhcp = true;
    Qor_HostAddress address, mask, gateway;
    Bytes mac;
    std::list<Qor_HostAddress> dns{Qor_HostAddress(1, 1, 1, 1)};
    EXPECT_FALSE(
        drune.device->getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(
            drune.device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns))
            << Qor_Object::getLastErrorDescription();
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(dhcp);
        EXPECT_EQ(Qor_HostAddress(10, 0, 0, 7), address);
        EXPECT_EQ(Qor_HostAddress(255, 255, 0, 0), mask);
        EXPECT_EQ(Qor_HostAddress(10, 0, 0, 1), gateway);
        ASSERT_EQ(1u, dns.size()) << "a second read must not grow the list";
        EXPECT_EQ(Qor_HostAddress(10, 0, 0, 53), dns.front());
        EXPECT_EQ((Bytes{2, 0, 0x4D, 0x5A, 1, 2}), mac);
    }
    EXPECT_EQ(Qor_HostAddress(10, 0, 0, 7), drune.device->getLocalNetworkAddress());
    EXPECT_EQ(Qor_HostAddress(255, 255, 0, 0), drune.device->getNetworkMask());
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    EXPECT_TRUE(drune.device->getNetworkStatus(status));
    EXPECT_EQ(Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported, status);

    // A cut reply is no configuration: the outputs stay, and the reason is the cut, not the
    // bad adapter index asked before.
    drune.transfer->script(0x53, {Reply{{10, 0, 0, 8}}});
    EXPECT_FALSE(
        drune.device->getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_FALSE(
        drune.device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Error_Qor_InternalUsbError, Qor_Object::getLastError());
    EXPECT_EQ(Qor_HostAddress(10, 0, 0, 7), address);
    EXPECT_EQ(1u, dns.size());
    EXPECT_TRUE(drune.device->isOpen());
}

// Before 2.10 the device goes from live DMX to its show only through a restart (request
// 0x32), and one it refuses leaves the mode as it was; from 2.10 the mode is set directly.
TEST(Drune3AUsb, StandAloneModeByFirmware) {
    for (uint16_t firmware : {uint16_t(0x0205), uint16_t(0x0210)}) {
        SCOPED_TRACE(firmware);
        Drune3AUsbDevice drune(firmware);
        ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
        ASSERT_EQ(Qor_OrbDevice::Mode_DmxInOut, drune.device->getMode());
        drune.transfer->clearLog();
        EXPECT_TRUE(drune.device->setMode(Qor_OrbDevice::Mode_DmxInOut));
        EXPECT_TRUE(drune.transfer->controls().empty()) << "the mode it is in costs nothing";
        const bool restarts = firmware < 0x0210;
        if (restarts) drune.transfer->stallNext(0x32);
        EXPECT_EQ(!restarts, drune.device->setMode(Qor_OrbDevice::Mode_StandAlone));
        EXPECT_EQ(restarts ? 1u : 0u, requestsOf(*drune.transfer, 0x32).size());
        EXPECT_EQ(restarts ? 0u : 1u, requestsOf(*drune.transfer, 0x06).size());
        EXPECT_EQ(restarts ? Qor_OrbDevice::Mode_DmxInOut : Qor_OrbDevice::Mode_StandAlone,
                  drune.device->getMode());
    }
}

// The bootloader is asked for (request 0x01) only once the device is back in live DMX.
TEST(Drune3AUsb, BootloaderAskedFromLiveModeOnly) {
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        Drune3AUsbDevice drune(0x0227);
        ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(drune.device->setMode(Qor_OrbDevice::Mode_StandAlone));
        drune.transfer->clearLog();
        if (refused) drune.transfer->stallNext(0x06);
        EXPECT_EQ(!refused, drune.device->enterBootloaderMode(false, 0))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(refused ? 0u : 1u, requestsOf(*drune.transfer, 0x01).size());
        const auto controls = drune.transfer->controls();
        ASSERT_FALSE(controls.empty());
        EXPECT_EQ(0x06, controls.front().request);
        EXPECT_EQ(Qor_OrbDevice::Mode_DmxInOut, controls.front().value);
        if (!refused) {
            EXPECT_EQ(Qor_DeviceState_Restarting, drune.device->getDeviceState());
        }
    }
}
