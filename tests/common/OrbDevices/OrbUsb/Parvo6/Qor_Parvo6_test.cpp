/*
 * Runs the Parvo 6A and 6C models against a scripted USB transfer, so each reply the device gives
 * and each request it receives is known to the test. A scripted identity block and USB identity go
 * to the device factory, which picks the model, and a fixture keeps the transfer and the device
 * together. The tests then open the device, drive its DMX universe or its show flash, and compare
 * the log of control and bulk transfers with what should have left. Pacing of DMX frames runs on
 * real time, so the sleeps between sends are part of what is tested.
 */
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6A.h"
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6C.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// A Parvo 6 answering its identity block: product code little-endian at 0, serial
// big-endian at 32.
std::shared_ptr<ScriptedUsbTransfert> scriptedParvo6(unsigned pid, uint32_t serial,
                                                     uint16_t release = 115) {
    auto transfer = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(pid, release, serial));
    // The 0xEE filler makes a read at a wrong offset visible, since a serial or product code taken
    // from it would match no expected value.
    std::vector<uint8_t> block(64, 0xEE);
    block[0] = 0x34;
    block[1] = 0x12;
    block[2] = block[3] = 0;
    // Most significant byte first: serial 61850000 is 0x03AFC190, so bytes 32 to 35 become 03 AF
    // C1 90.
    block[32] = static_cast<uint8_t>(serial >> 24);
    block[33] = static_cast<uint8_t>(serial >> 16);
    block[34] = static_cast<uint8_t>(serial >> 8);
    block[35] = static_cast<uint8_t>(serial);
    transfer->script(Qor_Parvo6::RequestIdentity, {Reply{block}});
    return transfer;
}

// Owns the device and shares the transfer with it. The transfer is declared first because members
// are initialised in that order and the factory call needs it. The cast leaves device null if the
// factory built something that is not a Parvo 6.
struct Parvo6Device {
    Parvo6Device(unsigned pid, uint32_t serial, uint16_t release = 115)
        : transfer(scriptedParvo6(pid, serial, release)),
          device(dynamic_cast<Qor_Parvo6*>(Qor_OrbUsbDeviceFactory::create(transfer, nullptr))) {}
    ~Parvo6Device() {
        transfer->drain();
        // The base-class copy is what gets passed and cleared, so the member device keeps its old
        // address and must not be used after this.
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    Qor_Parvo6* device;
};

TEST(Parvo6Models, ProductIdsBuildTheirModelsWithTheirIdentity) {
    struct Row {
        unsigned pid;
        const char* name;
        int type;
        uint32_t serialMin, serialMax;
        uint32_t frame;
        bool csa;
    };
    // The two models differ in type number, serial range, DMX frame size and stand-alone support,
    // so a product id mapped to the wrong class fails on several checks at once.
    const Row rows[] = {{0x0302, "Qor_Parvo6A", 8, 60817000, 60830000, 128, true},
                        {0x0301, "Qor_Parvo6C", 9, 61820000, 61900000, 512, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first lambda builds a fresh device for a given serial, and the second holds the
        // checks to run on a device that was accepted.
        expectSerialBounds(
            row.serialMin, row.serialMax,
            [&](uint32_t serial) { return std::make_unique<Parvo6Device>(row.pid, serial); },
            [&](Parvo6Device& parvo) {
                EXPECT_EQ(parvo.device->getDeviceTypeId(), row.type);
                // Bytes 34 12 00 00 read little-endian give 0x1234; read the other way round they
                // would give 0x34120000.
                EXPECT_EQ(parvo.device->getHwProductCode(), 0x1234u);
                EXPECT_EQ(parvo.device->getName(), "");
                EXPECT_EQ(parvo.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
                EXPECT_EQ(
                    parvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone),
                    row.csa);
                // The model has a single universe, at index 0, so index 1 must give null and a
                // usage error.
                EXPECT_EQ(parvo.device->buildDmxUniverse(1), nullptr);
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
                Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(0);
                ASSERT_NE(universe, nullptr);
                EXPECT_EQ(universe->getHwDmxBufferSize(), row.frame);
                EXPECT_EQ(universe->getChannelsCount(), row.frame);
                // Read once.
                parvo.transfer->clearLog();
                // The return value alone would also pass after a second read; the log emptied just
                // before is what rules that out.
                EXPECT_TRUE(parvo.device->isConfigUpToDate(true));
                EXPECT_TRUE(parvo.transfer->controls().empty());
            });
    }
}

TEST(Parvo6Models, FirmwareOlderThanTheRangeIsTooOldNewerTooRecent) {
    struct Row {
        uint16_t release;
        bool opens;
        Qor_ErrorCode error;
    };
    // Releases 114 and 115 open, while 116 is one past the newest accepted. 103 lies below the
    // range; the rows do not pin down where between 103 and 114 it begins.
    for (const Row row : {Row{115, true, Qor_Error_NoError}, Row{114, true, Qor_Error_NoError},
                          Row{103, false, Qor_Error_Qor_FirmwareTooOld},
                          Row{116, false, Qor_Error_Qor_FirmwareTooRecent}}) {
        Parvo6Device parvo(0x0301, 61850000, row.release);
        EXPECT_EQ(parvo.device->open(true), row.opens) << row.release;
        // The last error is compared on refusal alone, so the error given in the two opening rows
        // is not used.
        if (!row.opens) {
            EXPECT_EQ(Qor_Object::getLastError(), row.error) << row.release;
        }
    }
}

TEST(Parvo6Universe, FramesHeldInTheFirstWindowAndPaddedToTheHardwareFrame) {
    Parvo6Device parvo(0x0301, 61850000);
    ASSERT_TRUE(parvo.device->open(true));
    auto* universe = dynamic_cast<Qor_UsbPacedDmxUniverse*>(parvo.device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // The 600 channels exceed the 512-byte hardware frame, to show the cut. Values run from 1 to
    // 250 and are never 0, so real data cannot be mistaken for padding.
    Qor_DmxSecuredBuffer frame(600);
    for (uint32_t i = 0; i < 600; ++i) frame.setValue(i, (i % 250) + 1);
    // Within 25 ms of the universe's construction: kept, true with 29.
    ASSERT_TRUE(universe->sendDmx(frame));
    // A held frame still returns true, so the last error is what tells a caller that nothing has
    // left yet.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_TRUE(bulksOf(*parvo.transfer, 0x02).empty());
    // 30 ms outlasts the 25 ms window, so the flush may now send the frame kept above.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(universe->flushPendingFrame());
    auto bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 1u);
    ASSERT_EQ(bulks[0].data.size(), 512u);
    EXPECT_EQ(bulks[0].data[511], (511 % 250) + 1);
    // A new window began with the flushed frame. Waiting it out lets the short frame leave at
    // once, while the long one sent right after it is held again.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Qor_DmxSecuredBuffer shortFrame(3);
    shortFrame.setValue(0, 9);
    ASSERT_TRUE(universe->sendDmx(shortFrame));
    ASSERT_TRUE(universe->sendDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 2u);
    EXPECT_EQ(bulks[1].data[0], 9);
    // Byte 3 is the first one past the short frame. The previous frame had 4 there, so a 0 shows
    // that the rest is padded and not left over from the last send.
    EXPECT_EQ(bulks[1].data[3], 0);
    // Three calls to sendDmx were made, but the count follows frames that left: the flushed one
    // and the short one. The frame still held is not in it.
    EXPECT_EQ(universe->getFramesCount(), 2u);
    Qor_DmxSecuredBuffer in;
    EXPECT_FALSE(universe->receiveDmx(in));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // Input is not in the record; the current mode is accepted as it is.
    EXPECT_FALSE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(universe->getIoMode(), Qor_DmxUniverse::IoMode_Output);
}

// Keeps the (step, count) pairs in order of arrival, so a test can check both how many notices
// came and what they said. Notices about reading are ignored.
struct Progress : Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    void OnStandAloneWritingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                     const Qor_WString&) override {
        std::lock_guard<std::mutex> guard(lock);
        writing.emplace_back(step, count);
    }
    void OnStandAloneReadingProgress(const Qor_Device*, uint32_t, uint32_t,
                                     const Qor_WString&) override {}
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint32_t>> writing;
};

TEST(Parvo6A, ShowWrittenAs48PacketsAfterTheStartRequestAndReadWhole) {
    Parvo6Device parvo(0x0302, 60820000);
    auto* parvo6a = dynamic_cast<Qor_Parvo6A*>(parvo.device);
    ASSERT_NE(parvo6a, nullptr);
    ASSERT_TRUE(parvo.device->open(true));
    Progress progress;
    static_cast<Qor_DmxComputedStandAloneInterface*>(parvo6a)->addCallBackOnProgress(&progress);
    parvo.transfer->clearLog();
    // The flash area is 48 packets of 64 bytes, 3072 in all, so 3073 is the smallest size that
    // must be refused.
    std::vector<uint8_t> tooLong(3073, 1);
    EXPECT_FALSE(parvo6a->writeFlashShow(3073, tooLong.data()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowSizeTooBig);
    // The size is checked before anything else happens: no start request, no packet and no
    // progress notice, so a refused show leaves the flash as it was.
    EXPECT_TRUE(parvo.transfer->controls().empty());
    EXPECT_TRUE(parvo.transfer->bulks().empty());
    EXPECT_TRUE(progress.writing.empty());

    const std::vector<uint8_t> show = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(parvo6a->writeFlashShow(10, show.data()));
    const auto starts = requestsOf(*parvo.transfer, Qor_Parvo6A::RequestShowStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].data.empty());
    const auto packets = bulksOf(*parvo.transfer, 0x02);
    // Ten bytes of show still fill the whole area of 48 packets. The remaining 3062 bytes are sent
    // as zeros, so nothing of a longer earlier show stays behind.
    ASSERT_EQ(packets.size(), 48u);
    std::vector<uint8_t> area;
    for (const auto& packet : packets) {
        ASSERT_EQ(packet.data.size(), 64u);
        area.insert(area.end(), packet.data.begin(), packet.data.end());
    }
    EXPECT_TRUE(std::equal(show.begin(), show.end(), area.begin()));
    EXPECT_TRUE(std::all_of(area.begin() + 10, area.end(), [](uint8_t b) { return b == 0; }));
    // One notice of (0, 0) comes before the packets and one follows for each of the 48, with steps
    // counted from 0, which is why the last is (47, 48).
    ASSERT_EQ(progress.writing.size(), 49u);
    EXPECT_EQ(progress.writing[0], std::make_pair(0u, 0u));
    EXPECT_EQ(progress.writing[48], std::make_pair(47u, 48u));

    parvo.transfer->script(Qor_Parvo6::RequestShowRead, {Reply{area}});
    std::vector<unsigned char> image;
    ASSERT_TRUE(parvo6a->readBinaryShow(image));
    EXPECT_EQ(image.size(), 3072u);
    EXPECT_EQ(image[9], 10);
    const auto reads = requestsOf(*parvo.transfer, Qor_Parvo6::RequestShowRead);
    ASSERT_EQ(reads.size(), 1u);
    // Writing is cut into packets, but reading asks for the whole 3072 bytes in a single control
    // request.
    EXPECT_EQ(reads[0].length, 3072u);
    // A read that stops short would hand out a show ending in bytes the flash never gave.
    parvo.transfer->script(Qor_Parvo6::RequestShowRead,
                           {Reply{std::vector<uint8_t>(area.begin(), area.begin() + 64)}});
    // The 7 is a marker: a failed read must leave the caller's vector as it was, neither emptied
    // nor partly filled.
    image = {7};
    EXPECT_FALSE(parvo6a->readBinaryShow(image));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(image, std::vector<unsigned char>{7});
    // progress was declared after parvo and is therefore destroyed first. Taking it off here keeps
    // the device from holding a pointer to a dead object while it is deleted.
    static_cast<Qor_DmxComputedStandAloneInterface*>(parvo6a)->removeCallBackOnProgress(&progress);
}

// An identity block that comes back short holds no serial: the device does not open.
TEST(Parvo6Models, ShortIdentityBlockFailsTheLoad) {
    Parvo6Device parvo(0x0302, 60820000);
    std::vector<uint8_t> block(34, 0);
    // These are the true upper two bytes of serial 60820000, 0x03A00A20. With the missing lower
    // half taken as zeros the serial would be 0x03A00000, or 60817408, which lies inside the 6A's
    // range, so the range check would not catch it. The length of the reply has to.
    block[32] = 0x03;
    block[33] = 0xA0;
    parvo.transfer->script(Qor_Parvo6::RequestIdentity, {Reply{block}});
    EXPECT_FALSE(parvo.device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

}  // namespace
