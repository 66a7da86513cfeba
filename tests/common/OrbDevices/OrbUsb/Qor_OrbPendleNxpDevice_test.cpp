#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestPendleModel.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;
using Reply = ScriptedUsbTransfert::Reply;
using Universe = Qor_DmxUniverse;

struct PendleDevice {
    explicit PendleDevice(bool parvo7 = false)
        : key(Qor_ToolRunner::randomBytes(32, 107)), iv(Qor_ToolRunner::randomBytes(16, 7107)) {
        secrets.set("testpendle.aes_key", key);
        secrets.set("testpendle.aes_iv", iv);
        secrets.write();
        transfer = TestUsbModel::scripted(0x1A2B, "5-1");
        transfer->setAsyncSupported(false);
        device = new TestPendleModel(transfer, nullptr, parvo7);
    }
    ~PendleDevice() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(device);
    }
    bool openInDmxMode() {
        return device->open(true) && device->initCryptography() &&
               device->setMode(Qor_OrbDevice::Mode_DmxInOut);
    }
    Universe* universe(uint32_t index) { return device->getDmxUniverse(index); }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t request) const {
        return requestsOf(*transfer, request);
    }
    std::vector<ScriptedUsbTransfert::Bulk> bulks(uint8_t endpoint) const {
        return bulksOf(*transfer, endpoint);
    }
    // The universe's pacing lets a frame through 25 ms after the last one.
    static void paced() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

    Bytes key, iv;
    TestSecretsFile secrets;
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestPendleModel* device;
};

TEST(PendleNxpDevice, FrameBlocksDecryptWithOpensslAndCarryTheChannelsInOrder) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    PendleDevice pendle;
    ASSERT_TRUE(pendle.openInDmxMode()) << Qor_Object::getLastErrorDescription();
    // The set-mode request carries the one zero byte of this generation.
    ASSERT_FALSE(pendle.requests(0x06).empty());
    EXPECT_EQ(pendle.requests(0x06).back().data, Bytes{0});
    ASSERT_TRUE(pendle.universe(2)->setIoMode(Universe::IoMode_Output));
    const auto modes = pendle.requests(0x11);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].value, 5);
    EXPECT_EQ(modes[0].data, Bytes{0});

    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, (c * 7 + 3) & 0xFF);
    PendleDevice::paced();
    ASSERT_TRUE(pendle.universe(2)->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    const auto sent = pendle.bulks(0x08);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 576u);

    Qor_ToolRunner::TempDir dir;
    uint32_t channel = 0;
    for (uint32_t block = 0; block < 9; ++block) {
        SCOPED_TRACE(block);
        Qor_ToolRunner::writeFile(
            dir.file("cipher"),
            Bytes(sent[0].data.begin() + 64 * block, sent[0].data.begin() + 64 * block + 64));
        bool ok = false;
        runTool("openssl enc -d -aes-256-cbc -nopad -K " + Qor_ToolRunner::toHex(pendle.key) +
                    " -iv " + Qor_ToolRunner::toHex(pendle.iv) + " -in " + dir.file("cipher") +
                    " -out " + dir.file("plain") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        const Bytes plain = Qor_ToolRunner::readFile(dir.file("plain"));
        ASSERT_EQ(plain.size(), 64u);
        EXPECT_EQ(plain[0], block);
        const uint32_t count = block < 8 ? 57 : 56;
        for (uint32_t i = 0; i < count; ++i, ++channel)
            ASSERT_EQ(plain[4 + i], (channel * 7 + 3) & 0xFF) << "channel " << channel;
        for (uint32_t i = 4 + count; i < 63; ++i) EXPECT_EQ(plain[i], 0) << i;
        EXPECT_EQ(plain[63], block < 8 ? 0 : 0xFF);
    }
    EXPECT_EQ(channel, 512u);
    EXPECT_EQ(pendle.universe(2)->getFramesCount(), 1u);
}

