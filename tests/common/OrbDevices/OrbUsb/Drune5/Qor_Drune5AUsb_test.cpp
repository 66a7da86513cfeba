/*
 * Checks a Qor_Drune5AUsb, built by the device factory, against a scripted USB connection. The
 * fixture prepares the secrets, the device's record and the replies before it creates the device;
 * each test then changes replies or connection abilities and compares results, last error and
 * logged requests. Some tests leave the device closed on purpose, because those answers depend on
 * the firmware number alone or must fail before the open.
 */
#include "OrbDevices/OrbUsb/Drune5/Qor_Drune5AUsb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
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
using Record = Qor_Drune5A::Configuration;

// One set of keys, made on first use, serves all fixtures. The public point written to the secrets
// and the side that answers the link must belong together, or the link could not be agreed.
EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

// A Drune5A on a scripted connection built by the factory: its record in 64-byte blocks, the
// stack always ready, a Wi-Fi module that reports no status (so the driver does not start its
// channel), an erased show memory and the link played by deviceKeys().
struct Drune5AUsbDevice {
    explicit Drune5AUsbDevice(uint16_t firmware = 0x0024, bool provisioned = true) {
        // The file is written even without the point, so the unprovisioned case is a secrets file
        // that lacks this entry. This happens before the device exists, and so before an open can
        // look for it.
        if (provisioned) secrets.set("drune5a_usb.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.write();
        record = Qor_Drune5A::DefaultConfiguration;
        // The serial repeats the one in the USB identity below. The last test expects these three
        // header values in the record that is written after a restore of the defaults, with the
        // product code as 0x80000000 | 55 = 0x80000037.
        record.header.serialNumber = 601500;
        record.header.productCode = 0x80000000u | 55;
        record.header.headerWord = 0x0A0B0C0Du;
        transfer = std::make_shared<ScriptedUsbTransfert>(
            usbModelIdentity(Qor_Drune5AUsb::Pid, firmware, 601500));
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        // The record's raw memory is copied into the reply, so later changes to the record member
        // do not reach the scripted device.
        scriptRecordReads(*transfer, Bytes(bytes, bytes + sizeof record));
        transfer->script(0x26, {Reply{{0}}});
        transfer->script(0x49, {Reply{{1, 0, 0, 0}}});
        transfer->script(0x15, {Reply{Bytes(64, 0xFF)}});
        // The answering side updates cryptoState later, while the device opens. The fixture
        // therefore has to stay in place for as long as the transfer can be asked.
        answerEccLink(*transfer, deviceKeys(), cryptoState);
        built = Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        // Both pointers refer to the same object. This one is null if the factory built another
        // class, which is why the tests check it first; the other one is used for the release.
        device = dynamic_cast<Qor_Drune5AUsb*>(built);
    }
    ~Drune5AUsbDevice() {
        // Outstanding transfers finish while the device still exists; deleting it first could
        // leave one of them without its target.
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    // The port report the device answers to request 0x08 from now on.
    void report(Bytes bytes) { transfer->script(0x08, {Reply{std::move(bytes)}}); }

    TestSecretsFile secrets;
    Record record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    // Starts at 1 and stands at 3 once the link is agreed, so a test can tell from it whether an
    // open got that far.
    int cryptoState = 1;
    Qor_Device* built = nullptr;
    Qor_Drune5AUsb* device = nullptr;
};

}  // namespace

TEST(Drune5AUsb, IdentityUniversesAndFirmwareChannels) {
    Drune5AUsbDevice drune;
    ASSERT_NE(drune.device, nullptr) << "the factory builds the model for 0x0581";
    Qor_Drune5AUsb& device = *drune.device;
    EXPECT_EQ("Qor_Drune5AUsb", device.getClassName());
    EXPECT_EQ(55, device.getDeviceTypeId());
    EXPECT_EQ(0x0580, device.getBootLoaderPid());
    EXPECT_EQ(2u, device.getUniversesCount());
    EXPECT_EQ(0x08, device.writeEndpointForAtCommand());
    // Both directions use endpoint number 8: in a USB endpoint address the top bit marks device to
    // host, so 0x08 | 0x80 = 0x88.
    EXPECT_EQ(0x88, device.readEndpointForAtCommand());
    EXPECT_EQ("OLD KEYS", device.getUserFirmwareChannelName(Qor_FirmwareChannel(3)));
    EXPECT_EQ(0u, device.getLibraryFirmwareVersion(Qor_FirmwareChannel(3)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(0x0100u, device.getLibraryFirmwareVersion(Qor_FirmwareChannel(2)));
    EXPECT_TRUE(Qor_Drune5AUsb::performStaticTest());
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(3, drune.cryptoState) << "the link was agreed";
    // Two universes mean indexes 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(nullptr, device.buildDmxUniverse(2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    for (uint32_t index : {0u, 1u}) {
        // The caller owns a universe it builds, hence the unique_ptr, which releases it before the
        // next index is built.
        std::unique_ptr<Qor_DmxUniverse> universe(device.buildDmxUniverse(index));
        ASSERT_NE(universe, nullptr);
        auto* marrow =
            dynamic_cast<Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse*>(universe.get());
        ASSERT_NE(marrow, nullptr);
        // The two lines differ: index 0 sends on 0x02 and lists three connector kinds, index 1
        // sends on 0x05 and lists two. Mixing them up fails here or at the connector count.
        EXPECT_EQ(index ? 0x05 : 0x02, marrow->getOutEndPoint());
        EXPECT_EQ(Qor_DmxUniverse::IoMode_NotSet, universe->getIoMode());
        EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
        EXPECT_EQ(index ? 2u : 3u, universe->getIoGenders().size());
    }
    auto boot = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(0x0580, 0x0100, 601500));
    Qor_Device* loader = Qor_OrbUsbDeviceFactory::create(boot, nullptr);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(54, loader->getDeviceTypeId());
    Qor_Device::DeleteDeviceAndNull(loader);
}

// Without the point in the secrets the open has to fail before the link starts, with the missing
// entry named in the error text.
TEST(Drune5AUsb, MissingKeyFailsTheOpen) {
    Drune5AUsbDevice drune(0x0024, false);
    ASSERT_NE(drune.device, nullptr);
    EXPECT_FALSE(drune.device->open(true));
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("drune5a_usb.ecc_qf"));
    EXPECT_EQ(1, drune.cryptoState) << "nothing agreed";
}

// The first read asks the device even right after the open, so the report's starting bytes
// (all ones, which would read as every key pressed) are never taken; a 1 bit is pressed; the
// wheel's position never reads past its last.
TEST(Drune5AUsb, KeysAndWheelFromTheReport) {
    Drune5AUsbDevice drune;
    Qor_Drune5AUsb& device = *drune.device;
    drune.report(Bytes(6, 0));
    bool pressed = false;
    // Just built: the device is asked (and not open yet, so the read fails).
    EXPECT_FALSE(device.readButtonState(0, pressed));
    EXPECT_FALSE(pressed);
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    drune.transfer->clearLog();
    // Starting from true shows that the read really writes the released state.
    pressed = true;
    ASSERT_TRUE(device.readButtonState(0, pressed));
    EXPECT_FALSE(pressed);
    // Exactly one request since the log was cleared: the value came from the device and not from
    // the report's initial content.
    EXPECT_EQ(1u, requestsOf(*drune.transfer, 0x08).size());
    EXPECT_EQ(24u, device.getButtonCount());
    EXPECT_EQ("Wheel 11", device.getButtonName(23));
    struct Case {
        Bytes report;
        unsigned pressedKey;  // 99: none
        bool touched;
        unsigned position;
    };
    // Key k is bit k % 8 of byte 1 + k / 8. In the first case 0x80 in byte 1 is key 7, and 0x10
    // 0x02 is 0x0210 = 528, reported although the wheel is not touched. In the third, 0xFFFF would
    // be 65535 and is held at 1529. The last sets byte 0 alone among the first four, which presses
    // nothing.
    for (const Case& c : {Case{{0, 0x80, 0, 0, 0x10, 0x02}, 7, false, 528},
                          Case{{0, 0, 0x10, 0, 0xF9, 0x05}, 12, true, 1529},
                          Case{{0, 0, 0, 0x80, 0xFF, 0xFF}, 23, true, 1529},
                          Case{{0xFF, 0, 0, 0, 0xF9, 0x05}, 99, false, 1529}}) {
        SCOPED_TRACE(Qor_ToolRunner::toHex(c.report));
        drune.transfer->clearLog();
        drune.report(c.report);
        // Each read within the polling period takes the last report.
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        for (unsigned key = 0; key < 24; ++key) {
            ASSERT_TRUE(device.readButtonState(key, pressed));
            EXPECT_EQ(key == c.pressedKey, pressed) << key;
        }
        bool touched = false;
        unsigned position = 0;
        ASSERT_TRUE(device.readSliderState(0, touched, position));
        EXPECT_EQ(c.touched, touched);
        EXPECT_EQ(c.position, position);
    }
    pressed = true;
    // A key past the last one succeeds here without writing the output, while the Drune4A returns
    // false for it. The result alone does not tell a caller that a state was read.
    EXPECT_TRUE(device.readButtonState(24, pressed));
    EXPECT_TRUE(pressed) << "left untouched";
    bool touched = false;
    unsigned position = 0;
    EXPECT_FALSE(device.readSliderState(1, touched, position));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(1529u, device.getSliderMax(0));
    EXPECT_EQ("Color-Wheel", device.getSliderName(0));
}

// Firmware gates, asked of devices that are not opened.
TEST(Drune5AUsb, GatesByFirmware) {
    struct Case {
        uint16_t firmware;
        bool rdm, selfTest, internet;
    };
    // The pairs 0x0F/0x10 and 0x1F/0x20 sit on either side of the RDM and self-test steps, so
    // those limits are exact. The internet functions are off at 0x20 and on at 0x30; the step
    // between is not pinned down.
    for (const Case& c : {Case{0x0F, false, false, false}, Case{0x10, true, false, false},
                          Case{0x1F, true, false, false}, Case{0x20, true, true, false},
                          Case{0x30, true, true, true}}) {
        SCOPED_TRACE(c.firmware);
        Drune5AUsbDevice drune(c.firmware);
        Qor_Drune5AUsb& device = *drune.device;
        // Built directly on the closed device. It is declared after the fixture and so destroyed
        // before it, which keeps its device pointer valid for its whole life.
        Qor_Drune5AUsb::Qor_Drune5DmxUniverse line(0, &device, {512, true, true, true});
        EXPECT_EQ(c.rdm, line.isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
        EXPECT_EQ(c.selfTest, line.isDmxSelfTestSupported());
        EXPECT_EQ(c.internet, device.isFindMeQuerySupported());
        EXPECT_EQ(c.internet, device.isCloudPinCodeSupported());
        EXPECT_EQ(c.internet, device.isModuleVersionSupported(0));
        EXPECT_FALSE(device.isModuleVersionSupported(1));
        // Below 0.20 the touch keys are not asked: they always take the image.
        drune.transfer->clearLog();
        // The self-test flag doubles as the test for firmware below 0x20, because both change at
        // the same step.
        if (!c.selfTest) {
            EXPECT_TRUE(device.needUpdateCapsens());
            EXPECT_TRUE(requestsOf(*drune.transfer, 0x55).empty());
        }
    }
}

// Peripherals: the Wi-Fi module needs asynchronous bulk transfers, the touch keys do not; an
// update the check refuses is refused before anything is sent.
TEST(Drune5AUsb, PeripheralsAndTheirChecks) {
    Drune5AUsbDevice drune;
    Qor_Drune5AUsb& device = *drune.device;
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(2u, device.getPeripheralFirmwareCount());
    EXPECT_EQ("Capsens", device.getPeripheralName(1));
    // Async support is switched off after the open, and the answers follow at once. They depend on
    // what the connection can do at the time of asking, as the switch back further down confirms.
    drune.transfer->setAsyncSupported(false);
    EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Wifi));
    EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Ethernet));
    EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_At));
    EXPECT_FALSE(device.canUpdatePeripheral(0));
    EXPECT_TRUE(device.canUpdatePeripheral(1));
    drune.transfer->setAsyncSupported(true);
    EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_Wifi));
    drune.transfer->clearLog();
    // Valid indexes are 0 and 1. The error text points the caller to canUpdatePeripheral(), the
    // check that belongs before an update.
    EXPECT_FALSE(device.updatePeripheral(2, false));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find(
                  "Please use canUpdatePeripheral() before using this method !"));
    // No touch-key image is provisioned: refused (19) before anything is sent.
    EXPECT_FALSE(device.updatePeripheral(1, false));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // The log was cleared before both refused updates, so this one check covers the two of them.
    EXPECT_TRUE(drune.transfer->controls().empty());
    EXPECT_NE(nullptr, device.getInterface(Qor_InterfaceType_Nsa));
    EXPECT_EQ(nullptr, device.getInterface(Qor_InterfaceType_FileManager));
}

// The default record the device is given equals a python3 struct build of the same fields;
// the Wi-Fi switch alone marks the record for a store.
TEST(Drune5AUsb, DefaultRecordEqualsAStructBuild) {
    Drune5AUsbDevice drune;
    Qor_Drune5AUsb& device = *drune.device;
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    // Moves the device's record away from its defaults, so that the restore below has a change to
    // undo.
    ASSERT_TRUE(device.setSettingValue(11, Qor_Variant(false)));
    // The cast makes the lookup start in Qor_OrbDevice on a const object, which selects the query
    // declared there.
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    EXPECT_EQ(0, device.getConfiguration().wifiEnabled);
    drune.transfer->clearLog();
    ASSERT_TRUE(device.restoreDefaultSettings(true)) << Qor_Object::getLastErrorDescription();
    const Bytes written = recordWritesOf(*drune.transfer);
    // Checked ahead of the python3 test, so the size of the stored record is verified even where
    // the comparison is skipped.
    ASSERT_EQ(208u, written.size());
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    // The leading < asks struct for little-endian fields without padding, and the format adds up
    // to the same 208 bytes. Short strings are filled with zeros to their width, and the list of
    // four numbers taken three times supplies the 12 values of 12H. A padding byte or a moved
    // field in the record would shift what follows and break the match.
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack("
        "'<III10s10sBBBB12HIi4sddBBBBBBHBBBBB32sBBBB32s32sHHHB', 601500, 0x80000037, "
        "0x0A0B0C0D, b'Drune5A', b'', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0, -300, b'', "
        "40.75, -73.95, 0, 0, 2, 0, 0, 0, 52, 3, 0, 1, 0, 1, b'', 1, 1, 0, 0, b'', b'', 2430, "
        "2431, 2431, 1).hex())\"");
    // Comparing as hex makes a mismatch readable byte by byte in the failure output.
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(written));
}
