/*
 * Drives Qor_Parvo9B over a scripted USB transfer, so no hardware is needed. A test builds the
 * fixture, calls link() to prepare the key agreement, opens the device and then uses its public
 * methods. Answers are scripted per request number, and the transfer logs what was sent; tests
 * clear that log just before the step they want to measure. Refused calls are judged by their
 * return value, often together with the code left in Qor_Object::getLastError() and a check that
 * the output or record did not change.
 */
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9B.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/DhRsaRecordDevice.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// A Parvo 9B whose memory holds its 90-byte record, at the given firmware.
struct Parvo9BDevice : DhRsaRecordDevice<Qor_Parvo9B, Qor_Parvo9B::Configuration, 512> {
    // The default serial lies inside the accepted range 340001 to 379000 and the default firmware
    // is the current one, so a plain Parvo9BDevice can be opened once linked.
    explicit Parvo9BDevice(uint16_t firmware = 0x0122, uint32_t serial = 345000)
        : DhRsaRecordDevice(serial, firmware, "parvo9b.rsa_n") {}
    // Request 0x02 is filtered on type 0xC0, a vendor request from device to host, so transfers in
    // the writing direction are not counted.
    size_t recordReads() const {
        size_t reads = 0;
        for (const auto& control : requestsOf(*transfer, 0x02))
            reads += control.requestType == 0xC0 ? 1 : 0;
        return reads;
    }
};

std::vector<Qor_Variant> choicesOf(Qor_Parvo9B& device) { return device.startSceneVector(); }

TEST(Parvo9B, IdentityFirmwareChannelsAndDefaultRecordAsPythonPacksIt) {
    expectSerialBounds(
        340001, 379000,
        [](uint32_t serial) {
            // Each serial gets its own device, linked before it is handed over, because a full
            // open needs the agreed keys.
            auto parvo = std::make_unique<Parvo9BDevice>(0x0122, serial);
            EXPECT_TRUE(parvo->link());
            return parvo;
        },
        [](Parvo9BDevice& parvo) {
            EXPECT_EQ(parvo.device->getDeviceTypeId(), 23);
            EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0510);
            EXPECT_EQ(parvo.device->getButtonCount(), 4u);
            EXPECT_EQ(parvo.device->getButtonName(3), "Func");
            EXPECT_EQ(parvo.device->getConfigurationSize(), 90u);
        });
    Parvo9BDevice parvo;
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(channel)), 0x0122u);
        EXPECT_EQ(parvo.device->getLibraryFirmwareDate(Qor_FirmwareChannel(channel)), 0x5AE08624);
    }
    // Channel 3 lies past the three that carry a library firmware: the date is 0 with an error,
    // yet the channel still has a name.
    EXPECT_EQ(parvo.device->getLibraryFirmwareDate(Qor_FirmwareChannel(3)), 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(Qor_Parvo9B::performStaticTest());

    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    // The "<" format packs without padding: 12 + 20 + 4 + 24 + 8 + 16 + 6 = 90 bytes. The first
    // double starts at offset 68, which is no multiple of 8, so a struct with natural alignment
    // would not match. The start-scene word, 0xFFFF here, falls at offset 84, the offset that
    // later tests overwrite.
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<III10s10sBBBB12HIiddHHH',"
        " 0xFFFFFFFF, 0, 0, b'PARVOIX', b'', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0, 60,"
        " 43.6, 3.883, 0xFFFF, 1, 0).hex())\"");
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(recordBytesOf(Qor_Parvo9B::DefaultConfiguration)));
}

// Only 1.22 is current: 1.20 and 1.21 are too old to open, yet the channel stays open for an
// update. Record writes pass from 1.21 (there the closed device refuses them, 12), erase from
// 1.21 and RDM from 1.22.
TEST(Parvo9B, StoreSettingsEraseAndRdmByFirmware) {
    struct Row {
        uint16_t firmware;
        bool opens;
        // Qor_Error_NoError also tells the loop that both record writes should succeed.
        Qor_ErrorCode storeError;
        bool erases, rdm;
    };
    for (const Row row : {Row{0x0120, false, Qor_Error_Qor_NotSupported, false, false},
                          Row{0x0121, false, Qor_Error_Qor_DeviceNotOpened, true, false},
                          Row{0x0122, true, Qor_Error_NoError, true, true}}) {
        SCOPED_TRACE(row.firmware);
        Parvo9BDevice parvo(row.firmware);
        // Skipping returns from the whole test, so the remaining rows are not run either.
        if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
        EXPECT_EQ(parvo.device->open(true), row.opens);
        if (!row.opens) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooOld);
        }
        ASSERT_TRUE(parvo.device->isCommunicationOpen());
        EXPECT_EQ(parvo.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings),
                  row.firmware >= 0x0121);
        EXPECT_EQ(parvo.device->supportEraseShow(), row.erases);
        // Passing true lets the call read the record if it is not loaded yet. This is done before
        // the log is cleared, so that the log then covers the writes.
        ASSERT_TRUE(parvo.device->isConfigUpToDate(true));
        parvo.transfer->clearLog();
        const bool stores = row.storeError == Qor_Error_NoError;
        EXPECT_EQ(parvo.device->storeSettings(false), stores);
        if (!stores) {
            EXPECT_EQ(Qor_Object::getLastError(), row.storeError);
        }
        EXPECT_EQ(parvo.device->restoreDefaultSettings(false), stores);
        const std::vector<uint8_t> written = parvo.writtenRecord();
        if (!stores) {
            EXPECT_EQ(Qor_Object::getLastError(), row.storeError);
            EXPECT_TRUE(written.empty());
        } else {
            // The record, then the default record under the device's identity.
            ASSERT_EQ(written.size(), 180u);
            std::vector<uint8_t> defaults = recordBytesOf(Qor_Parvo9B::DefaultConfiguration);
            // The first 12 bytes are the three 32-bit identity words. DefaultConfiguration holds
            // placeholders there (0xFFFFFFFF, 0, 0), so the device's own words are laid over them
            // before the comparison.
            std::memcpy(defaults.data(), &parvo.record, 12);
            EXPECT_EQ(std::vector<uint8_t>(written.begin() + 90, written.end()), defaults);
        }
        // The caller owns a universe from buildDmxUniverse, hence the unique_ptr; those from
        // getDmxUniverse are used without being released.
        std::unique_ptr<Qor_DmxUniverse> universe(parvo.device->buildDmxUniverse(0));
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm), row.rdm);
    }
}

TEST(Parvo9B, EventInputIsTheNewerLinesAloneAndTheRecordNeedsNinetyBytes) {
    Parvo9BDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    // A firmware built before the family's event-input date.
    const uint64_t date = Qor_Parvo9::EventInputFirmwareDate - 1;
    // The date travels as eight raw bytes and is scripted before open(), so the device is opened
    // with the older date already in place.
    std::vector<uint8_t> dateBytes(8);
    std::memcpy(dateBytes.data(), &date, 8);
    parvo.transfer->script(0x25, {Reply{dateBytes}});
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    // Event input is offered although the reported date is one below the family's limit.
    EXPECT_TRUE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));

    std::vector<uint8_t> bytes = recordBytesOf(parvo.record);
    bytes[84] = 7;
    bytes[85] = 0;
    // At 89 bytes the new word 7 at offset 84 is already complete, yet the whole record must be
    // refused and the old 0xFFFF kept. One more byte makes the same data acceptable.
    bytes.resize(89);
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(bytes));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 0xFFFF);
    bytes.push_back(0);
    ASSERT_TRUE(parvo.device->loadExternalConfiguration(bytes));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 7);
}

// The stored word is the chosen position itself; a value that is no choice stores nothing.
TEST(Parvo9B, StartSceneIsThePositionAmongTheChoices) {
    Parvo9BDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    const std::vector<Qor_Variant> choices = choicesOf(*parvo.device);
    ASSERT_EQ(choices.size(), 255u);
    std::vector<uint8_t> bytes = recordBytesOf(parvo.record);
    // Pairs of stored word and index shown. With 255 choices the last valid position is 254; both
    // 255 and 0xFFFF are out of range and show choice 0.
    for (const auto& [word, shown] : std::vector<std::pair<uint16_t, size_t>>{
             {0xFFFF, 0}, {0, 0}, {4, 4}, {254, 254}, {255, 0}}) {
        std::memcpy(bytes.data() + 84, &word, 2);
        ASSERT_TRUE(parvo.device->loadExternalConfiguration(bytes));
        Qor_Variant value;
        parvo.device->getSettingValue(Qor_Parvo9B::SUID_StartingScene, value);
        EXPECT_EQ(value.toString(), choices[shown].toString()) << word;
    }
    // The record loaded last holds 255, which also shows as choice 0, so reading 0 afterwards
    // proves that the setter wrote the word.
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo9B::SUID_StartingScene, choices[0]));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 0);
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo9B::SUID_StartingScene, choices[4]));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 4);
    EXPECT_FALSE(parvo.device->setSettingValue(Qor_Parvo9B::SUID_StartingScene,
                                               Qor_Variant(std::string("No such scene"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 4);
}

TEST(Parvo9B, StackReadinessPollsUntilZeroAndIsBounded) {
    Parvo9BDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    parvo.transfer->clearLog();
    // Any value but 0 means busy: 5 and 1 are polled again and 0 ends the loop, which makes three
    // requests.
    parvo.transfer->script(0x26, {Reply{{5}}, Reply{{1}}, Reply{{0}}});
    EXPECT_TRUE(parvo.device->isUsbStackReady());
    EXPECT_EQ(requestsOf(*parvo.transfer, 0x26).size(), 3u);
    // A reply without its byte says nothing: polled again, not taken for 0.
    parvo.transfer->clearLog();
    parvo.transfer->script(0x26, {Reply{{}}, Reply{{0}}});
    EXPECT_TRUE(parvo.device->isUsbStackReady());
    EXPECT_EQ(requestsOf(*parvo.transfer, 0x26).size(), 2u);

    // The reply scripted last was 0, so asking again would have reported ready. False means that a
    // failed transfer ends the wait.
    parvo.transfer->stallNext(0x26);
    EXPECT_FALSE(parvo.device->isUsbStackReady());

    // A device that never stops being busy is given up after the bound, with 17.
    parvo.transfer->script(0x26, {Reply{{1}}});
    // Only the lower bound is measured: the device must be given the full StackReadyTimeoutMs
    // before the call gives up.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(parvo.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(Qor_Parvo9B::StackReadyTimeoutMs));
}

// Frames leave synchronously under the 512-bit link and the device recovers every channel;
// the buttons are the second port byte's low bits.
TEST(Parvo9B, FramesUnderTheShortLinkAndFourButtons) {
    Parvo9BDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* out = parvo.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(512);
    // As 7 is odd, the pattern takes all 256 values before it repeats, so shifted or swapped
    // channels show up.
    for (uint32_t i = 0; i < 512; ++i) frame.setValue(i, (i * 7) & 0xFF);
    ASSERT_TRUE(out->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    const auto bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 1u);
    EXPECT_FALSE(bulks[0].async);
    // The keystream starts from the shared secret and moves on one word per rgn() call, so a fresh
    // stream decodes only the first frame after the open, and its words must be taken in order.
    Issac<512> stream;
    stream.init(1, parvo.dh.shared().data());
    for (uint32_t word = 0; word < 128; ++word) {
        uint32_t value = 0;
        std::memcpy(&value, bulks[0].data.data() + 4 * word, 4);
        value ^= stream.rgn();
        // Channels sit low byte first: byte 2 of word 1 is channel 6, expected as 42.
        for (uint32_t b = 0; b < 4; ++b)
            ASSERT_EQ((value >> (8 * b)) & 0xFF, ((4 * word + b) * 7) & 0xFF) << word;
    }

    // Buttons are active low: 0xF6 is 1111 0110, so bits 0 and 3 are clear and those two buttons
    // are pressed.
    parvo.transfer->script(0x08, {Reply{{0x00, 0xF6}}});
    for (const auto& [index, pressed] :
         std::vector<std::pair<unsigned, bool>>{{0, true}, {1, false}, {2, false}, {3, true}}) {
        // Starting from the opposite value catches a call that returns true without writing its
        // output.
        bool state = !pressed;
        ASSERT_TRUE(parvo.device->readButtonState(index, state)) << index;
        EXPECT_EQ(state, pressed) << index;
    }
    bool untouched = true;
    EXPECT_FALSE(parvo.device->readButtonState(4, untouched));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(untouched);
}

// Readers racing on a dirty record read it from the device once, one after the other.
TEST(Parvo9BConcurrency, RacingReadersReadTheRecordOnce) {
    Parvo9BDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    // The delay keeps the first read in progress long enough for the other threads to arrive while
    // the record is still dirty.
    parvo.transfer->setLatency(std::chrono::milliseconds(5));
    parvo.device->setConfigDirty();
    parvo.transfer->clearLog();
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&parvo] { EXPECT_TRUE(parvo.device->isConfigUpToDate(true)); });
    // The threads hold parvo by reference, so they must end before the log is examined and the
    // fixture goes away.
    for (auto& reader : readers) reader.join();
    // Two requests make up one reading of the record; four independent readers would have made
    // eight.
    EXPECT_EQ(parvo.recordReads(), 2u);
    EXPECT_EQ(parvo.device->getSerialNumber(), 345000u);
}

}  // namespace