TEST(PendleNxpDevice, PacingModesAndEndpoints) {
    PendleDevice pendle;
    ASSERT_TRUE(pendle.openInDmxMode());
    ASSERT_TRUE(pendle.universe(0)->setIoMode(Universe::IoMode_Output));
    ASSERT_TRUE(pendle.universe(0)->setIoMode(Universe::IoMode_Output));
    EXPECT_TRUE(pendle.universe(0)->setIoMode(Universe::IoMode_NotSet));
    EXPECT_EQ(pendle.requests(0x11).size(), 1u);
    EXPECT_FALSE(pendle.universe(0)->setIoMode(Universe::IoMode_EventInput));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // RDM is allowed by the record but the code table has no entry: 19, nothing sent.
    EXPECT_FALSE(pendle.universe(0)->setIoMode(Universe::IoMode_Rdm));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(pendle.requests(0x11).size(), 1u);

    Qor_DmxSecuredBuffer frame(512);
    PendleDevice::paced();
    ASSERT_TRUE(pendle.universe(0)->sendDmx(frame));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(pendle.universe(0)->sendDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_EQ(pendle.universe(0)->getDroppedFramesCount(), 1u);
    EXPECT_EQ(pendle.bulks(0x02).size(), 1u);

    // An input universe: no sending (24, after the pacing); input asked for and read.
    ASSERT_TRUE(pendle.universe(1)->setIoMode(Universe::IoMode_Input));
    EXPECT_EQ(pendle.requests(0x11).back().value, 4);
    PendleDevice::paced();
    EXPECT_FALSE(pendle.universe(1)->sendDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(pendle.universe(0)->receiveDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    pendle.transfer->queueBulkIn(0x85, Bytes(300, 0x44));
    Qor_DmxSecuredBuffer in(512);
    ASSERT_TRUE(pendle.universe(1)->receiveDmx(in));
    EXPECT_EQ(in.getValue(299), 0x44);
    EXPECT_EQ(in.getValue(300), 0);  // only what arrived
    const auto asks = pendle.requests(0x12);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].value, 2);
    EXPECT_EQ(pendle.transfer->lastBulkTimeoutMs(), 5000u);
}

TEST(PendleNxpDevice, AFrameWhileTheLastIsInFlightIsDroppedAndTheLastKeepsItsBytes) {
    PendleDevice pendle;
    pendle.transfer->setAsyncSupported(true);
    ASSERT_TRUE(pendle.openInDmxMode());
    ASSERT_TRUE(pendle.universe(0)->setIoMode(Universe::IoMode_Output));
    auto* universe =
        static_cast<Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse*>(pendle.universe(0));
    Qor_DmxSecuredBuffer frame(512);
    frame.setValue(0, 0x11);
    PendleDevice::paced();
    pendle.transfer->holdCompletions(true);
    ASSERT_TRUE(universe->sendDmx(frame));
    const Bytes first(universe->getFrame(), universe->getFrame() + 576);
    frame.setValue(0, 0x22);
    PendleDevice::paced();
    EXPECT_FALSE(universe->sendDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_EQ(universe->getDroppedFramesCount(), 1u);
    pendle.transfer->holdCompletions(false);
    ASSERT_TRUE(pendle.transfer->drain());
    const auto sent = pendle.bulks(0x02);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].async);
    EXPECT_EQ(sent[0].data, first);
}

TEST(PendleNxpDevice, WithoutItsKeyNothingGoesOutInTheClear) {
    TestSecretsFile empty;
    empty.write();
    auto transfer = TestUsbModel::scripted(0x1A2B, "5-2");
    transfer->setAsyncSupported(false);
    auto* device = new TestPendleModel(transfer, nullptr);
    ASSERT_TRUE(device->open(true));
    EXPECT_FALSE(device->initCryptography());
    ASSERT_TRUE(device->setMode(Qor_OrbDevice::Mode_DmxInOut));
    ASSERT_TRUE(device->getDmxUniverse(0)->setIoMode(Universe::IoMode_Output));
    PendleDevice::paced();
    EXPECT_FALSE(device->getDmxUniverse(0)->sendDmx(Qor_DmxSecuredBuffer(512)));
    EXPECT_TRUE(transfer->bulks().empty());
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(PendleNxpDevice, ConfigurationInSixtyFourByteRequests) {
    PendleDevice pendle;
    ASSERT_TRUE(pendle.device->open(true));
    pendle.transfer->clearLog();
    uint8_t buffer[96];
    ASSERT_TRUE(pendle.device->readRawConfigOldUsb(buffer, 96));
    ASSERT_TRUE(pendle.device->readRawConfigOldUsb(buffer, 64));
    const auto reads = pendle.requests(0x02);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].value, 0);
    EXPECT_EQ(reads[1].value, 1);
    EXPECT_EQ(reads[1].length, 32u);
    EXPECT_EQ(reads[2].length, 64u);

    pendle.transfer->clearLog();
    Bytes record(112, 0x5C);
    ASSERT_TRUE(pendle.device->writeRawConfigOldUsb(record.data(), 112));
    const auto writes = pendle.requests(0x02);
    ASSERT_EQ(writes.size(), 4u);
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(writes[i].value, 64 * i);
        EXPECT_EQ(writes[i].data.size(), 64u);
    }
    EXPECT_EQ(writes[1].data[47], 0x5C);  // byte 111
    EXPECT_EQ(writes[1].data[48], 0);     // padding
    // A record past the path's 256 bytes is refused whole.
    pendle.transfer->clearLog();
    Bytes big(257, 1);
    EXPECT_FALSE(pendle.device->writeRawConfigOldUsb(big.data(), 257));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(pendle.transfer->controls().empty());
    // A block that comes back short fails with its own reason, not the refusal above.
    pendle.transfer->scriptAt(0x02, 1, 0, {Reply{Bytes(31, 0)}});
    EXPECT_FALSE(pendle.device->readRawConfigOldUsb(buffer, 96));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

#pragma pack(push, 1)
struct PendleRecord {
    Qor_OrbConfigurationHeader header;
    uint8_t model[4];
    uint32_t value;
    uint8_t rest[56];
};
#pragma pack(pop)

TEST(PendleNxpDevice, WriteConfigChecksIdentityAndRefreshesItsFields) {
    PendleDevice pendle;
    ASSERT_TRUE(pendle.device->open(true));
    pendle.device->setName("Stage");
    pendle.transfer->clearLog();
    PendleRecord record{};
    record.header.serialNumber = 0x9999;
    record.header.productCode = TestUsbModel::Product;
    EXPECT_FALSE(pendle.device->writeConfig(record, 7));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(pendle.transfer->controls().empty());

    record.header.serialNumber = 0x1A2B;
    std::memcpy(record.header.name, "Other", 5);
    ASSERT_TRUE(pendle.device->writeConfig(record, 0x1122334455667788ull));
    const auto writes = pendle.requests(0x02);
    ASSERT_FALSE(writes.empty());
    Bytes sent;
    for (const auto& w : writes) sent.insert(sent.end(), w.data.begin(), w.data.end());
    ASSERT_GE(sent.size(), sizeof(PendleRecord));
    EXPECT_EQ(0, std::memcmp(sent.data() + 12, "Stage", 6));
    const uint32_t word =
        sent[36] | (sent[37] << 8) | (sent[38] << 16) | (uint32_t(sent[39]) << 24);
    EXPECT_EQ(word, 0x55667788u);
}

TEST(PendleNxpDevice, ErasedNameAndPasswordOfAFreshDeviceReadAsEmpty) {
    PendleDevice pendle;
    Bytes record = TestUsbModel::recordBytes(0x1A2B);
    std::fill(record.begin() + 12, record.begin() + 32, 0xFF);
    pendle.transfer->script(0x02, {Reply{record}});
    ASSERT_TRUE(pendle.device->open(true));
    EXPECT_FALSE(pendle.device->getName().empty());
    pendle.device->catchProductionBug();
    EXPECT_TRUE(pendle.device->getName().empty());
    EXPECT_TRUE(pendle.device->getPassword().empty());
}

TEST(PendleNxpDevice, SunriseSunsetRecordAndParvo7InputBounded) {
    PendleDevice pendle(true);
    ASSERT_TRUE(pendle.openInDmxMode());
    ASSERT_TRUE(pendle.device->setSunriseSunsetParam_SpecificVR(-3, 48.5, 2.25));
    const auto set = pendle.requests(0x16);
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(set[0].data.size(), 24u);
    int32_t zone = 0;
    double latitude = 0, longitude = 0;
    std::memcpy(&zone, set[0].data.data(), 4);
    std::memcpy(&latitude, set[0].data.data() + 8, 8);
    std::memcpy(&longitude, set[0].data.data() + 16, 8);
    EXPECT_EQ(zone, -3);
    EXPECT_EQ(latitude, 48.5);
    EXPECT_EQ(longitude, 2.25);
    pendle.transfer->script(0x16, {Reply{set[0].data}});
    int readZone = 0;
    double readLat = 0, readLon = 0;
    ASSERT_TRUE(pendle.device->getSunriseSunsetParam_SpecificVR(readZone, readLat, readLon));
    EXPECT_EQ(readZone, -3);
    EXPECT_EQ(readLon, 2.25);
    // Parvo 7 universes read without asking, and never wait unbounded.
    pendle.transfer->queueBulkIn(0x82, Bytes(512, 0x61));
    Qor_DmxSecuredBuffer in(512);
    ASSERT_TRUE(pendle.universe(0)->receiveDmx(in));
    EXPECT_EQ(in.getValue(511), 0x61);
    EXPECT_EQ(pendle.transfer->lastBulkTimeoutMs(), 5000u);
    EXPECT_TRUE(pendle.requests(0x12).empty());

    // Last: a short reply is a USB fault, after which the device reloads its link. Its reason
    // is its own, not the one an earlier call left.
    Bytes big(257, 1);
    EXPECT_FALSE(pendle.device->writeRawConfigOldUsb(big.data(), 257));
    pendle.transfer->script(0x16, {Reply{Bytes(10, 0)}});
    EXPECT_FALSE(pendle.device->getSunriseSunsetParam_SpecificVR(readZone, readLat, readLon));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Short sunrise"), std::string::npos)
        << Qor_Object::getLastErrorDescription();
}

}  // namespace
