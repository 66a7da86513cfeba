/*
 * Checks a Qor_Drune4A against a scripted USB connection: what it reports about itself, what it
 * sends and how it reacts to the replies it gets. Tests that need traffic build a Drune4APanel,
 * script replies by request number, open the device, act on it, and then read the logged control
 * and bulk transfers. The log is cleared between the open and the action where the open's own
 * requests would blur the result. Failures are judged by the return value together with the static
 * last error of Qor_Object, which is read before another call can replace it.
 */
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune4APanel.h"
#include "Firmware/Qor_FirmwareRegistry.h"
#include "common/StandAlone/CsaDecode.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Cryptography/IsaacStreamClear.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbLog.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;

TEST(Drune4A, IdentityFirmwareChannelsAndStandAloneLimits) {
    // The shared bounds check gets two pieces: how to build a panel for a given serial, and what
    // to verify on it. The second piece needs an open device, because it expects the interfaces to
    // be there and then closes the device itself.
    expectSerialBounds(
        Qor_Drune4A::SerialMin, Qor_Drune4A::SerialMax,
        [](uint32_t serial) { return std::make_unique<Drune4APanel>(serial); },
        [](Drune4APanel& panel) {
            Qor_Drune4A& d = *panel.device;
            EXPECT_EQ(panel.linkState, 3);
            for (auto type : {Qor_InterfaceType_DmxIo, Qor_InterfaceType_IoPort,
                              Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_Nsa})
                EXPECT_TRUE(d.isInterfaceSupported(type)) << type;
            EXPECT_EQ(d.getInterface(Qor_InterfaceType_Nsa), d.getNsaInterface());
            // The cast selects the IoPort base of the device, so the interface must be the device
            // object itself and not a separate helper.
            EXPECT_EQ(d.getInterface(Qor_InterfaceType_IoPort),
                      static_cast<Qor_IoPortInterface*>(&d));
            // Interface support depends on the open state. The same queries turn false after the
            // close, so callers have to ask again instead of keeping an earlier answer.
            d.close(Qor_DeviceState_Closed, Qor_Error_NoError);
            EXPECT_FALSE(d.isInterfaceSupported(Qor_InterfaceType_Nsa));
            EXPECT_FALSE(d.isInterfaceSupported(Qor_InterfaceType_IoPort));
        });
    // The test does not open this second panel, so the identity, firmware and limit queries below
    // have to work without an agreed link.
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    EXPECT_EQ(d.getClassName(), "Qor_Drune4A");
    EXPECT_EQ(d.getDeviceTypeId(), 49);
    EXPECT_EQ(d.getBootLoaderPid(), 0x0570);
    EXPECT_EQ(d.getAsyncUsbDmxOutSupport(), 0u);
    EXPECT_EQ(d.getConfigurationSize(), 96u);
    EXPECT_FALSE(d.isModuleVersionSupported(0));
    EXPECT_TRUE(Qor_Drune4A::performStaticTest());
    struct Channel {
        int channel;
        uint32_t version;
        int64_t date;
        std::string name;
    };
    // Channels 0 and 2 carry the same version and date and differ in name, while channel 1 is the
    // older 149. A lookup that ignored the channel would therefore fail on channel 1 or on the
    // names.
    for (const Channel& c :
         {Channel{0, 150, 0x5B7A9A6F, "STABLE"}, Channel{1, 149, 0x59CE0CA7, "BETA"},
          Channel{2, 150, 0x5B7A9A6F, "TESTING"}}) {
        const auto channel = Qor_FirmwareChannel(c.channel);
        EXPECT_EQ(d.getLibraryFirmwareVersion(channel), c.version);
        EXPECT_EQ(d.getLibraryFirmwareDate(channel), c.date);
        EXPECT_EQ(d.getUserFirmwareChannelName(channel), c.name);
    }
    // The library's own firmware table says the same of this model.
    const Qor_FirmwareHolderEntry* holder =
        Qor_FirmwareRegistry::modelByType(Qor_DeviceType_Drune4A);
    ASSERT_NE(holder, nullptr);
    // The table is indexed by the same channel number as the queries above, so entry 1 has to be
    // the 149 one.
    EXPECT_EQ(holder->channels[1].version, 149u);
    EXPECT_EQ(holder->channels[0].size, Qor_Drune4A::StableFirmwareSize);
    // Channel 3 has a name but no library firmware: the version query answers 0 and sets
    // InvalidArgument, so 0 means none and is not a version.
    EXPECT_EQ(d.getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_EQ(d.getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(d.getBackwardCompatibleFirmwareMin(), 2u);
    EXPECT_EQ(d.getCompatibleFirmwareMax(), 150u);
    EXPECT_EQ(d.getMaxSceneCount(), 36u);
    EXPECT_EQ(d.getMaxShowSize(), 65536u);
    EXPECT_EQ(d.getMaxPortTriggerCount(), 255u);
    EXPECT_EQ(d.getMaxTimeTriggerCount(), 0u);
    EXPECT_TRUE(d.hasBlackOutScene());
    // Still closed, so the interface is refused here although the same model offers it in the
    // bounds check above.
    EXPECT_FALSE(d.isInterfaceSupported(Qor_InterfaceType_Nsa));

    // The bootloader product id builds the model's bootloader.
    auto boot = std::make_shared<ScriptedUsbTransfert>(
        usbModelIdentity(Qor_Drune4A::BootPid, 0x0100, Qor_Drune4A::SerialMin));
    // The factory picks the class from the product id in the scripted identity. The bootloader is
    // type 48, next to 49 for the panel itself.
    Qor_Device* loader = Qor_OrbUsbDeviceFactory::create(boot, nullptr);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getDeviceTypeId(), 48);
    // The factory hands out a raw pointer, so the test has to release the loader itself.
    Qor_Device::DeleteDeviceAndNull(loader);
}

// The show version follows the firmware: 2 (258) below 144, 3 (259) from it.
TEST(Drune4A, ShowVersionFollowsTheFirmware) {
    // Both sides of the switch are tried, so a comparison that is off by one shows: 143 must give
    // 2 and 144 must give 3. The device is not opened, which means the version comes from the
    // firmware number in its identity.
    for (uint16_t firmware : {uint16_t(143), uint16_t(144)}) {
        Drune4APanel panel(Qor_Drune4A::SerialMin, firmware);
        const uint32_t version = firmware >= 144 ? 3 : 2;
        EXPECT_EQ(panel.device->getCsaVersion(), version) << firmware;
        EXPECT_EQ(static_cast<int>(panel.device->getShowVersionNeedByDevice()), 256 + int(version));
    }
}

// An NSA show through interface 27 lands in the show memory as a computed show of the
// version the firmware asks for, in 256-byte blocks at consecutive addresses.
TEST(Drune4A, NsaShowsGoIntoTheComputedShowMemory) {
    Drune4APanel panel;
    panel.transfer->script(0x20, {Reply{Bytes{0x00, 0x00, 0x01, 0x00}}});
    ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    // A missing interface and one of another type both end as null after the cast, so the single
    // check below covers the two cases.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(panel.device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(24, 3);
    // Drops whatever the open sent, so that a 0x15 request made back then cannot be counted as a
    // show block.
    panel.transfer->clearLog();
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    std::vector<ScriptedUsbTransfert::Control> blocks;
    // In a USB setup packet 0x40 is a vendor request from host to device. Filtering on it keeps
    // reads made through the same request number out of the list.
    for (const auto& control : requestsOf(*panel.transfer, 0x15))
        if (control.requestType == 0x40) blocks.push_back(control);
    ASSERT_FALSE(blocks.empty());
    // The 32-bit address is split over two 16-bit fields, with the low half in value and the high
    // half in index. Block 1 has value 256 and index 0; a block 256 would start at 65536, with
    // value 0 and index 1.
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].value | blocks[i].index << 16, long(i * 256)) << i;
    // The image starts with its version byte, which is how the version chosen from the firmware
    // becomes visible on the wire.
    EXPECT_EQ(blocks.front().data[0], 3);

    // Below 144 the demo show, numbered by the panel's own index, goes in as a version-2
    // show; the start-scene setting already holds the written show's start scene, so no
    // settings store (which that firmware refuses) follows.
    Drune4APanel older(Qor_Drune4A::SerialMin, 143);
    older.transfer->script(0x20, {Reply{Bytes{0x00, 0x00, 0x01, 0x00}}});
    ASSERT_TRUE(older.device->open(true)) << Qor_Object::getLastErrorDescription();
    // The pointer fetched earlier belongs to the first panel's device, so it has to be asked for
    // again here.
    nsa = dynamic_cast<Qor_NsaInterface*>(older.device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    older.transfer->clearLog();
    EXPECT_TRUE(nsa->writeDemoShow()) << Qor_Object::getLastErrorDescription();
    const auto written = requestsOf(*older.transfer, 0x15);
    // Reads may come before the first write in the log, so the search looks for the first outgoing
    // block instead of taking the first entry.
    const auto first = std::find_if(written.begin(), written.end(),
                                    [](const auto& c) { return c.requestType == 0x40; });
    ASSERT_NE(first, written.end());
    EXPECT_EQ(first->data[0], 2);
}

// The demonstration show of the panel's six scene keys, as an outside decoder of the image
// the panel received reads it.
TEST(Drune4A, DemoShowIsTheSixSceneShow) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    Drune4APanel panel;
    panel.transfer->script(0x20, {Reply{Bytes{0x00, 0x00, 0x01, 0x00}}});
    ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    // This goes through the computed stand-alone interface, whereas the version-2 check above
    // wrote its demo show through the NSA one.
    auto* computed = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
        panel.device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));
    ASSERT_NE(computed, nullptr);
    panel.transfer->clearLog();
    ASSERT_TRUE(computed->writeDemoShow()) << Qor_Object::getLastErrorDescription();
    // Joining the blocks in log order gives the image because they are sent to consecutive
    // addresses, as the test of the NSA show checks.
    Bytes image;
    for (const auto& control : requestsOf(*panel.transfer, 0x15))
        if (control.requestType == 0x40)
            image.insert(image.end(), control.data.begin(), control.data.end());
    // The last block is padded: the layout-3 header's size field (bytes 4 to 7) ends it.
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(image[0], 3);
    // The size is little-endian: bytes 0x34 0x12 0x00 0x00 would mean 0x1234, or 4660 bytes.
    // Cutting there keeps the padding away from the decoder.
    image.resize(size_t(image[4] | image[5] << 8 | image[6] << 16 | image[7] << 24));
    bool ok = false;
    const std::string json = csaDecode(image, false, &ok);
    ASSERT_TRUE(ok) << json;
    std::vector<std::string> names;
    for (size_t at = json.find("\"name\": \""); at != std::string::npos;
         at = json.find("\"name\": \"", at + 1)) {
        // The searched text is 9 characters long, including the space after the colon and the
        // opening quote, so the name starts at offset 9 and runs to the next quote.
        const size_t from = at + 9;
        names.push_back(json.substr(from, json.find('"', from) - from));
    }
    // Comparing whole vectors also checks order and count, so a swapped scene or an extra name in
    // the decoder's output fails.
    EXPECT_EQ(names,
              (std::vector<std::string>{"White", "Red", "Green", "Blue", "Chaser", "Rainbow"}))
        << json;
}

// Without the provisioned point the panel does not open, says which secret is missing and
// sends no frame.
TEST(Drune4A, MissingDevicePointFailsTheOpen) {
    Drune4APanel panel(Qor_Drune4A::SerialMin, 150, nullptr, false);
    EXPECT_FALSE(panel.device->open(true));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("drune4a.ecc_qf"), std::string::npos);
    // Endpoint 0x02 is where the universe test finds its DMX frames, so an empty list means none
    // went out.
    EXPECT_TRUE(bulksOf(*panel.transfer, 0x02).empty());
    EXPECT_FALSE(panel.device->isOpen());
}

// A stack that never answers 0 is given up on with 17 after a bounded number of polls; a
// failed poll is false with the transfer's error.
TEST(Drune4A, StackReadinessIsBounded) {
    Drune4APanel panel;
    ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(panel.device->isUsbStackReady());
    // This single reply serves all the polls that follow, so the stack stays unready for as long
    // as the device keeps asking.
    panel.transfer->script(0x26, {Reply{{1}}});
    panel.transfer->clearLog();
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    const size_t polls = requestsOf(*panel.transfer, 0x26).size();
    // More than one poll proves that it retries at all; the next check proves that it stops.
    EXPECT_GT(polls, 1u);
    EXPECT_LE(polls, Qor_Drune4A::StackReadyPollLimit);
    // A reply with an error stands for a broken transfer. It must not be reported as a timeout, so
    // that callers can tell a failed connection from a slow stack.
    panel.transfer->script(0x26, {Reply{{}, Qor_Error_Qor_InternalUsbPipeError}});
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

// Buttons are the set bits of report bytes 1 to 3; the wheel is touched while any of its
// twelve keys is and reads bytes 4 and 5.
TEST(Drune4A, ButtonsAndColourWheelFromTheReport) {
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    ASSERT_TRUE(d.open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(d.getButtonCount(), 24u);
    EXPECT_EQ(d.getButtonName(0), "On/Off");
    EXPECT_EQ(d.getButtonName(6), "Scene 6");
    EXPECT_EQ(d.getButtonName(7), "Hand");
    EXPECT_EQ(d.getButtonName(10), "Dim -");
    EXPECT_EQ(d.getButtonName(12), "Wheel 0");
    EXPECT_EQ(d.getButtonName(23), "Wheel 11");
    EXPECT_EQ(d.getButtonName(24), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(d.getSliderName(0), "Color-Wheel");
    EXPECT_EQ(d.getSliderMax(0), 1529u);
    struct Case {
        Bytes report;
        std::vector<unsigned> pressed;
        bool active;
        unsigned value;
    };
    // Button b is bit b % 8 of byte 1 + b / 8, and the wheel value is little-endian. In the second
    // case 0x81 in byte 1 gives buttons 0 and 7, 0x10 in byte 2 gives 8 + 4 = 12, and 0xF9 0x05
    // gives 0x05F9 = 1529. In the third, byte 0 is ignored despite being 0xFF, 0x80 in byte 3
    // gives 16 + 7 = 23, and 0x34 0x02 gives 564.
    for (const Case& c : {Case{{0, 0, 0x0F, 0x00, 0, 0}, {8, 9, 10, 11}, false, 0},
                          Case{{0, 0x81, 0x10, 0x00, 0xF9, 0x05}, {0, 7, 12}, true, 1529},
                          Case{{0xFF, 0x02, 0x00, 0x80, 0x34, 0x02}, {1, 23}, true, 564}}) {
        // Reads that follow each other closely share one report. Without this pause the first
        // reads could still be answered from the previous case.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        panel.transfer->script(0x08, {Reply{c.report}});
        for (unsigned b = 0; b < 24; ++b) {
            // Each case has a pressed button, so this starts as true and a call that succeeds
            // without writing its output fails on the released ones.
            bool pressed = !c.pressed.empty();
            ASSERT_TRUE(d.readButtonState(b, pressed)) << Qor_Object::getLastErrorDescription();
            const bool expected =
                std::find(c.pressed.begin(), c.pressed.end(), b) != c.pressed.end();
            EXPECT_EQ(pressed, expected) << b;
        }
        // Both outputs start at values the case does not expect, which exposes a read that leaves
        // them alone.
        bool active = !c.active;
        unsigned value = 7;
        ASSERT_TRUE(d.readSliderState(0, active, value));
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(value, c.value);
    }
    // Past the buttons and the slider: 23, outputs untouched.
    bool pressed = true;
    EXPECT_FALSE(d.readButtonState(24, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(pressed);
    bool active = true;
    unsigned value = 9;
    EXPECT_FALSE(d.readSliderState(1, active, value));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(d.getSliderName(1), "");
    EXPECT_EQ(d.getSliderMax(1), 0u);
    // A failed report read leaves the outputs as they were.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    panel.transfer->script(0x08, {Reply{{}, Qor_Error_Qor_InternalUsbPipeError}});
    pressed = false;
    // Button 23 was pressed in the last good report, so falling back to that report would turn
    // this output true.
    EXPECT_FALSE(d.readButtonState(23, pressed));
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(d.readSliderState(0, active, value));
    EXPECT_TRUE(active);
    EXPECT_EQ(value, 9u);
}

// The one output line: 512 channels, no input, connector kinds 2 to 4, and each frame as the
// panel recovers it with the ISAAC keystream of the agreed secret.
TEST(Drune4A, UniverseSendsFramesUnderTheAgreedLink) {
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    ASSERT_TRUE(d.open(true)) << Qor_Object::getLastErrorDescription();
    // Index 0 is the single line of this model, and asking for another is reported as a usage
    // error.
    EXPECT_EQ(d.buildDmxUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_DmxUniverse* out = d.getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getClassName(), "Qor_Drune4A::Qor_Drune4DmxUniverse");
    EXPECT_EQ(out->getHwDmxBufferSize(), 512u);
    EXPECT_FALSE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
    EXPECT_FALSE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));
    EXPECT_FALSE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
    EXPECT_TRUE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_Output));
    const std::set<Qor_DmxUniverse::Qor_IoGender> genders = {
        Qor_DmxUniverse::IoGender_Header, Qor_DmxUniverse::IoGender_TerminalBlock,
        Qor_DmxUniverse::IoGender_Rj45};
    EXPECT_EQ(out->getIoGenders(), genders);
    EXPECT_EQ(out->getIoGender(), Qor_DmxUniverse::IoGender_Unknown);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // The stream is set up once, after the open that agrees the secret, and serves both frames.
    // The second frame is thus recovered without seeding again.
    Issac<256u> stream;
    stream.init(1, drune4aDeviceKeys().secret().data());
    for (int frame = 0; frame < 2; ++frame) {
        Qor_DmxSecuredBuffer buffer(512);
        // The pattern differs between the frames in each channel: channel 511 holds 2555 & 0xFF =
        // 251 in frame 0 and 252 in frame 1, so a frame sent twice is caught.
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 5 + frame) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        // Lets queued transfers finish before the log is read.
        panel.transfer->drain();
        const auto bulks = bulksOf(*panel.transfer, 0x02);
        // The log is not cleared between frames, so it holds one bulk and then two, with the
        // newest at the back.
        ASSERT_EQ(bulks.size(), size_t(frame + 1));
        const Bytes clear = isaacStreamClear(stream, bulks.back().data);
        ASSERT_EQ(clear.size(), 512u);
        for (uint32_t i = 0; i < 512; ++i)
            ASSERT_EQ(clear[i], (i * 5 + frame) & 0xFF) << frame << " " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The touch controller is peripheral 0; without a provisioned image nothing is sent (19).
TEST(Drune4A, TouchControllerPeripheral) {
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    ASSERT_TRUE(d.open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(d.getPeripheralFirmwareCount(), 1u);
    EXPECT_EQ(d.getPeripheralName(0), "Capsens");
    EXPECT_TRUE(d.canUpdatePeripheral(0));
    EXPECT_EQ(d.getPeripheralName(1), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(d.canUpdatePeripheral(1));
    // The index is checked before the image is looked for: a wrong index gives out of bounds,
    // while a missing image gives not supported below.
    EXPECT_FALSE(d.updatePeripheral(1, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    panel.transfer->clearLog();
    EXPECT_FALSE(d.updatePeripheral(0, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(d.getCapsensFirmware().image, nullptr);
    EXPECT_TRUE(panel.transfer->controls().empty());

    // A provisioned file of exactly the three parts is the image, in that order.
    Qor_ToolRunner::TempDir folder;
    Bytes file(8192 + 64 + 2);
    // The byte values wrap at 256, so index 8192 holds 57344 mod 256 = 0 and index 8257 holds
    // 57799 mod 256 = 199.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the registry reads it.
    std::ofstream(folder.path() + "/Qor_Drune4A_Capsens.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    const Qor_OrbUsbDevice::CapsensFirmware image = d.getCapsensFirmware();
    // The directory belongs to the whole registry and not to this panel. Left set, it would also
    // apply to tests that run later in the same process.
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    ASSERT_NE(image.image, nullptr);
    EXPECT_EQ(image.imageSize, 8192u);
    EXPECT_EQ(image.securitySize, 64u);
    EXPECT_EQ(image.checksumSize, 2u);
    // The first security byte and the last checksum byte pin the part boundaries: offset 8192
    // follows the image, and 8257 is the last byte of the file.
    EXPECT_EQ(image.security[0], file[8192]);
    EXPECT_EQ(image.checksum[1], file[8192 + 64 + 1]);
}

}  // namespace
