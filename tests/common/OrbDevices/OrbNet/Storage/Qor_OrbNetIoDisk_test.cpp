/*
 * Drives the single disk of one emulated device through its raw sector interface and through the
 * FAT store. Outcomes are checked from several sides: the returned code with the last error, the
 * frames the emulator recorded, and the bytes in the image file. The set-up makes the image,
 * starts the emulator on it and opens the device, so a test body begins with a usable disk.
 * Emulator commands arm refusals and faults ahead of the call they are meant to hit.
 */
#include <chrono>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "OrbNetStorageFixture.h"

namespace {
// The fault commands below spell these numbers as text, such as op=113 for OpControl, so a change
// here has to be made there too.
constexpr int OpWrite = 111, OpRead = 112, OpControl = 113, OpStatus = 117;
}  // namespace

class OrbNetIoDisk : public OrbNetStorageFixture {
protected:
    void SetUp() override {
        OrbNetStorageFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is looked up
        // here before an image and an emulator are made.
        if (IsSkipped() || HasFatalFailure()) return;
        image = makeImage();
        emulator = startDevice(5, {{"family", "Drune_3A"}, {"disk-image", image}});
        device = openModel();
        ASSERT_NE(device, nullptr) << errorLines();
        store = device->addSingleDisk();
        disk = store->getDiskIoInerface();
    }

    std::string image;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetDiskModel* device = nullptr;
    Qor_OrbFatFsFileManagerInterface* store = nullptr;
    Qor_IoDiskInterface* disk = nullptr;
};

TEST_F(OrbNetIoDisk, FilesWrittenThroughTheDiskAreWhatTheFatToolsRead) {
    store->disableCache();
    const Bytes content = pattern(3000, 4);
    ASSERT_TRUE(store->mount()) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(store->writeFile("SHOW.BIN", content)) << Qor_Object::getLastErrorDescription();
    // The tools read the image file directly, so the volume is unmounted before they look at it.
    ASSERT_TRUE(store->unmount());
    expectClean(image);
    EXPECT_EQ(content, mcopyOut(image, "SHOW.BIN"));
    std::vector<unsigned char> back;
    ASSERT_TRUE(store->readFile("SHOW.BIN", back, false));
    EXPECT_EQ(content, Bytes(back.begin(), back.end()));
}

TEST_F(OrbNetIoDisk, OneStampedRequestPerSector) {
    // The open's connect frame goes without a reply: counted once the device has it.
    ASSERT_TRUE(emulator->waitForRecord("opconnect", {}, 5000));
    const size_t framesBefore = emulator->records("tcp-in").size();
    EXPECT_EQ(512u, disk->sectorSize());
    EXPECT_EQ(framesBefore, emulator->records("tcp-in").size());

    const Bytes data = pattern(1024, 8);
    ASSERT_EQ(RES_OK, disk->p_diskWrite(data.data(), 100, 2));
    const auto writes = frames(*emulator, OpWrite);
    ASSERT_EQ(2u, writes.size());
    for (uint32_t i = 0; i < 2; ++i) {
        // 18 bytes of header, 512 of data, 4 of sector number and 1 of count make 535; a read
        // request carries no data and has 23.
        EXPECT_EQ(535u, writes[i].size());
        EXPECT_EQ(Bytes(data.begin() + i * 512, data.begin() + (i + 1) * 512),
                  Bytes(writes[i].begin() + 18, writes[i].begin() + 530));
        EXPECT_EQ(100 + i, u32(writes[i], 530));
        EXPECT_EQ(1, writes[i][534]);
    }
    EXPECT_NE(u64(writes[0], 10), u64(writes[1], 10));
    EXPECT_EQ(data, imageSectors(image, 100, 2));

    Bytes back(1024);
    ASSERT_EQ(RES_OK, disk->p_diskRead(back.data(), 100, 2));
    EXPECT_EQ(data, back);
    const auto reads = frames(*emulator, OpRead);
    ASSERT_EQ(2u, reads.size());
    EXPECT_EQ(23u, reads[1].size());
    EXPECT_EQ(101u, u32(reads[1], 18));

    ASSERT_TRUE(emulator->commandOk("disk-refuse 101 3"));
    EXPECT_EQ(3, disk->p_diskRead(back.data(), 100, 2));
    // The status is added to 122: 122 + 3 = 125.
    EXPECT_EQ(125, Qor_Object::getLastError());

    ASSERT_TRUE(emulator->commandOk("set disk-status 0x0102"));
    EXPECT_EQ(0x02, disk->p_diskStatus());
    EXPECT_EQ(18u, frames(*emulator, OpStatus).back().size());
}

// The control reply's status and a sector size the transfers cannot move are refused.
TEST_F(OrbNetIoDisk, ControlRepliesAreExamined) {
    uint64_t value = 0;
    ASSERT_EQ(RES_OK, disk->diskIoCtl(GET_SECTOR_COUNT, &value));
    // 65536 KiB are 67108864 bytes, which is 131072 sectors of 512.
    EXPECT_EQ(131072u, value);
    EXPECT_EQ(23u, frames(*emulator, OpControl).back().size());

    ASSERT_TRUE(emulator->commandOk("fault status op=113 param=3 count=1"));
    value = 9;
    EXPECT_EQ(RES_ERROR, disk->diskIoCtl(GET_SECTOR_COUNT, &value));
    EXPECT_EQ(125, Qor_Object::getLastError());
    // A refused control leaves the caller's value as it was.
    EXPECT_EQ(9u, value);

    for (const char* size : {"0", "1024", "8192"}) {
        ASSERT_TRUE(emulator->commandOk(std::string("set disk-sector-size ") + size));
        EXPECT_EQ(RES_ERROR, disk->diskIoCtl(GET_SECTOR_SIZE, &value)) << size;
        EXPECT_EQ(34, Qor_Object::getLastError());
    }
    ASSERT_TRUE(emulator->commandOk("set disk-sector-size 512"));
    EXPECT_EQ(RES_OK, disk->diskIoCtl(GET_SECTOR_SIZE, &value));
    EXPECT_EQ(512u, value);
    EXPECT_FALSE(device->isTcpCommunicating());
}

TEST_F(OrbNetIoDisk, ASilentDeviceEndsTheExchangeAfterFiveSeconds) {
    ASSERT_TRUE(emulator->commandOk("fault silence op=117 count=1"));
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(STA_NOINIT | STA_NODISK, disk->p_diskStatus());
    EXPECT_EQ(17, Qor_Object::getLastError());
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    // Two waits of five seconds would pass this limit, so a silent repeat of the request is caught
    // as well.
    EXPECT_LT(waited, std::chrono::milliseconds(9000));
    EXPECT_FALSE(device->isTcpCommunicating());
    // The fault covers one request, so the next status shows that the device is usable again after
    // the timeout.
    EXPECT_EQ(0, disk->p_diskStatus());
}
