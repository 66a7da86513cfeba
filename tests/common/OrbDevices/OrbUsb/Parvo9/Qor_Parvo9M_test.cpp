/*
 * Runs the same checks over two sibling models, Qor_Parvo9M and Qor_Parvo9S, through templates
 * that take the model class and its expected values. Parvo9MDevice supplies a device on a scripted
 * USB transfer, whose replies are set per request and whose log shows what was sent. Tests clear
 * the log before a step they measure and drain the transfer before reading frames from it.
 * Settings tests follow a value from the setter through the stored 90-byte record and back through
 * a load; the frame test decodes what was sent with its own copy of the keystream.
 */
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9S.h"
#include "common/OrbDevices/OrbUsb/Parvo9/Parvo9MDevice.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Cryptography/IsaacStreamClear.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedUsbLog.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;

// What sets the two models apart, as a library user sees it.
struct ModelFacts {
    uint16_t pid;
    uint16_t bootPid;
    int typeId;
    int bootTypeId;
    // Both bounds are inclusive: the first and the last serial must open.
    uint32_t serialMin;
    uint32_t serialMax;
    std::string className;
    // The position in the list is the button index, and the list's size is the expected button
    // count.
    std::vector<std::string> buttons;
    // The largest value the input lines can form: 0xFFFF for sixteen lines, 255 for eight.
    unsigned maxPort;
    uint32_t scenes;
    uint32_t portTriggers;
    int showVersion;
};

// Checks one model in three stages: interfaces on opened devices at the serial bounds, fixed
// limits on a device that is not opened here, and the device type that the factory creates for the
// bootloader product id.
template <class M>
void expectModelFacts(const ModelFacts& facts) {
    SCOPED_TRACE(facts.className);
    expectSerialBounds(
        facts.serialMin, facts.serialMax,
        [](uint32_t serial) { return std::make_unique<Parvo9MDevice<M>>(serial); },
        [&](Parvo9MDevice<M>& parvo) {
            M& device = *parvo.device;
            EXPECT_EQ(parvo.cryptoState, 3);
            EXPECT_EQ(device.getClassName(), facts.className);
            EXPECT_EQ(device.getDeviceTypeId(), facts.typeId);
            EXPECT_EQ(device.getBootLoaderPid(), facts.bootPid);
            EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
            EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_Nsa));
            EXPECT_NE(device.getInterface(Qor_InterfaceType_Nsa), nullptr);
            EXPECT_NE(device.getInterface(Qor_InterfaceType_IoPort), nullptr);
            // An interface the model lacks gives null and leaves error 19, which the next line
            // reads before another call can replace it.
            EXPECT_EQ(device.getInterface(Qor_InterfaceType_Rtc), nullptr);
            EXPECT_EQ(Qor_Object::getLastError(), 19);
            // Support for the NSA interface depends on the open state: it was reported above and
            // must be gone after the close.
            device.close(Qor_DeviceState_Closed, Qor_Error_NoError);
            EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_Nsa));
        });
    Parvo9MDevice<M> parvo(facts.serialMin);
    M& device = *parvo.device;
    EXPECT_EQ(device.getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0101u);
    EXPECT_EQ(device.getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device.getFirmware(Qor_FirmwareChannel(3)), nullptr);
    EXPECT_EQ(device.getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(M::performStaticTest());
    EXPECT_EQ(device.getButtonCount(), facts.buttons.size());
    // The loop runs one index past the last button on purpose; that index must give an empty name.
    for (unsigned i = 0; i <= facts.buttons.size(); ++i)
        EXPECT_EQ(device.getButtonName(i), i < facts.buttons.size() ? facts.buttons[i] : "");
    EXPECT_EQ(device.getMaxPortCount(), facts.maxPort);
    EXPECT_EQ(device.getMaxSceneCount(), facts.scenes);
    EXPECT_EQ(device.getMaxTimeTriggerCount(), 0u);
    EXPECT_EQ(device.getMaxShowSize(), 73728u);
    EXPECT_EQ(device.getMaxPortTriggerCount(), facts.portTriggers);
    EXPECT_EQ(static_cast<int>(device.getShowVersionNeedByDevice()), facts.showVersion);

    // The bootloader product id builds the model's bootloader device.
    auto boot = std::make_shared<ScriptedUsbTransfert>(
        usbModelIdentity(facts.bootPid, 0x0100, facts.serialMin));
    // The factory returns a raw pointer that the test owns and gives back through
    // DeleteDeviceAndNull.
    Qor_Device* loader = Qor_OrbUsbDeviceFactory::create(boot, nullptr);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getDeviceTypeId(), facts.bootTypeId);
    Qor_Device::DeleteDeviceAndNull(loader);
}

