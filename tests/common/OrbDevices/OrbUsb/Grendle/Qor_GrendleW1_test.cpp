#include "OrbDevices/OrbUsb/Grendle/Qor_GrendleW1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;

// The secrets cache keeps the first value it read: every test shares one key pair and IV.
EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}
const Bytes& linkIv() {
    static const Bytes iv = Qor_ToolRunner::randomBytes(16, 31);
    return iv;
}

Bytes recordOf(const Qor_GrendleW1::Configuration& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

// A scripted GrendleW1: its record in 64-byte blocks, the stack always ready and the link's
// key agreement played by deviceKeys().
struct GrendleUsb {
    explicit GrendleUsb(uint16_t firmware = 0x0200, uint32_t serial = 2000100) {
        secrets.set("grendlew1.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("grendlew1.link_iv", linkIv());
        secrets.write();
        record = Qor_GrendleW1::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000043u;
        record.header.headerWord = 0x0A0B0C0Du;
        transfer = TestUsbModel::scripted(serial, "3-1", "", firmware, Qor_GrendleW1::Pid);
        const Bytes bytes = recordOf(record);
        for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            transfer->scriptAt(
                0x02, block, 0,
                {Reply{Bytes(bytes.begin() + long(from), bytes.begin() + long(to))}});
        }
        transfer->script(0x26, {Reply{{0}}});
        answerEccLink(*transfer, deviceKeys(), cryptoState);
        device = dynamic_cast<Qor_GrendleW1*>(Qor_OrbUsbDeviceFactory::create(transfer, nullptr));
    }
    ~GrendleUsb() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    Bytes written() const { return recordWritesOf(*transfer); }
    TestSecretsFile secrets;
    Qor_GrendleW1::Configuration record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    Qor_GrendleW1* device = nullptr;
};

}  // namespace

// The default record as python3's struct packs the same fields, its check word included.
TEST(GrendleW1, DefaultRecordMatchesPythonStruct) {
    EXPECT_EQ(Qor_GrendleW1::DefaultConfiguration.parameterCheck, -15790);
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; p=[15625,18,42,72,18,6,60,60,72,12,1,3,51,5];"
        " sys.stdout.write(struct.pack('<III10s10sBBBB16HIi4xddH18x14Ii', 0xFFFFFFFF, 0, 0,"
        " b'DEFAULT', b'', 31, 3, 27, 10, *([100, 18, 2, 0] * 4), 0, 60, 43.6, 3.883, 99, *p,"
        " 255 - sum(p)).hex())\"");
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(recordOf(Qor_GrendleW1::DefaultConfiguration)));
}

