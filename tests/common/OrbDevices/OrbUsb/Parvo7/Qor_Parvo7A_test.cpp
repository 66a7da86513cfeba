/*
 * Tests the Parvo 7A from outside, through its scripted USB traffic, its file store and its public
 * calls. The tests go from identity and record loading, through opening and encrypted DMX output,
 * to buttons, settings and restored defaults. Most build a fresh fixture, open the device, clear
 * the log when writes matter, and then compare bytes. The software code belongs to a library
 * instance shared by the tests, so a test that changes it has to put it back. Checks that need
 * python3 or openssl come last in their test, so a skip loses as little as possible.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxTuning.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Parvo7UsbFixture.h"
#include "support/OrbDevices/TestIrTable.h"
#include "support/ToolRun.h"

namespace {

std::string hexOf(const Bytes& bytes) { return Qor_ToolRunner::toHex(bytes); }

}  // namespace

TEST(Parvo7A, FactoryIdentitySerialBoundsAndDefaultRecord) {
    {
        Parvo7ADevice parvo;
        // A second device on the fixture's transfer: the fixture holds a test subclass, so the
        // factory has to be asked separately to show that it picks the real model.
        Qor_Device* made = Qor_OrbUsbDeviceFactory::create(parvo.transfer, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassName(), "Qor_Parvo7A");
        EXPECT_EQ(made->getDeviceTypeId(), 12);
        Qor_Device::DeleteDeviceAndNull(made);
    }
    // Serials 100001 to 107000 belong to the 7A. The checks in the second lambda compare with what
    // the fixture put in the record, so they also show that the record was read.
    expectSerialBounds(
        100001, 107000, [](uint32_t serial) { return std::make_unique<Parvo7ADevice>(serial); },
        [](Parvo7ADevice& parvo) {
            EXPECT_EQ(parvo.device->getName(), "Stage");
            EXPECT_EQ(parvo.device->getPassword(), "secret");
            EXPECT_EQ(parvo.device->getConfigurationWord(), 0x1234);
            EXPECT_EQ(parvo.device->getDeviceMemorySize(), 4096u);
        });
    const std::string expected = structDefaultRecord(false, "1,2052,96,0");
    // Without python3 the test ends here, and the settings file defaults and the static test below
    // are not checked either.
    if (expected.empty()) GTEST_SKIP() << "python3 missing";
    EXPECT_EQ(hexOf(bytesOf(Qor_Parvo7A::DefaultConfiguration)), expected);
    EXPECT_EQ(Bytes(Qor_Parvo7A::DefaultConfIniBuf, Qor_Parvo7A::DefaultConfIniBuf + 13),
              (Bytes{1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(Qor_Parvo7A::performStaticTest());
}

// 96 bytes are read as 64 at offset 0 and 32 at offset 64; a short or refused piece fails
// the open and leaves nothing loaded.
TEST(Parvo7A, RecordReadAtByteOffsetsAndShortRepliesFail) {
    Parvo7ADevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    const auto reads = parvo.recordReads();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].value, 0);
    EXPECT_EQ(reads[0].length, 64u);
    EXPECT_EQ(reads[1].value, 64);
    EXPECT_EQ(reads[1].length, 32u);
    Bytes raw;
    ASSERT_TRUE(parvo.device->getRawConfiguration(raw));
    EXPECT_EQ(raw, bytesOf(parvo.record));
    // Closing must make the raw record unavailable, even though it was read successfully a moment
    // ago.
    parvo.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(parvo.device->getRawConfiguration(raw));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);

    // Case 0 shortens the second piece to 31 of its 32 bytes; case 1 lets the first piece time
    // out. The short piece gives an internal USB error, while the time-out is passed on as it is.
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        Parvo7ADevice cut;
        if (failing == 0)
            cut.transfer->scriptAt(0x02, 64, 0, {{Bytes(31, 0)}});
        else
            cut.transfer->scriptAt(0x02, 0, 0, {{Bytes(), Qor_Error_Qor_TimeOut}});
        Bytes stale;
        EXPECT_FALSE(cut.device->getRawConfiguration(stale));  // not open: 68 left behind
        EXPECT_FALSE(cut.device->open(true));
        EXPECT_EQ(Qor_Object::getLastError(),
                  failing == 0 ? Qor_Error_Qor_InternalUsbError : Qor_Error_Qor_TimeOut);
        EXPECT_FALSE(cut.device->isOpen());
        EXPECT_FALSE(static_cast<const Qor_OrbDevice*>(cut.device)->isConfigUpToDate(false));
    }

    // Records from elsewhere: fewer than 96 bytes change nothing; more are cut at 96.
    Bytes other = bytesOf(parvo.record);
    // Offset 32 holds the low byte of the configuration word, so 34 12 becomes 78 12 and the word
    // reads 0x1278 once the record is taken.
    other[32] = 0x78;
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(Bytes(other.begin(), other.end() - 1)));
    EXPECT_EQ(parvo.device->getConfigurationWord(), 0x1234);
    // The 0xEE tail past byte 96 must be ignored. The copy taken for the foreign record has it
    // too, so the length is not what gets that one refused.
    other.resize(300, 0xEE);
    // Another device's record would take its identity: refused, nothing taken.
    Bytes foreign = other;
    // Byte 0 is the low byte of the serial, so 100500 becomes 100501. That is still a valid 7A
    // serial: the refusal comes from its being another device's, not from the range.
    foreign[0] ^= 1;
    const uint32_t serial = parvo.device->getSerialNumber();
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(foreign));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_EQ(parvo.device->getSerialNumber(), serial);
    EXPECT_EQ(parvo.device->getConfigurationWord(), 0x1234);
    ASSERT_TRUE(parvo.device->loadExternalConfiguration(other));
    EXPECT_EQ(parvo.device->getConfigurationWord(), 0x1278);
}

// Full opens belong to the maker's software (1 and 10) and key the cipher: without the key
// the open fails with the secret's error and no frame leaves; with it every 64-byte block
// opens with openssl under the provisioned key and IV.
TEST(Parvo7A, FullOpenNeedsTheMakersSoftwareAndKeysTheCipher) {
    struct Case {
        int32_t software;
        bool opens;
    };
    // The code -1 stands for no software set, which is refused like a foreign one.
    for (const Case& c : {Case{1, true}, Case{10, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.software);
        Parvo7ADevice parvo;
        // Must follow the fixture's construction, which sets code 10 when none is set and would
        // undo the -1 case.
        useSoftware(c.software);
        // An open that is not full succeeds for each of the four codes, so the refusal below
        // concerns the full open alone.
        EXPECT_TRUE(parvo.device->open(false)) << Qor_Object::getLastErrorDescription();
        parvo.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        EXPECT_EQ(parvo.device->open(true), c.opens);
        if (!c.opens) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
            EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                          "Parvo7A, is no more supported after Qor 1.7.8"),
                      std::string::npos);
            // The record was loaded before the refusal.
            EXPECT_EQ(parvo.recordReads().size(), 2u);
        }
    }
    useSoftware(10);
    {
        // The software is accepted here and the key is what is missing, so the failed open cannot
        // come from the software check.
        Parvo7ADevice bare(100500, false);
        EXPECT_FALSE(bare.device->open(true));
        EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
        EXPECT_FALSE(bare.device->isOpen());
        EXPECT_FALSE(bare.device->isKeyed());
        EXPECT_TRUE(bare.transfer->bulks().empty());
    }
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    Parvo7ADevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(parvo.device->isKeyed());
    Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(1);
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(512);
    // Neighbouring channels differ and each block starts on another value, 1 for channel 0 and 30
    // for channel 57 (286 & 0xFF), so shifted or swapped blocks do not pass.
    for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, (c * 5 + 1) & 0xFF);
    // The checks below need the frame to leave within this one call, so the wait gives the
    // output's pacing time to pass first.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(universe->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    const auto sent = parvo.transfer->bulks();
    // One bulk transfer carries the whole frame: 9 blocks of 64 bytes are 576, for 512 channels
    // plus block headers and ends.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 576u);
    expectBlocksOpen(sent[0].data, parvo.key, parvo.iv, [](uint32_t channel) {
        return static_cast<uint8_t>((channel * 5 + 1) & 0xFF);
    });
}

TEST(Parvo7A, InterfacesButtonsAndTuning) {
    Parvo7ADevice parvo;
    const Qor_InterfaceType whileOpen[] = {Qor_InterfaceType_DmxIo,
                                           Qor_InterfaceType_IoPort,
                                           Qor_InterfaceType_DmxComputedStandAlone,
                                           Qor_InterfaceType_DmxSampledStandAlone,
                                           Qor_InterfaceType_Rtc,
                                           Qor_InterfaceType_FileManager};
    // These depend on the device being open: the same list is refused here and accepted after the
    // open.
    for (Qor_InterfaceType type : whileOpen) EXPECT_FALSE(parvo.device->isInterfaceSupported(type));
    EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    for (Qor_InterfaceType type : whileOpen) {
        EXPECT_TRUE(parvo.device->isInterfaceSupported(type)) << type;
        EXPECT_NE(parvo.device->getInterface(type), nullptr) << type;
    }
    // Both kinds of stand-alone are served by one object, so the two requests must give the same
    // address.
    EXPECT_EQ(parvo.device->getInterface(Qor_InterfaceType_DmxComputedStandAlone),
              parvo.device->getInterface(Qor_InterfaceType_DmxSampledStandAlone));

    // Buttons are active low on port byte 1; the port is read at most every 10 ms.
    struct Press {
        uint8_t byte;
        bool next, previous, zone;
    };
    // A cleared bit is a pressed button: 0xFD clears bit 1, Previous, and 0xF8 clears bits 0 to 2,
    // all three buttons.
    for (const Press& p : {Press{0xFD, false, true, false}, Press{0xFF, false, false, false},
                           Press{0xF8, true, true, true}}) {
        SCOPED_TRACE(int(p.byte));
        // Byte 0 is zero on purpose: if the buttons were taken from it, every one would read as
        // pressed.
        parvo.transfer->script(0x08, {{Bytes{0x00, p.byte}}});
        // Longer than the 10 ms period; sooner, the buttons would be worked out from the bytes of
        // the previous case.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        bool pressed[3] = {};
        for (unsigned i = 0; i < 3; ++i) ASSERT_TRUE(parvo.device->readButtonState(i, pressed[i]));
        EXPECT_EQ(pressed[0], p.next);
        EXPECT_EQ(pressed[1], p.previous);
        EXPECT_EQ(pressed[2], p.zone);
    }
    EXPECT_EQ(parvo.device->getButtonName(1), "Previous");
    // Starts as true because a refused read that still wrote false would otherwise go unnoticed.
    bool untouched = true;
    EXPECT_FALSE(parvo.device->readButtonState(3, untouched));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(untouched);

    EXPECT_EQ(parvo.device->buildDmxUniverse(3), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(2);
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(universe->getClassName(), "Qor_Parvo7A::Qor_Parvo7ADmxUnivers");
    EXPECT_TRUE(universe->isDmxTuningSupported());
    EXPECT_EQ(universe->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrFemale});
    Qor_DmxTuning* tuning = universe->getTuning();
    ASSERT_NE(tuning, nullptr);
    // The tuning object is kept by the universe: a second call must return the same one, not a new
    // one.
    EXPECT_EQ(universe->getTuning(), tuning);
    // The indexes 2052, 96 and 1 are the ones in the default record's timing group 1,2052,96,0, so
    // this also fixes what the defaults mean in microseconds.
    EXPECT_EQ(tuning->BreakIndexToMicroSec(2052), 176u);
    EXPECT_EQ(tuning->MABIndexToMicroSec(96), 12u);
    EXPECT_EQ(tuning->MBBIndexToMicroSec(1), 1000u);

    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x124u);
    // Channel 3 has a user-visible name, checked below, but no firmware: its size is 0 with an
    // invalid argument error.
    EXPECT_EQ(parvo.device->getFirmwareSize(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getFirmwareKey(Qor_FirmwareChannel(0)), nullptr);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_FALSE(parvo.device->isDeviceSideBackwardCompatibilitySupported());
}

// The settings file as the device keeps it (missing or short: the default), the record's
// clock items without an Ethernet group, and the store: the record in four 64-byte pieces,
// the file, the infrared table, a restart only when asked and something was written.
TEST(Parvo7A, SettingsFileItemsAndStore) {
    TestIrTable ir;
    const Bytes defaults(Qor_Parvo7A::DefaultConfIniBuf, Qor_Parvo7A::DefaultConfIniBuf + 13);
    Bytes twenty(20);
    // Thirteen zeros, then 13 to 19: the zeros differ from the defaults, and the numbered tail
    // shows whether bytes past the known 13 are kept.
    for (size_t i = 0; i < twenty.size(); ++i) twenty[i] = static_cast<uint8_t>(i < 13 ? 0 : i);
    struct Case {
        const char* name;
        Bytes file;
        bool present;
        Bytes expected;
    };
    // The limit is 13 bytes. At 12 the file is dropped whole for the defaults, not merged with
    // them; at 13 it is taken even though it is all zeros.
    const Case cases[] = {{"missing", {}, false, defaults},
                          {"empty", {}, true, defaults},
                          {"12 bytes", Bytes(12, 0), true, defaults},
                          {"13 bytes", Bytes(13, 0), true, Bytes(13, 0)},
                          {"20 bytes", twenty, true, twenty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parvo7ADevice parvo;
        if (c.present) parvo.store->setFile(Qor_Parvo7A::CONF_INIT_PATH, c.file);
        ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
        Qor_Variant value;
        // The value itself is not looked at; the buffer it is read from is what the next line
        // compares.
        parvo.device->getSettingValue(Qor_Parvo7A::SUID_Dimmer, value);
        EXPECT_EQ(parvo.device->getConfIniBuffer(), c.expected);
        EXPECT_FALSE(parvo.device->isConfIniDirty());
        // Nothing changed: nothing written, no restart.
        parvo.transfer->clearLog();
        ASSERT_TRUE(parvo.device->storeSettings(false));
        EXPECT_TRUE(parvo.recordWrites().empty());
        EXPECT_EQ(parvo.device->counter.restarts, 0);
        // For a missing, empty or short file the buffer holds the defaults, but they are not
        // written back until a setting changes.
        EXPECT_EQ(parvo.file(Qor_Parvo7A::CONF_INIT_PATH), c.file);
    }

    Parvo7ADevice parvo;
    parvo.store->setFile(Qor_Parvo7A::CONF_INIT_PATH, twenty);
    ASSERT_TRUE(parvo.device->open(true));
    EXPECT_EQ(parvo.device->getSettingItemByUID(11), nullptr);
    ASSERT_NE(parvo.device->getSettingItemByUID(2), nullptr);
    Qor_SettingItem* duration =
        parvo.device->getSettingItemByUID(Qor_Parvo7A::SUID_ForceFadeDuration);
    ASSERT_NE(duration, nullptr);
    // Past 2621 s the 16-bit field would wrap: refused, nothing changes.
    EXPECT_FALSE(duration->setValue(Qor_Variant(2622)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(parvo.device->isConfIniDirty());
    // The field counts 25 units a second: 2621 gives 65525, or 0xFFF5, stored low byte first as F5
    // FF. 2622 would give 65550, which wraps to 14.
    ASSERT_TRUE(duration->setValue(Qor_Variant(2621)));
    EXPECT_EQ(parvo.device->getConfIniBuffer()[6], 0xF5);
    EXPECT_EQ(parvo.device->getConfIniBuffer()[7], 0xFF);
    ASSERT_TRUE(parvo.device->getSettingItemByUID(2)->setValue(Qor_Variant(60)));
    EXPECT_EQ(parvo.device->getConfiguration().timeZone, 60);
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    const auto writes = parvo.recordWrites();
    // The record has 96 bytes but 256 are written, at offsets 0, 64, 128 and 192, with zeros after
    // the record.
    ASSERT_EQ(writes.size(), 4u);
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].value, 64 * i);
        EXPECT_EQ(writes[i].data.size(), 64u);
    }
    // Starts from the record the device answered, so besides the time zone at offset 48 each byte
    // must go back as it was read.
    Bytes expected = bytesOf(parvo.record);
    const int32_t zone = 60;
    std::memcpy(expected.data() + 48, &zone, 4);
    expected.resize(256, 0);
    EXPECT_EQ(parvo.writtenRecord(), expected);
    // Bytes 13 to 19 must survive the store, although no setting here refers to them.
    Bytes file = twenty;
    file[6] = 0xF5;
    file[7] = 0xFF;
    EXPECT_EQ(parvo.file(Qor_Parvo7A::CONF_INIT_PATH), file);
    EXPECT_FALSE(parvo.device->isConfIniDirty());
    // The record and the file were both written, yet the argument true holds the restart back; the
    // store with false below does restart.
    EXPECT_EQ(parvo.device->counter.restarts, 0);

    // The built-in infrared table goes with the next store, which then restarts.
    ASSERT_TRUE(parvo.device->getSettingItemByUID(Qor_Parvo7A::SUID_Ir)->setValue(Qor_Variant(1)));
    ASSERT_TRUE(parvo.device->storeSettings(false));
    EXPECT_EQ(parvo.file(Qor_PendleSettings::IrFileName), ir.table());
    EXPECT_EQ(parvo.device->counter.restarts, 1);
}

// The defaults rename the device and clear its password whatever it held; what the model
// keeps follows them, so a later store does not give the device its old record back.
TEST(Parvo7A, RestoredDefaultsStayRestored) {
    Parvo7ADevice parvo;
    parvo.store->setFile(Qor_Parvo7A::CONF_INIT_PATH, Bytes(13, 0));
    ASSERT_TRUE(parvo.device->open(true));
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->restoreDefaultSettings(true))
        << Qor_Object::getLastErrorDescription();
    Bytes expected = bytesOf(Qor_Parvo7A::DefaultConfiguration);
    // Serial, product code, header word and transport value are kept from the device, since they
    // are its identity and hardware data. The rest, including the configuration word 0x1234, gives
    // way to the defaults.
    std::memcpy(expected.data(), &parvo.head().header.serialNumber, 4);
    std::memcpy(expected.data() + 4, &parvo.head().header.productCode, 4);
    std::memcpy(expected.data() + 8, &parvo.head().header.headerWord, 4);
    std::memcpy(expected.data() + 36, &parvo.head().transportValue, 4);
    expected.resize(256, 0);
    EXPECT_EQ(parvo.writtenRecord(), expected);
    EXPECT_EQ(parvo.file(Qor_Parvo7A::CONF_INIT_PATH),
              Bytes(Qor_Parvo7A::DefaultConfIniBuf, Qor_Parvo7A::DefaultConfIniBuf + 13));
    EXPECT_EQ(parvo.device->counter.restarts, 0);
    // The model's own copy must follow what was written, without the device being opened again.
    EXPECT_EQ(parvo.device->getName(), "Parvo_7B");
    EXPECT_EQ(parvo.device->getPassword(), "");

    parvo.transfer->clearLog();
    ASSERT_TRUE(
        parvo.device->getSettingItemByUID(Qor_Parvo7A::SUID_Ports)->setValue(Qor_Variant(false)));
    ASSERT_TRUE(parvo.device->storeSettings(true));
    const Bytes written = parvo.writtenRecord();
    ASSERT_EQ(written.size(), 256u);
    // The second store sends the whole record again, so a stale copy would show here: "Stage" at
    // offset 12, or the first letter of "secret" at offset 22.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&written[12]), 8), "Parvo_7B");
    EXPECT_EQ(written[22], 0);
    Bytes file(Qor_Parvo7A::DefaultConfIniBuf, Qor_Parvo7A::DefaultConfIniBuf + 13);
    // The ports setting is byte 5 of the file, 1 by default; the other twelve bytes stay at the
    // restored defaults, not at the zeros the file first held.
    file[5] = 0;
    EXPECT_EQ(parvo.file(Qor_Parvo7A::CONF_INIT_PATH), file);
}
