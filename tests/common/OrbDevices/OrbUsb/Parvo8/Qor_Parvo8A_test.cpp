#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8A.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/DhRsaRecordDevice.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

// A Parvo 8A whose memory holds its record.
struct Parvo8ADevice : DhRsaRecordDevice<Qor_Parvo8A> {
    explicit Parvo8ADevice(uint32_t serial = 260000, uint16_t firmware = 0x0112,
                           Qor_OrbUsbBus* bus = nullptr)
        : DhRsaRecordDevice(serial, firmware, "parvo8.rsa_n", bus) {}
    bool link() {
        return DhRsaRecordDevice::link(
            {{"parvo8.default_password", {'Q', 'W', 'E', 'R', 'T', 'Y', 'U'}}});
    }
};

TEST(Parvo8A, IdentityFirmwareGatesAndDefaultRecordAsPythonPacksIt) {
    expectSerialBounds(
        250001, 305000,
        [](uint32_t serial) {
            auto parvo = std::make_unique<Parvo8ADevice>(serial);
            EXPECT_TRUE(parvo->link());
            return parvo;
        },
        [](Parvo8ADevice& parvo) {
            EXPECT_EQ(parvo.device->getDeviceTypeId(), 18);
            EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0420);
            EXPECT_EQ(parvo.device->getMaxSceneCount(), 99u);
            EXPECT_EQ(parvo.device->getMaxShowSize(), 131072u);
            EXPECT_EQ(parvo.device->getMaxChannelCount(), 512u);
        });
    struct Gate {
        uint16_t firmware;
        bool erase, uid;
        int clock;
    };
    for (const Gate gate :
         {Gate{0x0108, false, false, 1}, Gate{0x0109, true, false, 1}, Gate{0x010A, true, true, 1},
          Gate{0x010F, true, true, 1}, Gate{0x0110, true, true, 2}}) {
        Parvo8ADevice parvo(260000, gate.firmware);
        EXPECT_EQ(parvo.device->supportEraseShow(), gate.erase) << gate.firmware;
        EXPECT_EQ(parvo.device->isGetHardwareUIDSupported(), gate.uid) << gate.firmware;
        EXPECT_EQ(parvo.device->getAdvancedRtcSupport(), gate.clock) << gate.firmware;
    }
    Parvo8ADevice parvo;
    struct Channel {
        int channel;
        uint32_t version;
        int64_t date;
    };
    for (const Channel row : {Channel{0, 0x0112, 0x5CDAE368}, Channel{1, 0x0110, 0x57FCB255},
                              Channel{2, 0x0112, 0x5CDAE368}, Channel{3, 0, 0}}) {
        const auto channel = static_cast<Qor_FirmwareChannel>(row.channel);
        EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(channel), row.version) << row.channel;
        EXPECT_EQ(parvo.device->getLibraryFirmwareDate(channel), row.date) << row.channel;
    }
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(Qor_Parvo8A::performStaticTest());

    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<III10s10sBBBB12HIi4xddii',"
        " 0xFFFFFFFF, 0, 0, b'PARVO8', b'QWERTYU', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0,"
        " 60, 43.6, 3.883, 0, 1).hex())\"");
    EXPECT_EQ(packed,
              Qor_ToolRunner::toHex(recordBytesOf(Qor_Parvo8::defaultConfiguration("QWERTYU"))));
}

// "Last scene played" is the stored -1 and the scenes count from 0 after it; a value that is
// no choice is refused and stores nothing the device would misread.
TEST(Parvo8A, ClockStandAloneAndStartSceneSettings) {
    Parvo8ADevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_Rtc));
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Rtc, Qor_InterfaceType_Nsa, Qor_InterfaceType_DmxComputedStandAlone,
          Qor_InterfaceType_IoPort}) {
        EXPECT_TRUE(parvo.device->isInterfaceSupported(type)) << type;
        EXPECT_NE(parvo.device->getInterface(type), nullptr) << type;
    }
    EXPECT_EQ(parvo.device->getInterface(Qor_InterfaceType_Nsa),
              static_cast<Qor_Interface*>(parvo.device->getNsaInterface()));
    EXPECT_EQ(parvo.device->getSettingsCount(), 8u);
    EXPECT_EQ(parvo.device->getSettingItemByUID(Qor_OrbRtc::SUID_NtpServer), nullptr);

    const std::vector<Qor_Variant> choices = parvo.device->startSceneVector();
    ASSERT_EQ(choices.size(), 100u);
    EXPECT_EQ(choices[0].toString(), "Last scene played");
    struct Pick {
        size_t choice;
        int32_t stored;
    };
    for (const Pick pick : {Pick{0, -1}, Pick{1, 0}, Pick{99, 98}}) {
        ASSERT_TRUE(
            parvo.device->setSettingValue(Qor_Parvo8A::SUID_StartingScene, choices[pick.choice]));
        EXPECT_EQ(parvo.device->getConfiguration().startScene, pick.stored);
        Qor_Variant value;
        parvo.device->getSettingValue(Qor_Parvo8A::SUID_StartingScene, value);
        EXPECT_EQ(value.toString(), choices[pick.choice].toString());
    }
    EXPECT_FALSE(parvo.device->setSettingValue(Qor_Parvo8A::SUID_StartingScene,
                                               Qor_Variant(std::string("Elsewhere"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getConfiguration().startScene, 98);

    ASSERT_TRUE(parvo.device->setSettingValue(Qor_OrbRtc::SUID_TimeZone, Qor_Variant(-120)));
    EXPECT_EQ(parvo.device->getConfiguration().timeZone, -120);
    Qor_Variant untouched(7);
    parvo.device->getSettingValue(Qor_OrbRtc::SUID_NtpEnabled, untouched);
    EXPECT_EQ(untouched.toInt(), 7);
    // Any uid marks the record dirty: the next look reads it again.
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->setSettingValue(1, Qor_Variant(1)));
    EXPECT_TRUE(parvo.device->isConfigUpToDate(true));
    EXPECT_FALSE(requestsOf(*parvo.transfer, 0x02).empty());

    EXPECT_EQ(parvo.device->buildDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
}

// The restart that ends a store waits for the device to come back and opens it again on
// its new connection, keying the link anew.
TEST(Parvo8A, StoreWritesTheRecordThenTheDeviceComesBackOpen) {
    TestOrbUsbBus bus(false);
    Parvo8ADevice parvo(260000, 0x0112, &bus);
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    bus.plug(parvo.secondConnection());
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo8A::SUID_Invert, Qor_Variant(true)));
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> written = parvo.writtenRecord();
    ASSERT_EQ(written.size(), 96u);
    EXPECT_EQ(written[92], 1);
    bool restartAfterWrite = false, wrote = false;
    for (const auto& control : parvo.transfer->controls()) {
        wrote = wrote || (control.request == 0x02 && control.requestType == 0x40);
        restartAfterWrite = restartAfterWrite || (wrote && control.request == 0x32);
    }
    EXPECT_TRUE(restartAfterWrite);
    EXPECT_EQ(parvo.device->getUsbTransfert(), parvo.second);
    EXPECT_TRUE(parvo.device->isOpen());
    EXPECT_FALSE(parvo.secondPeer->log.empty());
}

}  // namespace
