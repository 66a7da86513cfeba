#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8C.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/DhRsaRecordDevice.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// A Parvo 8C whose memory holds its record.
struct Parvo8CDevice : DhRsaRecordDevice<Qor_Parvo8C> {
    explicit Parvo8CDevice(uint32_t serial = 160000)
        : DhRsaRecordDevice(serial, 0x0108, "parvo8.rsa_n") {}
    bool link() {
        return DhRsaRecordDevice::link(
            {{"parvo8.default_password", {'Q', 'W', 'E', 'R', 'T', 'Y', 'U'}}});
    }
};

TEST(Parvo8C, ProductIdTypeSerialBoundsAndFirmwareChannels) {
    for (uint32_t serial : {150000u, 150001u, 175000u, 175001u}) {
        Parvo8CDevice parvo(serial);
        ASSERT_NE(parvo.device, nullptr);
        EXPECT_EQ(parvo.device->getDeviceTypeId(), 20);
        EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0430);
        const bool inside = serial >= 150001 && serial <= 175000;
        EXPECT_EQ(parvo.device->open(false), inside) << serial;
        if (!inside) {
            EXPECT_EQ(Qor_Object::getLastError(), 65) << serial;
        }
    }
    Parvo8CDevice parvo;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(channel)), 0x0108u);
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
}

TEST(Parvo8C, RecordReadInBlocksExternalRecordsBySizeAndSettings) {
    Parvo8CDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    std::vector<ScriptedUsbTransfert::Control> reads;
    for (const auto& control : requestsOf(*parvo.transfer, 0x02))
        if (control.requestType == 0xC0) reads.push_back(control);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].length, 32u);
    EXPECT_EQ(parvo.device->getSerialNumber(), 160000u);
    EXPECT_EQ(parvo.device->getName(), "PARVO8");
    parvo.transfer->clearLog();
    EXPECT_TRUE(parvo.device->isConfigUpToDate(true));
    EXPECT_TRUE(parvo.transfer->controls().empty());

    std::vector<uint8_t> bytes = recordBytesOf(parvo.record);
    bytes[92] = 1;
    bytes.resize(95);
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getConfiguration().invertDmx, 0);
    bytes.resize(200, 0xEE);
    bytes[92] = 1;
    bytes[95] = 0;
    // Another device's record would take its identity: refused, nothing loaded.
    std::vector<uint8_t> other = bytes;
    other[0] ^= 1;
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(other));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_EQ(parvo.device->getConfiguration().invertDmx, 0);
    EXPECT_EQ(parvo.device->getSerialNumber(), 160000u);
    ASSERT_TRUE(parvo.device->loadExternalConfiguration(bytes));
    EXPECT_EQ(parvo.device->getConfiguration().invertDmx, 1);

    Qor_Variant value;
    parvo.device->getSettingValue(Qor_Parvo8C::SUID_Invert, value);
    EXPECT_TRUE(value.toBool());
    Qor_Variant untouched(7);
    parvo.device->getSettingValue(32, untouched);
    EXPECT_EQ(untouched.toInt(), 7);
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo8C::SUID_Invert, Qor_Variant(false)));
    // Stored without a restart: one record write of 96 bytes.
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(parvo.writtenRecord().size(), 96u);
    EXPECT_TRUE(requestsOf(*parvo.transfer, 0x06).empty());
}

TEST(Parvo8C, NoButtonsThoughThePortInterfaceAndDefaultsNeedTheProvisionedPassword) {
    {
        // Without the modulus the full open fails with the secret's error.
        TestSecretsFile none;
        none.write();
        Parvo8CDevice bare;
        EXPECT_FALSE(bare.device->open(true));
    }
    Parvo8CDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(parvo.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
    EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_IoPort));
    EXPECT_EQ(parvo.device->getButtonCount(), 0u);
    bool pressed = true;
    EXPECT_FALSE(parvo.device->readButtonState(0, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(parvo.device->buildDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Event input from firmware 0x0109 only.
    Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(1);
    ASSERT_NE(universe, nullptr);
    EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));
    EXPECT_EQ(universe->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrMale});

    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->restoreDefaultSettings(false))
        << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> written = parvo.writtenRecord();
    ASSERT_EQ(written.size(), 96u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&written[22]), 7), "QWERTYU");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&written[12]), 6), "PARVO8");
    uint32_t serial = 0;
    std::memcpy(&serial, written.data(), 4);
    EXPECT_EQ(serial, 160000u);
}

// The device recovers every frame with the keystream of the agreed secret; the link is
// switched on (state 4) by the first frame, before it leaves.
TEST(Parvo8C, FramesGoOutUnderTheAgreedLink) {
    Parvo8CDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(parvo.peer->state.switches, 0);
    Qor_DmxUniverse* out = parvo.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Issac<1024> stream;
    stream.init(1, parvo.dh.shared().data());
    for (int frame = 0; frame < 3; ++frame) {
        Qor_DmxSecuredBuffer buffer(512);
        for (uint32_t i = 0; i < 512; ++i) buffer.setValue(i, (i * 3 + frame) & 0xFF);
        ASSERT_TRUE(out->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(parvo.peer->state.switches, 1);
        parvo.transfer->drain();
        const auto bulks = bulksOf(*parvo.transfer, 0x02);
        ASSERT_EQ(bulks.size(), size_t(frame + 1));
        const std::vector<uint8_t>& sent = bulks.back().data;
        ASSERT_EQ(sent.size(), 512u);
        for (uint32_t word = 0; word < 128; ++word) {
            uint32_t value = 0;
            std::memcpy(&value, sent.data() + 4 * word, 4);
            value ^= stream.rgn();
            for (uint32_t b = 0; b < 4; ++b)
                ASSERT_EQ((value >> (8 * b)) & 0xFF, ((4 * word + b) * 3 + frame) & 0xFF)
                    << frame << " " << word;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace
