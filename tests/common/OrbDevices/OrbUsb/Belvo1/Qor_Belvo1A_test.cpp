#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ATransition.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;

// The secrets cache keeps the first key it read: every test shares one device key pair.
EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

Bytes recordOf(const Qor_Belvo1A::Configuration& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

// A console on USB: its record in 64-byte blocks, the stack always ready and the link's key
// agreement played by deviceKeys().
struct Belvo1ADevice {
    explicit Belvo1ADevice(uint16_t release = 0x0101, uint32_t serial = 800100) {
        secrets.set("belvo1a.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("belvo1atransition.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.write();
        record = Qor_Belvo1AConfiguration::Default;
        record.serialNumber = serial;
        record.productCode = 0x8000002Eu;
        record.deviceWord = 0x01020304u;
        std::memcpy(record.password, "pw", 2);
        record.startingScene = 4;
        transfer = std::make_shared<ScriptedUsbTransfert>(
            usbModelIdentity(Qor_Belvo1A::Pid, release, serial));
        const Bytes bytes = recordOf(record);
        for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            transfer->scriptAt(
                0x02, block, 0,
                {Reply{Bytes(bytes.begin() + long(from), bytes.begin() + long(to))}});
        }
        transfer->script(0x26, {Reply{{0}}});
        answerEccLink(*transfer, deviceKeys(), cryptoState);
        built = Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        device = dynamic_cast<Qor_Belvo1A*>(built);
        transition = dynamic_cast<Qor_Belvo1ATransition*>(built);
    }
    ~Belvo1ADevice() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    // The bytes of the record writes since the log was last cleared.
    Bytes written() const { return recordWritesOf(*transfer); }
    TestSecretsFile secrets;
    Qor_Belvo1A::Configuration record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    Qor_Device* built = nullptr;
    Qor_Belvo1A* device = nullptr;
    Qor_Belvo1ATransition* transition = nullptr;
};

}  // namespace

// The release number picks the model: this one from 0x90; below it (and 0, a tunnelled
// transfer that cannot tell) the transition firmware's model, not this one.
TEST(Belvo1A, ReleaseNumberPicksTheModel) {
    for (uint16_t release : {uint16_t(0x90), uint16_t(0x0101)}) {
        Belvo1ADevice belvo(release);
        ASSERT_NE(belvo.device, nullptr) << release;
        EXPECT_EQ(belvo.device->getDeviceTypeId(), 46);
        EXPECT_EQ(belvo.device->getClassName(), "Qor_Belvo1A");
    }
    for (uint16_t release : {uint16_t(0x8F), uint16_t(5), uint16_t(0)}) {
        Belvo1ADevice belvo(release);
        EXPECT_EQ(belvo.device, nullptr) << release;
        ASSERT_NE(belvo.transition, nullptr) << release;
        EXPECT_EQ(belvo.transition->getDeviceTypeId(), 45);
    }
}