TEST(GrendleW1, RecordStoreAndDefaults) {
    GrendleUsb grendle;
    ASSERT_NE(grendle.device, nullptr);
    EXPECT_EQ(grendle.device->getDeviceTypeId(), 67);
    ASSERT_TRUE(grendle.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(grendle.cryptoState, 3);
    EXPECT_EQ(grendle.device->getSerialNumber(), 2000100u);

    // Unchanged: nothing written, no restart, whatever the flag.
    grendle.transfer->clearLog();
    EXPECT_TRUE(grendle.device->storeSettings(false));
    EXPECT_TRUE(grendle.transfer->controls().empty());

    Bytes outside = recordOf(grendle.record);
    outside.resize(175);
    EXPECT_FALSE(grendle.device->loadExternalConfiguration(outside));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    ASSERT_TRUE(grendle.device->setSettingValue(Qor_GrendleW1::SUID_Name,
                                                Qor_Variant(std::string("Desk"))));
    grendle.transfer->clearLog();
    ASSERT_TRUE(grendle.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    // The name field goes zero-padded: nothing of the longer name before it.
    Bytes expected = recordOf(grendle.record);
    std::memset(expected.data() + 12, 0, 10);
    std::memcpy(expected.data() + 12, "Desk", 4);
    EXPECT_EQ(Qor_ToolRunner::toHex(grendle.written()), Qor_ToolRunner::toHex(expected));

    // Defaults with the flag: the default record under this console's identity, then nothing.
    grendle.transfer->clearLog();
    ASSERT_TRUE(grendle.device->restoreDefaultSettings(true))
        << Qor_Object::getLastErrorDescription();
    Bytes defaults = recordOf(Qor_GrendleW1::DefaultConfiguration);
    std::memcpy(defaults.data(), &grendle.record, 12);
    EXPECT_EQ(Qor_ToolRunner::toHex(grendle.written()), Qor_ToolRunner::toHex(defaults));
    // Record writes and the stack-ready polls after them only: no restart, no reload.
    for (const auto& control : grendle.transfer->controls()) {
        EXPECT_TRUE(control.request == 0x02 || control.request == 0x26) << int(control.request);
        if (control.request == 0x02) {
            EXPECT_EQ(control.requestType, 0x40);
        }
    }
}

TEST(GrendleW1, UniversesFirmwareAndBootloader) {
    GrendleUsb grendle;
    EXPECT_EQ(grendle.device->buildDmxUniverse(4), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    std::unique_ptr<Qor_DmxUniverse> first(grendle.device->buildDmxUniverse(0));
    std::unique_ptr<Qor_DmxUniverse> second(grendle.device->buildDmxUniverse(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
    EXPECT_FALSE(second->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
    EXPECT_EQ(second->getIoMode(), Qor_DmxUniverse::IoMode_Output);
    EXPECT_EQ(grendle.device->getFirmwareSize(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(grendle.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(grendle.device->canUpdateBootloader());
    GrendleUsb old(3);
    EXPECT_FALSE(old.device->canUpdateBootloader());
}

// A frame's packet leaves enciphered under the agreed AES-128 key and the model's IV: openssl
// recovers the channel values from byte 8 on.
TEST(GrendleW1, DmxPacketsDecryptWithOpenssl) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    GrendleUsb grendle;
    ASSERT_TRUE(grendle.device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* universe = grendle.device->getDmxUniverse(2);
    ASSERT_NE(universe, nullptr);
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, (c * 7 + 3) & 0xFF);
    ASSERT_TRUE(universe->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    grendle.transfer->drain();
    const auto bulks = bulksOf(*grendle.transfer, 0x01);
    ASSERT_EQ(bulks.size(), 1u);
    const Bytes& packet = bulks[0].data;
    ASSERT_EQ(packet.size(), 536u);
    const std::string cipherHex = Qor_ToolRunner::toHex(Bytes(packet.begin() + 8, packet.end()));
    const std::string plainHex =
        runTool("echo " + cipherHex + " | xxd -r -p | openssl enc -d -aes-128-cbc -nopad -K " +
                Qor_ToolRunner::toHex(
                    Bytes(deviceKeys().secret().begin(), deviceKeys().secret().begin() + 16)) +
                " -iv " + Qor_ToolRunner::toHex(linkIv()) + " | xxd -p | tr -d '\\n'");
    ASSERT_EQ(plainHex.size(), 528u * 2);
    for (uint32_t c = 0; c < 512; ++c)
        ASSERT_EQ(plainHex.substr(2 * (16 + c), 2),
                  Qor_ToolRunner::toHex(Bytes{uint8_t((c * 7 + 3) & 0xFF)}))
            << c;
}

// A 7-byte push through the high-speed IN path replaces the panel's state: bit 0 clear is
// "HOME" pressed, the top bits of the last byte are encoder 0's... and a push of another size
// is ignored. Nothing is ever read from the device for it.
TEST(GrendleW1, PushedPanelState) {
    GrendleUsb grendle;
    ASSERT_TRUE(grendle.device->open(true)) << Qor_Object::getLastErrorDescription();
    auto* panel =
        dynamic_cast<Qor_IoPortInterface*>(grendle.device->getInterface(Qor_InterfaceType_IoPort));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->usePortPolling());
    EXPECT_EQ(panel->getButtonName(0), "HOME");
    EXPECT_EQ(panel->getButtonName(37), "BEAT");
    EXPECT_EQ(panel->getButtonName(38), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(panel->getEncoderName(0), "Rotary1");
    EXPECT_EQ(panel->getOutputDescriptionVector().size(), 37u);
    EXPECT_EQ(panel->getButtonOutputMap().size(), 37u);

    auto push = [&](const Bytes& state) {
        Bytes packet(10 + state.size(), 0);
        const uint16_t count = static_cast<uint16_t>(state.size());
        std::memcpy(packet.data() + 8, &count, 2);
        std::memcpy(packet.data() + 10, state.data(), state.size());
        grendle.device->processIoPortHighSpeed(packet);
    };
    grendle.transfer->clearLog();
    struct Case {
        Bytes state;
        bool home, beat;
        bool rotary[3];  // encoder 0's three event flags
    };
    const Case cases[] = {
        {{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, false, {false, false, false}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xDF, 0xFE, 0xFF}, false, true, {true, false, false}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0xFF}, false, false, {false, true, true}},
    };
    for (const Case& c : cases) {
        push(c.state);
        bool pressed = false;
        ASSERT_TRUE(panel->readButtonState(0, pressed));
        EXPECT_EQ(pressed, c.home);
        ASSERT_TRUE(panel->readButtonState(37, pressed));
        EXPECT_EQ(pressed, c.beat);
        bool first = false, second = false, third = false;
        ASSERT_TRUE(panel->getEncoderEvent(0, first, second, third));
        EXPECT_EQ((std::vector<bool>{first, second, third}),
                  (std::vector<bool>{c.rotary[0], c.rotary[1], c.rotary[2]}));
    }
    // Six bytes change nothing.
    push({0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    bool pressed = true;
    ASSERT_TRUE(panel->readButtonState(0, pressed));
    EXPECT_FALSE(pressed);
    bool a, b, c;
    EXPECT_FALSE(panel->getEncoderEvent(4, a, b, c));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(grendle.transfer->controls().empty()) << "no polling";
    // LED values go out as one request 8 write.
    const Bytes leds(37, 0x80);
    ASSERT_TRUE(panel->sendOutputValue(leds)) << Qor_Object::getLastErrorDescription();
    const auto writes = requestsOf(*grendle.transfer, 0x08);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].requestType, 0x40);
    EXPECT_EQ(writes[0].data, leds);
}

// The console's screen is offered while it is open: 480 x 272 pixels of three bytes, a
// backlight up to 99 set by one packet, what is past it refused before anything is sent.
TEST(GrendleW1, ScreenWhileOpen) {
    GrendleUsb grendle;
    EXPECT_FALSE(grendle.device->isInterfaceSupported(Qor_InterfaceType_Screen));
    ASSERT_TRUE(grendle.device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(grendle.device->isInterfaceSupported(Qor_InterfaceType_Screen));
    auto* screen =
        dynamic_cast<Qor_ScreenInterface*>(grendle.device->getInterface(Qor_InterfaceType_Screen));
    ASSERT_NE(screen, nullptr);
    const Qor_ScreenInterface::ScreenInformations info = screen->getScreenInformations();
    EXPECT_EQ(info.width, 480);
    EXPECT_EQ(info.height, 272);
    EXPECT_EQ(info.depth, Qor_ScreenInterface::Depth24Bits);
    EXPECT_EQ(info.maxBacklight, 99);
    auto sentOut = [&] {
        size_t count = 0;
        for (const auto& bulk : grendle.transfer->bulks()) count += bulk.endpoint == 0x01;
        return count;
    };
    grendle.transfer->clearLog();
    EXPECT_FALSE(screen->setBacklight(100));
    EXPECT_EQ(sentOut(), 0u);
    EXPECT_TRUE(screen->setBacklight(99)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(sentOut(), 1u);
}