TEST(Parvo9M, ProductIdsTypesSerialBoundsAndLimits) {
    expectModelFacts<Qor_Parvo9M>({0x0601,
                                   0x0600,
                                   53,
                                   52,
                                   771001,
                                   800000,
                                   "Qor_Parvo9M",
                                   {"Next", "Previous", "Dimmer"},
                                   0xFFFF,
                                   99,
                                   0xFFFF,
                                   259});
    // In both models the bootloader's product id and type id are one below the device's own:
    // 0x0590 and 50 against 0x0591 and 51.
    expectModelFacts<Qor_Parvo9S>({0x0591,
                                   0x0590,
                                   51,
                                   50,
                                   379001,
                                   420000,
                                   "Qor_Parvo9S",
                                   {"Next", "Previous", "Dimmer", "Func"},
                                   255,
                                   255,
                                   255,
                                   258});
}

// A device whose point is not provisioned does not open, and says which secret is missing.
TEST(Parvo9M, MissingDevicePointFailsTheOpen) {
    // The last argument leaves the device point out of the secrets.
    Parvo9MDevice<Qor_Parvo9M> parvo(780000, 0x0101, false);
    EXPECT_FALSE(parvo.device->open(true));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("parvo9m.ecc_qf"), std::string::npos);
    // No frame data may have left on the bulk pipe when the open fails.
    EXPECT_TRUE(bulksOf(*parvo.transfer, 0x02).empty());
}

// The defaults keep the device's identity words and are the record python builds.
template <class M>
void expectDefaultsWritten(uint32_t serial) {
    Parvo9MDevice<M> parvo(serial);
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    // Clears what the open logged, so that written() returns the restored record alone.
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->restoreDefaultSettings(false))
        << Qor_Object::getLastErrorDescription();
    const Bytes written = parvo.written();
    ASSERT_EQ(written.size(), 90u);
    // The skip returns from this helper only, so the test still goes on to the next model.
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    // The sizes add up to 12 + 20 + 4 + 24 + 8 + 16 + 2 + 4 = 90. The first three words are the
    // fixture's identity, which the restore must keep, and the start-scene word lies at offset 84.
    // The record ends in one 32-bit word at offset 86.
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<III10s10sBBBB12HIiddHI', " +
        std::to_string(serial) +
        ", 0x80000035, 0x01020304, b'PARVOIX', b'', 31, 3, 27, 10,"
        " *([100, 18, 2, 1] * 3), 0, 60, 43.6, 3.883, 0xFFFF, 1).hex())\"");
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(written));
    // Read back after the write.
    bool readBack = false;
    for (const auto& control : requestsOf(*parvo.transfer, 0x02))
        readBack = readBack || control.requestType == 0xC0;
    EXPECT_TRUE(readBack);
}

TEST(Parvo9M, DefaultRecordsEqualAStructBuild) {
    expectDefaultsWritten<Qor_Parvo9M>(780000);
    expectDefaultsWritten<Qor_Parvo9S>(400000);
}

// The record's loaded flag alone, nothing read.
bool clean(const Qor_OrbDevice& device) { return device.isConfigUpToDate(false); }