TEST(Belvo1A, OpenReadsTheRecordAndStoresItBackWhole) {
    Belvo1ADevice belvo;
    ASSERT_TRUE(belvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(belvo.cryptoState, 3);
    EXPECT_EQ(belvo.device->getSerialNumber(), 800100u);
    EXPECT_EQ(belvo.device->getName(), "DEFAULT");
    EXPECT_EQ(belvo.device->getUniversesCount(), 1u);
    EXPECT_EQ(belvo.device->buildDmxUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);

    // An outside record shorter than 90 bytes changes nothing.
    Bytes outside = recordOf(belvo.record);
    outside[84] = 9;
    outside.resize(89);
    EXPECT_FALSE(belvo.device->loadExternalConfiguration(outside));
    EXPECT_EQ(belvo.device->getConfiguration().startingScene, 4);
    // One of another device is refused (31) and changes nothing either.
    outside.resize(90);
    outside[4] ^= 1;
    EXPECT_FALSE(belvo.device->loadExternalConfiguration(outside));
    EXPECT_EQ(Qor_Object::getLastError(), 31);
    EXPECT_EQ(belvo.device->getConfiguration().startingScene, 4);

    // No clock, so no "Last scene played": "Scene 1" is the first choice, stored as 0, and a
    // name that is no choice is refused (28) and stores nothing. The rest goes back as read,
    // the shorter name zero-padded.
    ASSERT_TRUE(
        belvo.device->setSettingValue(Qor_Belvo1A::SUID_Name, Qor_Variant(std::string("Stage"))));
    Qor_SettingItem* start = belvo.device->getSettingItemByUID(Qor_Belvo1A::SUID_StartingScene);
    ASSERT_NE(start, nullptr);
    const std::list<Qor_Variant> allowed = start->getAllowedValues();
    const std::vector<Qor_Variant> choices(allowed.begin(), allowed.end());
    ASSERT_EQ(choices.size(), 255u);
    EXPECT_NE(choices.front().toString().find("Scene 1"), std::string::npos);
    EXPECT_EQ(start->getValue().toString(), choices[4].toString());  // word 4: "Scene 5"
    EXPECT_FALSE(belvo.device->setSettingValue(Qor_Belvo1A::SUID_StartingScene,
                                               Qor_Variant(std::string("no such scene"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(belvo.device->getConfiguration().startingScene, 4);
    ASSERT_TRUE(belvo.device->setSettingValue(Qor_Belvo1A::SUID_StartingScene, choices.front()));
    belvo.transfer->clearLog();
    ASSERT_TRUE(belvo.device->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    const Bytes written = belvo.written();
    ASSERT_EQ(written.size(), 90u);
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<III10s10sBBBB12HIidd"
        "Hi', 800100, 0x8000002E, 0x01020304, b'Stage', b'pw', 31, 3, 27, 10,"
        " *([100, 18, 2, 1] * 3), 0, 60, 43.6, 3.883, 0, 1).hex())\"");
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(written));
}

TEST(Belvo1A, DefaultsKeepTheDevicesIdentity) {
    Belvo1ADevice belvo;
    ASSERT_TRUE(belvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    belvo.transfer->clearLog();
    ASSERT_TRUE(belvo.device->restoreDefaultSettings(false))
        << Qor_Object::getLastErrorDescription();
    Bytes expected = recordOf(Qor_Belvo1AConfiguration::Default);
    std::memcpy(expected.data(), &belvo.record, 12);
    const Bytes written = belvo.written();
    ASSERT_EQ(written.size(), 90u);
    EXPECT_EQ(Qor_ToolRunner::toHex(written), Qor_ToolRunner::toHex(expected));
}

TEST(Belvo1A, NextButtonFirmwareChannelsAndRdm) {
    struct Case {
        uint16_t firmware;
        bool rdm;
    };
    // Firmware this old does not open: the universe is asked as built.
    for (const Case& c : {Case{0x00FF, false}, Case{0x0100, true}}) {
        Belvo1ADevice belvo(c.firmware);
        std::unique_ptr<Qor_DmxUniverse> universe(belvo.device->buildDmxUniverse(0));
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm), c.rdm) << c.firmware;
        EXPECT_EQ(universe->isDmxSelfTestSupported(), c.firmware > 0x00FF);
    }
    Belvo1ADevice belvo;
    ASSERT_TRUE(belvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(belvo.device->getButtonName(0), "Next");
    for (uint8_t state : {uint8_t(0xFE), uint8_t(0xFF)}) {
        // Reads within the port's 10 ms period are not repeated.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        belvo.transfer->script(0x08, {Reply{{0xFF, state}}});
        bool pressed = state != 0xFE;
        ASSERT_TRUE(belvo.device->readButtonState(0, pressed))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(pressed, state == 0xFE);
    }
    bool pressed = false;
    EXPECT_FALSE(belvo.device->readButtonState(1, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    EXPECT_EQ(belvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0101u);
    EXPECT_EQ(belvo.device->getFirmwareSize(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(belvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(Qor_Belvo1A::performStaticTest());
}

// The device recovers each frame with the ISAAC keystream of the agreed secret.
TEST(Belvo1A, FramesGoOutUnderTheAgreedLink) {
    Belvo1ADevice belvo;
    ASSERT_TRUE(belvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* out = belvo.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Issac<256u> stream;
    stream.init(1, deviceKeys().secret().data());
    for (int frame = 0; frame < 2; ++frame) {
        Qor_DmxSecuredBuffer buffer(512);
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 5 + frame) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        belvo.transfer->drain();
        const auto bulks = bulksOf(*belvo.transfer, 0x02);
        ASSERT_EQ(bulks.size(), size_t(frame + 1));
        const Bytes& sent = bulks.back().data;
        ASSERT_EQ(sent.size(), 512u);
        for (uint32_t word = 0; word < 128; ++word) {
            uint32_t value = 0;
            std::memcpy(&value, sent.data() + 4 * word, 4);
            value ^= stream.rgn();
            for (uint32_t b = 0; b < 4; ++b)
                ASSERT_EQ((value >> (8 * b)) & 0xFF, ((4 * word + b) * 5 + frame) & 0xFF)
                    << frame << " " << word;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

namespace {
// The transition firmware is always older than the library's Belvo1A firmware, so a device
// never opens fully; this one accepts it, and its stack-ready limit is cut short so that a
// device that never gets ready is seen quickly.
class TestTransition : public Qor_Belvo1ATransition {
public:
    TestTransition(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object("Qor_Belvo1ATransition"),
          Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
          Qor_Belvo1ATransition(std::move(transfer), bus) {}
    uint32_t getStackReadyLimitMs() const override { return 40; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 1; }
};
}  // namespace

// Transition firmware 5 stores the record whole, older firmware without its last word (the
// power-up IO mode, a setting only firmware 5 offers).
TEST(Belvo1ATransition, RecordLengthAndIoModeFollowTheFirmware) {
    struct Case {
        uint16_t firmware;
        size_t written;
        bool ioMode;
    };
    for (const Case& c : {Case{5, 90, true}, Case{4, 86, false}}) {
        SCOPED_TRACE(c.firmware);
        Belvo1ADevice belvo(c.firmware);
        auto* transition = new TestTransition(belvo.transfer, nullptr);
        ASSERT_TRUE(transition->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(transition->getSettingItemByUID(Qor_Belvo1ATransition::SUID_IoMode) != nullptr,
                  c.ioMode);
        Qor_Variant mode;
        transition->getSettingValue(Qor_Belvo1ATransition::SUID_IoMode, mode);
        EXPECT_EQ(mode.to_Qor_StringVariant().getName(), Qor_WString(L"Output"));
        belvo.transfer->clearLog();
        ASSERT_TRUE(transition->storeSettings(true)) << Qor_Object::getLastErrorDescription();
        const Bytes written = belvo.written();
        const Bytes expected = recordOf(belvo.record);
        ASSERT_EQ(written.size(), c.written);
        EXPECT_EQ(written, Bytes(expected.begin(), expected.begin() + long(c.written)));
        // Another device's record is refused (31) before it could take this one's identity.
        Bytes other = expected;
        other[0] ^= 1;
        EXPECT_FALSE(transition->loadExternalConfiguration(other));
        EXPECT_EQ(Qor_Object::getLastError(), 31);
        EXPECT_EQ(transition->getSerialNumber(), belvo.record.serialNumber);
        belvo.transfer->drain();
        Qor_Device* plain = transition;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
}

// The device is polled while it answers busy and ready at its first 0; one that stays busy
// is given up (17) instead of being polled for ever.
TEST(Belvo1ATransition, StackReadyPollIsBounded) {
    Belvo1ADevice belvo(5);
    auto* device = new TestTransition(belvo.transfer, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    belvo.transfer->clearLog();
    belvo.transfer->script(0x26, {Reply{{1}}, Reply{{1}}, Reply{{0}}});
    EXPECT_TRUE(device->isUsbStackReady());
    EXPECT_EQ(requestsOf(*belvo.transfer, 0x26).size(), 3u);
    std::vector<Reply> busy(100000, Reply{{1}});
    belvo.transfer->script(0x26, busy);
    EXPECT_FALSE(device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    belvo.transfer->drain();
    Qor_Device* plain = device;
    Qor_Device::DeleteDeviceAndNull(plain);
}

// The console keeps one computed show of up to 8 KiB: written in 256-byte blocks of
// request 0x15 at their byte address, read back in 64-byte blocks, with NSA shows through
// the adapter; neither interface is offered while the console is closed.
TEST(Belvo1A, ComputedShowInterfacesWhileOpen) {
    Belvo1ADevice belvo;
    ASSERT_NE(belvo.device, nullptr);
    EXPECT_FALSE(belvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
    EXPECT_FALSE(belvo.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    ASSERT_TRUE(belvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(belvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
    ASSERT_TRUE(belvo.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    auto* csa = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
        belvo.device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));
    ASSERT_NE(csa, nullptr);
    EXPECT_EQ(belvo.device->getInterface(Qor_InterfaceType_Nsa),
              static_cast<Qor_Interface*>(belvo.device->getNsaInterface()));
    EXPECT_EQ(belvo.device->getMaxShowSize(), 8192u);
    EXPECT_EQ(belvo.device->getMaxChannelCount(), 512u);
    EXPECT_EQ(belvo.device->getMaxPortTriggerCount(), 3u);
    EXPECT_EQ(static_cast<int>(belvo.device->getShowVersionNeedByDevice()), 0x102);

    Bytes memory(8192, 0);
    belvo.transfer->setResponder([&memory](const ScriptedUsbTransfert::Control& c, Reply& reply) {
        if (c.request != Qor_UsbCsaDevice::RequestShow) return false;
        const size_t at = c.value | (size_t(c.index) << 16);
        if (c.requestType & 0x80) {
            reply.data.assign(c.length, 0);
            for (size_t i = 0; i < c.length && at + i < memory.size(); ++i)
                reply.data[i] = memory[at + i];
        } else {
            for (size_t i = 0; i < c.data.size() && at + i < memory.size(); ++i)
                memory[at + i] = c.data[i];
        }
        return true;
    });
    Bytes image(600);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + 1);
    belvo.transfer->clearLog();
    belvo.transfer->scriptAt(Qor_UsbCsaDevice::RequestMemory, 0, 4, {Reply{{0x00, 0x20, 0, 0}}});
    Qor_CsaForCsaDevices& show = *belvo.device;
    ASSERT_TRUE(show.writeBinaryShow(image)) << Qor_Object::getLastErrorDescription();
    std::vector<size_t> blocks;
    for (const auto& c : requestsOf(*belvo.transfer, Qor_UsbCsaDevice::RequestShow))
        if (!(c.requestType & 0x80)) blocks.push_back(c.data.size());
    EXPECT_EQ(blocks, (std::vector<size_t>{256, 256, 256}));
    Bytes back(image.size());
    ASSERT_TRUE(show.readBinaryShow(0, back.data(), back.size()));
    EXPECT_EQ(back, image);
    belvo.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(belvo.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
}

// The transition firmware has no NSA adapter and its computed show only from firmware 3
// (channel limit 256).
TEST(Belvo1ATransition, ComputedShowFromFirmwareThree) {
    for (uint16_t firmware : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(firmware);
        Belvo1ADevice belvo(firmware);
        auto* transition = new TestTransition(belvo.transfer, nullptr);
        ASSERT_TRUE(transition->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(transition->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone),
                  firmware == 3);
        EXPECT_FALSE(transition->isInterfaceSupported(Qor_InterfaceType_Nsa));
        EXPECT_EQ(transition->getMaxChannelCount(), 256u);
        belvo.transfer->drain();
        Qor_Device* plain = transition;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
}
