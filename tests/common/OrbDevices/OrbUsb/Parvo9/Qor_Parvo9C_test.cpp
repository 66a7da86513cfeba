/*
 * Checks Qor_Parvo9C over a scripted USB transfer, first without keys and then over the agreed
 * link. The first test uses partial opens to reach the serial check, while the second needs link()
 * before its full open. That second test then decodes one DMX frame, tries refused inputs and
 * restores the default record, clearing the log in between so that only the restore's traffic is
 * examined.
 */
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9C.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/DhRsaRecordDevice.h"
#include "support/Usb/ScriptedUsbLog.h"

namespace {

struct Parvo9CDevice : DhRsaRecordDevice<Qor_Parvo9C> {
    explicit Parvo9CDevice(uint32_t serial = 760000)
        : DhRsaRecordDevice(serial, 0x0111, "parvo9c.rsa_n") {}
};

TEST(Parvo9C, ProductIdTypeSerialBoundsAndFirmwareChannels) {
    // The secrets file is written with nothing added, so the fixture's modulus cannot be found;
    // the failing full open at the end depends on this.
    TestSecretsFile none;
    none.write();
    // The record is read before the link: a partial open shows the serial check.
    for (uint32_t serial : {750000u, 750001u, 771000u, 771001u}) {
        Parvo9CDevice parvo(serial);
        ASSERT_NE(parvo.device, nullptr);
        EXPECT_EQ(parvo.device->getDeviceTypeId(), 25);
        EXPECT_EQ(parvo.device->getBootLoaderPid(), 0x0450);
        const bool inside = serial >= 750001 && serial <= 771000;
        EXPECT_EQ(parvo.device->open(false), inside) << serial;
        if (!inside) {
            EXPECT_EQ(Qor_Object::getLastError(), 65) << serial;
        }
    }
    Parvo9CDevice parvo;
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0111u);
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_TRUE(Qor_Parvo9C::performStaticTest());
    // Without the modulus the full open fails.
    EXPECT_FALSE(parvo.device->open(true));
}

TEST(Parvo9C, OneUniverseUnderTheLinkAndDefaultsReadBack) {
    Parvo9CDevice parvo;
    if (!parvo.link()) GTEST_SKIP() << "python3 or openssl missing";
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(parvo.device->buildDmxUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_DmxUniverse* out = parvo.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t i = 0; i < 512; ++i) frame.setValue(i, i & 0xFF);
    ASSERT_TRUE(out->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    // Draining first makes sure that a frame still in flight is in the log before it is counted.
    parvo.transfer->drain();
    const auto bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 1u);
    Issac<1024> stream;
    stream.init(1, parvo.dh.shared().data());
    // Only the low byte of each word is compared, which is every fourth channel: word 65 starts at
    // channel 260 and must give 4. rgn() still runs once per word to stay in step.
    for (uint32_t word = 0; word < 128; ++word) {
        uint32_t value = 0;
        std::memcpy(&value, bulks[0].data.data() + 4 * word, 4);
        value ^= stream.rgn();
        ASSERT_EQ(value & 0xFF, (4 * word) & 0xFF) << word;
    }

    std::vector<uint8_t> bytes = recordBytesOf(parvo.record);
    // One byte short of the 96-byte record.
    bytes.resize(95);
    EXPECT_FALSE(parvo.device->loadExternalConfiguration(bytes));
    Qor_OrbDevice::DMXConf timing{};
    EXPECT_FALSE(parvo.device->setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->restoreDefaultSettings(false))
        << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> written = parvo.writtenRecord();
    ASSERT_EQ(written.size(), 96u);
    // The restored record must keep the device's own serial in its first four bytes.
    uint32_t serial = 0;
    std::memcpy(&serial, written.data(), 4);
    EXPECT_EQ(serial, 760000u);
    EXPECT_TRUE(
        std::all_of(written.begin() + 22, written.begin() + 32, [](uint8_t b) { return b == 0; }));
    // Read back after the write.
    bool readBack = false;
    // Writes use request 0x02 as well, so the direction in the request type, 0xC0 for device to
    // host, tells a read from a write.
    for (const auto& control : requestsOf(*parvo.transfer, 0x02))
        readBack = readBack || control.requestType == 0xC0;
    EXPECT_TRUE(readBack);
}

}  // namespace
