#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9A.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/DhRsaRecordDevice.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// A Parvo 9A whose memory holds its record, at the given firmware. Firmware newer than the
// library's opens only when the device says it speaks the library's version (built after
// 2013-11-20 and a non-zero master-version answer).
struct Parvo9ADevice : DhRsaRecordDevice<Qor_Parvo9A> {
    explicit Parvo9ADevice(uint16_t firmware = 0x0111, uint32_t serial = 352000,
                           bool deviceSide = false)
        : DhRsaRecordDevice(serial, firmware, "parvo9a.rsa_n") {
        record.startScene = 3;
        record.timeZone = 120;
        pScriptRecord();
        if (!deviceSide) return;
        const uint64_t date = Qor_OrbMarrowNxpDevice::RestartFirmwareDate + 1;
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), &date, 8);
        transfer->script(0x25, {Reply{bytes}});
        transfer->script(0x31, {Reply{{1, 0, 0, 0}}});
    }
    bool link() {
        return DhRsaRecordDevice::link(
            {{"parvo9a.default_password", {'Z', 'X', 'C', 'V', 'B', 'N', 'M'}}});
    }
    std::vector<size_t> readLengths() const {
        std::vector<size_t> lengths;
        for (const auto& control : requestsOf(*transfer, 0x02))
            if (control.requestType == 0xC0) lengths.push_back(control.length);
        return lengths;
    }

private:
    void pScriptRecord() {
        const std::vector<uint8_t> bytes = recordBytesOf(record);
        for (uint16_t block = 0; block < 2; ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            transfer->scriptAt(0x02, block, 0,
                               {Reply{std::vector<uint8_t>(bytes.begin() + long(from),
                                                           bytes.begin() + long(to))}});
        }
    }
};

TEST(Parvo9A, IdentityFirmwareChannelsAndLimits) {
    expectSerialBounds(
        350001, 357974,
        [](uint32_t serial) {
            auto parvo = std::make_unique<Parvo9ADevice>(0x0111, serial);
            EXPECT_TRUE(parvo->link());
            return parvo;
        },
        [](Parvo9ADevice& parvo) {
            EXPECT_EQ(parvo.device->getDeviceTypeId(), 21);
            EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0440);
            EXPECT_FALSE(parvo.device->isGetHardwareUIDSupported());
            EXPECT_EQ(parvo.device->getMaxShowSize(), 8192u);
            EXPECT_EQ(parvo.device->getMaxSceneCount(), 20u);
            EXPECT_FALSE(parvo.device->supportEraseShow());
            EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
            EXPECT_TRUE(
                parvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
            EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_Rtc));
        });
    Parvo9ADevice parvo;
    struct Row {
        int channel;
        uint32_t version;
        int64_t date;
    };
    for (const Row row : {Row{0, 0x0111, 0x5077E823}, Row{1, 0x0111, 0x5077E823},
                          Row{2, 0x0111, 0x5A0314F0}, Row{3, 0, 0}}) {
        const Qor_FirmwareChannel channel(static_cast<Qor_FirmwareChannel>(row.channel));
        EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(channel), row.version) << row.channel;
        EXPECT_EQ(parvo.device->getLibraryFirmwareDate(channel), row.date) << row.channel;
    }
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_EQ(parvo.device->getButtonName(2), "Dimmer");
}

// Only 1.11 is current: an older firmware is too old, a newer one too recent unless the
// device itself vouches for the library's version.
TEST(Parvo9A, FirmwareOlderThanTheLibrarysIsTooOldNewerTooRecent) {
    struct Row {
        uint16_t firmware;
        bool deviceSide, opens;
        Qor_ErrorCode error;
    };
    for (const Row row : {Row{0x0110, false, false, Qor_Error_Qor_FirmwareTooOld},
                          Row{0x0110, true, false, Qor_Error_Qor_FirmwareTooOld},
                          Row{0x0111, false, true, Qor_Error_NoError},
                          Row{0x0112, false, false, Qor_Error_Qor_FirmwareTooRecent},
                          Row{0x0118, true, true, Qor_Error_NoError}}) {
        SCOPED_TRACE(row.firmware);
        Parvo9ADevice parvo(row.firmware, 352000, row.deviceSide);
        if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
        EXPECT_EQ(parvo.device->open(true), row.opens);
        if (!row.opens) {
            EXPECT_EQ(Qor_Object::getLastError(), row.error);
        }
    }
}

// Firmware 1.11 keeps only the first 64 bytes and stores nothing; 1.12 reads the whole
// record, stores it and offers the settings with the start scene.
TEST(Parvo9A, RecordLengthSettingsAndStoreByFirmware) {
    struct Row {
        uint16_t firmware;
        std::vector<size_t> reads;
        bool stores;
        size_t items;
    };
    for (const Row& row : {Row{0x0111, {64}, false, 1}, Row{0x0112, {64, 32}, true, 2}}) {
        SCOPED_TRACE(row.firmware);
        Parvo9ADevice parvo(row.firmware, 352000, true);
        if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
        ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(parvo.readLengths(), row.reads);
        EXPECT_EQ(parvo.device->getConfiguration().timeZone, row.stores ? 120 : 0);
        EXPECT_EQ(parvo.device->getConfiguration().invertDmx, 0);
        EXPECT_EQ(parvo.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings), row.stores);
        EXPECT_EQ(parvo.device->getSettingsCount(), row.items);

        parvo.transfer->clearLog();
        EXPECT_EQ(parvo.device->storeSettings(false), row.stores);
        EXPECT_EQ(parvo.device->restoreDefaultSettings(false), row.stores);
        const std::vector<uint8_t> written = parvo.writtenRecord();
        if (!row.stores) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
            EXPECT_TRUE(written.empty());
            continue;
        }
        ASSERT_EQ(written.size(), 192u);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 96),
                  recordBytesOf(parvo.record));
        // The default record as python3's struct packs it: the device's identity, the
        // placeholder name, the provisioned password, scene 0 and the parameter at 92 set.
        const std::vector<uint8_t> defaults(written.begin() + 96, written.end());
        if (toolAvailable("python3")) {
            const std::string packed = runTool(
                "python3 -c \"import struct,sys; sys.stdout.write(struct.pack("
                "'<III10s10sBBBB12HIi4xddii', 352000, 0x80000014, 0, b'PARVOIX', b'ZXCVBNM', 31,"
                " 3, 27, 10, *([100, 18, 2, 1] * 3), 0, 60, 43.6, 3.883, 0, 1).hex())\"");
            EXPECT_EQ(packed, Qor_ToolRunner::toHex(defaults));
        }
        EXPECT_EQ(parvo.readLengths(), (std::vector<size_t>{64, 32}));
    }
}

// The stored code is the scene's position among the choices, the first scene 0; a value
// that is no choice is refused and changes nothing.
TEST(Parvo9A, StartSceneIsThePlainPositionAndButtonsReadTheSecondPortByte) {
    Parvo9ADevice parvo(0x0112, 352000, true);
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    const std::vector<Qor_Variant> choices = parvo.device->startSceneVector();
    ASSERT_EQ(choices.size(), 20u);
    std::vector<uint8_t> bytes = recordBytesOf(parvo.record);
    for (const auto& [code, shown] :
         std::vector<std::pair<int32_t, size_t>>{{0, 0}, {-1, 0}, {4, 4}, {19, 19}, {20, 0}}) {
        std::memcpy(bytes.data() + 88, &code, 4);
        ASSERT_TRUE(parvo.device->loadExternalConfiguration(bytes));
        Qor_Variant value;
        parvo.device->getSettingValue(Qor_Parvo9A::SUID_StartingScene, value);
        EXPECT_EQ(value.toString(), choices[shown].toString()) << code;
    }
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo9A::SUID_StartingScene, choices[0]));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 0);
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo9A::SUID_StartingScene, choices[4]));
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 4);
    EXPECT_FALSE(parvo.device->setSettingValue(Qor_Parvo9A::SUID_StartingScene,
                                               Qor_Variant(std::string("Nowhere"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 4);

    EXPECT_EQ(parvo.device->buildDmxUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Bits 0 and 2 low: "Next" and "Dimmer" pressed; the first byte never counts.
    parvo.transfer->script(0x08, {Reply{{0x00, 0xFA}}});
    for (const auto& [index, pressed] :
         std::vector<std::pair<unsigned, bool>>{{0, true}, {1, false}, {2, true}}) {
        bool state = !pressed;
        ASSERT_TRUE(parvo.device->readButtonState(index, state)) << index;
        EXPECT_EQ(state, pressed) << index;
    }
}

TEST(Parvo9A, WithoutTheModulusTheFullOpenFails) {
    TestSecretsFile none;
    none.write();
    Parvo9ADevice parvo;
    EXPECT_FALSE(parvo.device->open(true));
    EXPECT_TRUE(bulksOf(*parvo.transfer, 0x02).empty());
}

}  // namespace