// The start-scene word is the chosen scene's position (no "Last scene played" choice): the
// scene k stores k - 1, a name not offered is refused (28) and changes nothing.
template <class M>
void expectStartScenes(uint32_t serial, const std::string& lastScene) {
    Parvo9MDevice<M> parvo(serial);
    ASSERT_NE(parvo.device, nullptr);
    M& device = *parvo.device;
    ASSERT_TRUE(device.open(true)) << Qor_Object::getLastErrorDescription();
    // The settings must be declared before an item can be looked up by its id.
    device.declareSettings();
    ASSERT_NE(device.getSettingItemByUID(M::SUID_StartingScene), nullptr);
    struct Case {
        uint16_t word;
        std::string shown;
    };
    // Words below the scene count show their own scene, and others fall back to the first. With 99
    // scenes, 98 shows " Scene 99" while 99 and 0xFFFF show " Scene 1". The leading space is part
    // of the name.
    for (const Case& c : {Case{4, " Scene 5"}, Case{0, " Scene 1"}, Case{0xFFFF, " Scene 1"},
                          Case{uint16_t(device.getMaxSceneCount() - 1), lastScene},
                          Case{uint16_t(device.getMaxSceneCount()), " Scene 1"}}) {
        Bytes bytes = parvo9mRecordBytes(parvo.record);
        std::memcpy(bytes.data() + 84, &c.word, 2);
        ASSERT_TRUE(device.loadExternalConfiguration(bytes));
        Qor_Variant value;
        device.getSettingValue(M::SUID_StartingScene, value);
        EXPECT_EQ(value.toString(), c.shown) << c.word;
    }
    struct Choice {
        std::string name;
        uint16_t stored;
    };
    for (const Choice& c : {Choice{" Scene 1", 0}, Choice{" Scene 3", 2},
                            Choice{lastScene, uint16_t(device.getMaxSceneCount() - 1)}}) {
        ASSERT_TRUE(device.setSettingValue(M::SUID_StartingScene, Qor_Variant(c.name)));
        // Setting a value changes the record in memory and marks it as not up to date; the device
        // receives it only through storeSettings.
        EXPECT_FALSE(clean(device));
        EXPECT_EQ(device.getConfiguration().startScene, c.stored) << c.name;
        parvo.transfer->clearLog();
        ASSERT_TRUE(device.storeSettings(false)) << Qor_Object::getLastErrorDescription();
        const Bytes written = parvo.written();
        ASSERT_EQ(written.size(), 90u);
        // The word is stored low byte first. The shift binds tighter than the "or", so this reads
        // byte 84 plus byte 85 times 256.
        EXPECT_EQ(written[84] | written[85] << 8, c.stored);
        // Loading the stored bytes brings the record back to the clean state, without which the
        // dirty check in the next pass would prove nothing.
        ASSERT_TRUE(device.loadExternalConfiguration(written));
    }
    EXPECT_FALSE(
        device.setSettingValue(M::SUID_StartingScene, Qor_Variant(std::string("no such scene"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    // The refused name leaves the last scene from the loop in place and does not mark the record
    // dirty.
    EXPECT_EQ(device.getConfiguration().startScene, device.getMaxSceneCount() - 1);
    EXPECT_TRUE(clean(device));

    // Another id changes nothing but still asks for a store.
    EXPECT_TRUE(device.setSettingValue(5, Qor_Variant(std::string("x"))));
    EXPECT_FALSE(clean(device));
    // Short outside records change nothing; longer ones give their first 90 bytes.
    Bytes outside = parvo9mRecordBytes(parvo.record);
    // This copy carries the fixture's start scene, 4, so a wrongly accepted short record would
    // replace the last scene.
    outside.resize(89);
    EXPECT_FALSE(device.loadExternalConfiguration(outside));
    EXPECT_EQ(device.getConfiguration().startScene, device.getMaxSceneCount() - 1);
    outside = parvo9mRecordBytes(parvo.record);
    // The 110 extra bytes are filled with 0xAB, so that reading past the first 90 would not look
    // like zero padding.
    outside.resize(200, 0xAB);
    EXPECT_TRUE(device.loadExternalConfiguration(outside));
    EXPECT_EQ(device.getConfiguration().startScene, 4);
    Qor_OrbDevice::DMXConf timing{};
    EXPECT_FALSE(device.setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

TEST(Parvo9M, StartSceneIsThePositionAndUnknownNamesAreRefused) {
    expectStartScenes<Qor_Parvo9M>(780000, " Scene 99");
    expectStartScenes<Qor_Parvo9S>(400000, " Scene 255");
}

// An NSA show through interface 27 goes into the 72 KiB show memory as a computed show of
// version 3, in request 0x15 blocks of 256 bytes at consecutive addresses.
TEST(Parvo9M, NsaShowsGoIntoTheComputedShowMemory) {
    Parvo9MDevice<Qor_Parvo9M> parvo(780000);
    const uint32_t memory = 73728;
    // The memory size goes out low byte first: 73728 is 0x12000, sent as 00 20 01 00. It is
    // scripted before open(), so the size is there whenever the device asks for it.
    parvo.transfer->script(
        0x20, {Reply{Bytes{uint8_t(memory), uint8_t(memory >> 8), uint8_t(memory >> 16), 0}}});
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(parvo.device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(24, 3);
    parvo.transfer->clearLog();
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    std::vector<ScriptedUsbTransfert::Control> blocks;
    // Type 0x40 is a vendor request from host to device, which leaves only the written blocks.
    for (const auto& control : requestsOf(*parvo.transfer, 0x15))
        if (control.requestType == 0x40) blocks.push_back(control);
    ASSERT_FALSE(blocks.empty());
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The address is split over two 16-bit fields, the low half in value and the high half in
        // index. Block 255 is at 0xFF00 with index 0; block 256 would be at 0x10000, with value 0
        // and index 1.
        EXPECT_EQ(blocks[i].value | blocks[i].index << 16, long(i * 256)) << i;
        // The last block must be full as well, so the length sent is a multiple of 256 whatever
        // the show's size.
        EXPECT_EQ(blocks[i].data.size(), 256u) << i;
    }
    EXPECT_EQ(blocks.front().data[0], 3);
}

// Ports and buttons are active low: the 9M's sixteen lines in bytes 0 and 1, buttons in
// byte 2; the 9S has eight lines in byte 0 and its buttons in byte 1.
// The hardware identifier is 16 bytes: a shorter answer is refused and the words stay.
TEST(Parvo9M, ShortHardwareIdentifierIsRefused) {
    Parvo9MDevice<Qor_Parvo9M> nine(780000);
    ASSERT_TRUE(nine.device->open(true)) << Qor_Object::getLastErrorDescription();
    // Ten bytes would fill two words and half of a third; the call must refuse them instead of
    // handing over a partial identifier.
    nine.transfer->script(0x23, {Reply{{1, 0, 0, 0, 2, 0, 0, 0, 9, 9}}});
    uint32_t words[4] = {7, 7, 7, 7};
    EXPECT_FALSE(nine.device->getHardwareUID(words));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(words[0], 7u);
    nine.transfer->script(0x23, {Reply{std::vector<uint8_t>(16, 1)}});
    ASSERT_TRUE(nine.device->getHardwareUID(words));
    // The fourth word comes from bytes 12 to 15, so its value shows that the answer was used to
    // its end.
    EXPECT_EQ(words[3], 0x01010101u);
}

TEST(Parvo9M, PortBytesAndButtons) {
    Parvo9MDevice<Qor_Parvo9M> nine(780000);
    ASSERT_TRUE(nine.device->open(true)) << Qor_Object::getLastErrorDescription();
    struct Case {
        Bytes state;
        unsigned port;
        std::vector<bool> pressed;
    };
    // In the second row, 0x7F has only bit 7 clear; inverted and placed in the high byte it gives
    // 0x8000. In its button byte, 0xFB has only bit 2 clear, so button 2 alone is pressed.
    for (const Case& c : {Case{{0xFE, 0xFF, 0x00}, 0x0001, {true, true, true}},
                          Case{{0xFF, 0x7F, 0xFB}, 0x8000, {false, false, true}},
                          Case{{0x00, 0x00, 0xFF}, 0xFFFF, {false, false, false}}}) {
        // The wait is longer than the 10 ms polling period; a read within the period would return
        // the previous row's state instead of the new reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        nine.transfer->script(0x08, {Reply{c.state}});
        unsigned port = 0;
        ASSERT_TRUE(nine.device->readPort(port)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(port, c.port);
        for (unsigned b = 0; b < 3; ++b) {
            bool pressed = !c.pressed[b];
            ASSERT_TRUE(nine.device->readButtonState(b, pressed));
            EXPECT_EQ(pressed, c.pressed[b]) << b;
        }
    }
    // Reads 2 ms apart make one USB read. A pair that the scheduler spread over more than the
    // polling period under load is tried again rather than counted.
    unsigned port = 0;
    bool withinPeriod = false;
    for (int attempt = 0; attempt < 20 && !withinPeriod; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        nine.transfer->clearLog();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(nine.device->readPort(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(nine.device->readPort(port));
        withinPeriod = std::chrono::steady_clock::now() - start <
                       std::chrono::milliseconds(Qor_UsbIoPortDevice<3>::PollingPeriodMs);
        // The single request is checked only when both reads fell within one period, since a
        // slower pair may rightly cause a second one.
        if (withinPeriod) {
            EXPECT_EQ(requestsOf(*nine.transfer, 0x08).size(), 1u);
        }
    }
    EXPECT_TRUE(withinPeriod);
    // A pushed state of another length changes nothing.
    EXPECT_FALSE(nine.device->updateAllIoPort(Bytes{0x00, 0x00}));
    // The device must still hold the last row of the table, 00 00 FF, not the two pushed bytes.
    EXPECT_EQ(nine.device->getState()[0], 0x00);
    EXPECT_EQ(nine.device->getState()[2], 0xFF);

    Parvo9MDevice<Qor_Parvo9S> nineS(400000);
    ASSERT_TRUE(nineS.device->open(true)) << Qor_Object::getLastErrorDescription();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    // 0xFE has bit 0 clear, which gives port value 1; 0xF7 is 1111 0111, so button 3 is pressed
    // and button 0 is not.
    nineS.transfer->script(0x08, {Reply{{0xFE, 0xF7}}});
    ASSERT_TRUE(nineS.device->readPort(port));
    EXPECT_EQ(port, 0x01u);
    bool pressed = false;
    ASSERT_TRUE(nineS.device->readButtonState(3, pressed));
    EXPECT_TRUE(pressed);
    ASSERT_TRUE(nineS.device->readButtonState(0, pressed));
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(nineS.device->readButtonState(4, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// The device recovers each frame with the ISAAC keystream of the agreed secret; RDM needs
// firmware 0x0010.
TEST(Parvo9M, FramesGoOutUnderTheAgreedLinkAndRdmFollowsTheFirmware) {
    // 0x000F is the last firmware without RDM and 0x0010 the first with it.
    for (uint16_t firmware : {uint16_t(0x000F), uint16_t(0x0010)}) {
        Parvo9MDevice<Qor_Parvo9M> parvo(780000, firmware);
        using Marrow = Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse;
        std::unique_ptr<Qor_Parvo9M::Qor_BelvoDmxUniverse> universe(
            dynamic_cast<Qor_Parvo9M::Qor_BelvoDmxUniverse*>(parvo.device->buildDmxUniverse(0)));
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(universe->getClassName(), "Qor_Parvo9M::Qor_BelvoDmxUniverse");
        // The qualified name bypasses the virtual override and gives the base class's own answer.
        // The override may only narrow it: RDM needs both the base's support and the firmware.
        const bool base = universe->Marrow::isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm);
        EXPECT_EQ(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm),
                  firmware == 0x0010 && base);
        EXPECT_EQ(parvo.device->buildDmxUniverse(1), nullptr);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    }
    Parvo9MDevice<Qor_Parvo9S> parvo(400000);
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* out = parvo.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getClassName(), "Qor_Parvo9S");
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // The stream lives outside the loop because the keystream runs on from frame to frame: the
    // first frame uses words 0 to 127, the second 128 to 255. Starting it anew for each frame
    // would garble the second one.
    Issac<256u> stream;
    stream.init(1, parvo9mDeviceKeys().secret().data());
    for (int frame = 0; frame < 2; ++frame) {
        Qor_DmxSecuredBuffer buffer(512);
        // The frame number shifts the pattern, so the two frames differ: channel 10 holds 30 and
        // then 31.
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 3 + frame) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        parvo.transfer->drain();
        const auto bulks = bulksOf(*parvo.transfer, 0x02);
        // The log is not cleared between frames, so the count grows by one each time and the
        // newest frame is the last entry.
        ASSERT_EQ(bulks.size(), size_t(frame + 1));
        const Bytes& sent = bulks.back().data;
        ASSERT_EQ(sent.size(), 512u);
        const Bytes clear = isaacStreamClear(stream, sent);
        for (uint32_t i = 0; i < 512; ++i)
            ASSERT_EQ(clear[i], (i * 3 + frame) & 0xFF) << frame << " " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace
