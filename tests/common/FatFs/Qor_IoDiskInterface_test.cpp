// The remote disk's caches, the drive registry and the disk glue.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "FatFs/Qor_FatFsWrapper.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Exercises the layers between the FAT module and a disk over a file-backed disk that counts and
// logs the requests it gets. The fixture gives a test its own blank 1 MiB image with 512-byte
// sectors, and the request counts show whether a call was served from a cache or went to the
// device. The later tests need no fixture: they cover the drive numbers disks receive on
// construction and give back on destruction, the disk functions that find a disk by such a number,
// and the packing of time stamps.
class IoDisk : public testing::Test {
protected:
    void SetUp() override {
        image = temp.file("disk.img");
        ASSERT_TRUE(Qor_FatImage::blank(image, 1));
        disk = std::make_unique<Qor_FileDisk>(image, 512);
    }
    std::vector<uint8_t> sectors(size_t count, uint8_t fill) {
        return std::vector<uint8_t>(count * 512, fill);
    }

    Qor_ToolRunner::TempDir temp;
    std::string image;
    std::unique_ptr<Qor_FileDisk> disk;
};

TEST_F(IoDisk, SameBytesAreNotWrittenTwice) {
    const auto first = sectors(1, 0x11);
    ASSERT_EQ(disk->diskWrite(first.data(), 100, 1), RES_OK);
    // The same bytes are already cached for sector 100, so this returns RES_OK without a request.
    ASSERT_EQ(disk->diskWrite(first.data(), 100, 1), RES_OK);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 1u);

    const auto second = sectors(1, 0x22);
    ASSERT_EQ(disk->diskWrite(second.data(), 100, 1), RES_OK);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 2u);
    // The new bytes must replace the cached ones, since the next write to this sector is compared
    // with them.
    EXPECT_EQ(disk->getCache(100, 1), second);
}

TEST_F(IoDisk, ARangeIsReadFromTheCacheOnlyWhenWhollyCached) {
    std::vector<uint8_t> buffer(4 * 512);
    ASSERT_EQ(disk->diskRead(buffer.data(), 10, 3), RES_OK);
    ASSERT_EQ(disk->diskRead(buffer.data(), 10, 3), RES_OK);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Read), 1u);
    // Sectors 10 to 12 are cached and 13 is not; the whole range is then asked for in one request,
    // not just the missing sector.
    ASSERT_EQ(disk->diskRead(buffer.data(), 10, 4), RES_OK);
    ASSERT_EQ(disk->requests(Qor_FileDisk::Read), 2u);
    EXPECT_EQ(disk->log().back().sector, 10u);
    EXPECT_EQ(disk->log().back().count, 4u);
}

TEST_F(IoDisk, WithTheCacheOffEveryRequestGoesToTheDevice) {
    disk->enableCache(false);
    const auto bytes = sectors(2, 0x33);
    std::vector<uint8_t> buffer(2 * 512);
    // With the cache on, the second write would be dropped as unchanged and the reads served from
    // memory; here both rounds send both requests.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(disk->diskWrite(bytes.data(), 5, 2), RES_OK);
        ASSERT_EQ(disk->diskRead(buffer.data(), 5, 2), RES_OK);
    }
    EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 2u);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Read), 2u);
    EXPECT_TRUE(disk->getCache(5, 1).empty());
    // Switching back on keeps what was cached before, and clearing empties it.
    disk->enableCache(true);
    // Sector 7 is cached while the cache is on; turning it off hides the entry but does not drop
    // it.
    ASSERT_EQ(disk->diskWrite(bytes.data(), 7, 1), RES_OK);
    disk->enableCache(false);
    disk->enableCache(true);
    EXPECT_FALSE(disk->getCache(7, 1).empty());
    disk->clearCache();
    EXPECT_TRUE(disk->getCache(7, 1).empty());
}

TEST_F(IoDisk, AFailedTransferLeavesTheCacheAlone) {
    const auto bytes = sectors(1, 0x44);
    // Had the bytes of the failed write been cached, a retry with the same bytes would count as
    // already written and not reach the device.
    disk->failNext(Qor_FileDisk::Write, 1);
    EXPECT_EQ(disk->diskWrite(bytes.data(), 3, 1), RES_ERROR);
    EXPECT_TRUE(disk->getCache(3, 1).empty());
}

TEST_F(IoDisk, AReadyStatusIsAskedOnceANotReadyOneEveryTime) {
    EXPECT_EQ(disk->diskStatus(), 0);
    EXPECT_EQ(disk->diskStatus(), 0);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Status), 1u);
    // Without this the ready status kept above would hide the change to STA_NODISK.
    disk->invalidateStatusCache();
    disk->setStatus(STA_NODISK);
    EXPECT_EQ(disk->diskStatus(), STA_NODISK);
    EXPECT_EQ(disk->diskStatus(), STA_NODISK);
    // One request for the two ready answers, and one for each of the two answers without a disk.
    EXPECT_EQ(disk->requests(Qor_FileDisk::Status), 3u);
}

TEST_F(IoDisk, SectorHelpers) {
    std::vector<uint8_t> read;
    ASSERT_TRUE(disk->writeSector(2, sectors(1, 0x55)));
    ASSERT_TRUE(disk->readSector(2, read));
    // The read returns 4096 bytes, eight sectors of 512 from sector 2 on. The first is the one
    // just written; the other seven, 7 * 512 = 3584 bytes, are still blank.
    ASSERT_EQ(read.size(), 4096u);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 512), sectors(1, 0x55));
    EXPECT_EQ(std::vector<uint8_t>(read.begin() + 512, read.end()), std::vector<uint8_t>(3584, 0));

    // A short buffer is refused before anything is sent.
    disk->resetCounters();
    EXPECT_FALSE(disk->writeSector(2, std::vector<uint8_t>(100, 1)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 0u);

    uint64_t value = 0;
    ASSERT_TRUE(disk->getSectorCount(value));
    // 1 MiB / 512 bytes = 2048 sectors.
    EXPECT_EQ(value, 2048u);
    ASSERT_TRUE(disk->getSectorSize(value));
    EXPECT_EQ(value, 512u);
    // The result handed to failNext has to come out translated: RES_NOTRDY turns into the
    // library's not-ready error, not the general disk error.
    disk->failNext(Qor_FileDisk::IoCtl, 1, RES_NOTRDY);
    EXPECT_FALSE(disk->getSectorCount(value));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DiskIo_NotReady);
}

TEST(IoDiskResults, MapToLibraryErrors) {
    // The disk results run from 0 to 4; 7 stands for a value outside them and must fall to the
    // unknown error.
    const std::pair<int, Qor_ErrorCode> cases[] = {{0, Qor_Error_NoError},
                                                   {1, Qor_Error_DiskIo_Error},
                                                   {2, Qor_Error_fatFS_WriteProtected},
                                                   {3, Qor_Error_DiskIo_NotReady},
                                                   {4, Qor_Error_InvalidArgument},
                                                   {7, Qor_Error_UnknownError}};
    for (const auto& [result, code] : cases)
        EXPECT_EQ(Qor_IoDiskInterface::DRESULT_ToQorError(Qor_IoDiskInterface::DRESULT(result)),
                  code)
            << result;
}

TEST(DriveRegistry, NumbersAreTheSmallestFreeAndReused) {
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("d.img");
    ASSERT_TRUE(Qor_FatImage::blank(image, 1));
    auto first = std::make_unique<Qor_FileDisk>(image, 512);
    auto second = std::make_unique<Qor_FileDisk>(image, 512);
    auto third = std::make_unique<Qor_FileDisk>(image, 512);
    // Starting at 0 relies on no other disk being registered in the process: disks of earlier
    // tests must be gone by now.
    EXPECT_EQ(first->interfaceId(), 0);
    EXPECT_EQ(second->interfaceId(), 1);
    EXPECT_EQ(third->interfaceId(), 2);
    // Registering again returns the number the disk has instead of taking 3 as a second one.
    EXPECT_EQ(Qor_FatFsWrapper::registerInterface(third.get()), 2u);  // already there
    EXPECT_EQ(Qor_FatFsWrapper::interfaceFromId(1), second.get());
    // Destroying the disk frees number 1 and clears its entry, so a lookup gives null rather than
    // a dangling pointer. The next disk fills this gap instead of taking 3.
    second.reset();
    EXPECT_EQ(Qor_FatFsWrapper::interfaceFromId(1), nullptr);
    auto fourth = std::make_unique<Qor_FileDisk>(image, 512);
    EXPECT_EQ(fourth->interfaceId(), 1);
    EXPECT_EQ(Qor_FatFsWrapper::convertFileName("/Show1", 3), "3:/Show1");
    EXPECT_EQ(Qor_FatFsWrapper::convertFileName("", 3), "3:");
}

TEST(DiskGlue, ADriveWithoutDiskIsNotReady) {
    // These calls take the bare number 200, under which no disk is registered here; they must
    // answer with a status or result and not follow a null disk.
    std::vector<uint8_t> buffer(512);
    EXPECT_EQ(disk_status(200), STA_NOINIT | STA_NODISK);
    EXPECT_EQ(disk_initialize(200), STA_NOINIT | STA_NODISK);
    EXPECT_EQ(disk_read(200, buffer.data(), 0, 1), RES_NOTRDY);
    EXPECT_EQ(disk_write(200, buffer.data(), 0, 1), RES_NOTRDY);
    EXPECT_EQ(disk_ioctl(200, GET_SECTOR_COUNT, nullptr), RES_NOTRDY);
    EXPECT_EQ(disk_read(200, buffer.data(), 0, 0), RES_PARERR);  // count 0 first
}

TEST(DiskGlue, SectorSizeGoesThroughA64BitValue) {
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("d.img");
    ASSERT_TRUE(Qor_FatImage::blank(image, 1));
    Qor_FileDisk disk(image, 4096);
    // The FAT module's variable for this request is 16 bits wide while the disk answers in 64
    // bits. Writing the wide value straight through the pointer would overrun it, so the glue has
    // to narrow it.
    uint16_t size = 0;
    ASSERT_EQ(disk_ioctl(uint8_t(disk.interfaceId()), GET_SECTOR_SIZE, &size), RES_OK);
    EXPECT_EQ(size, 4096);
}

TEST(DiskGlue, TimeStampsPackTheLocalTime) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, the stamp years from 1980 and months from 1:
    // 2024 becomes 44, and tm_mon 2 becomes 3.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    local.tm_hour = 14;
    local.tm_min = 35;
    local.tm_sec = 47;
    const uint32_t packed = Qor_FatFsWrapper::packTime(local);
    EXPECT_EQ(packed >> 25, 44u);
    EXPECT_EQ((packed >> 21) & 0xF, 3u);
    EXPECT_EQ((packed >> 16) & 0x1F, 9u);
    EXPECT_EQ((packed >> 11) & 0x1F, 14u);
    EXPECT_EQ((packed >> 5) & 0x3F, 35u);
    // Five bits hold the seconds in steps of two: 47 / 2 = 23, so an odd second is lost.
    EXPECT_EQ(packed & 0x1F, 23u);
}

// Past 2107 the seven bits of years wrapped to 1980 (a file written in 2108 dated 1980-01-01);
// outside the years FAT holds a stamp is their first or last moment.
TEST(DiskGlue, TimeStampsOutsideTheFatYearsAreBounded) {
    struct Case {
        int year, month, day, hour, minute, second;
        uint32_t packed[6];  // years from 1980, month, day, hour, minute, seconds / 2
    };
    // 2107 is 1980 + 127, the most seven bits hold, so 2108 and 2400 become its last moment and
    // 1979 the first moment of 1980. A leap second, 60, is held at 29, because 30 would stand for
    // second 60.
    for (const Case& c : {Case{2107, 12, 31, 23, 59, 59, {127, 12, 31, 23, 59, 29}},
                          Case{2108, 1, 1, 0, 0, 0, {127, 12, 31, 23, 59, 29}},
                          Case{2400, 2, 29, 12, 0, 0, {127, 12, 31, 23, 59, 29}},
                          Case{2038, 1, 19, 3, 14, 8, {58, 1, 19, 3, 14, 4}},
                          Case{2028, 2, 29, 23, 59, 60, {48, 2, 29, 23, 59, 29}},
                          Case{1979, 12, 31, 23, 59, 59, {0, 1, 1, 0, 0, 0}}}) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        const uint32_t packed = Qor_FatFsWrapper::packTime(local);
        // Unpacked from the top bit down: 7 bits of year, 4 of month, 5 of day, 5 of hour, 6 of
        // minute and 5 of half seconds, 32 in all.
        const uint32_t fields[6] = {packed >> 25,          (packed >> 21) & 0xF,
                                    (packed >> 16) & 0x1F, (packed >> 11) & 0x1F,
                                    (packed >> 5) & 0x3F,  packed & 0x1F};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(fields[i], c.packed[i]) << c.year << " field " << i;
    }
}

}  // namespace
