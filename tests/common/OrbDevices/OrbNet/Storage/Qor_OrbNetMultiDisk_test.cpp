/*
 * Exercises the numbered drives of one emulated device, from whole files in the FAT store down to
 * the bytes of single request frames. Each test calls start() itself, which makes the image,
 * launches the emulator and opens the device, and then takes its drives from addMultiDrive().
 * Results are compared with the image file and with the emulator's recorded frames. The drives
 * share the device's one command channel, so several tests also check that it is free again after
 * an exchange, whether that succeeded or failed.
 */
#include <chrono>
#include <thread>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetMultiDiskInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "OrbNetStorageFixture.h"
#include "support/ProcessResources.h"

namespace {
// Used to pick frames out of the emulator's record; the silence fault below names OpRead by its
// number, op=262.
constexpr int OpStatus = 260, OpInit = 261, OpRead = 262, OpWrite = 263, OpControl = 264;
}  // namespace

class OrbNetMultiDisk : public OrbNetStorageFixture {
protected:
    // Called by the tests rather than from SetUp, so that a test can make further images and
    // choose settings first. The extra settings are appended, so a repeated key such as disk-image
    // comes after the default entry.
    void start(const Settings& extra = {}) {
        image = makeImage();
        Settings settings{{"family", "Varn__1A"}, {"disk-image", image}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings);
        device = openModel();
        ASSERT_NE(device, nullptr) << errorLines();
    }

    std::string image;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetDiskModel* device = nullptr;
};

TEST_F(OrbNetMultiDisk, FilesWrittenThroughTheDriveAreWhatTheFatToolsRead) {
    start();
    Qor_OrbFatFsFileManagerInterface* store = device->addMultiDrive(0);
    store->disableCache();
    ASSERT_TRUE(store->mount()) << Qor_Object::getLastErrorDescription();
    // 700 bytes end inside a second sector and 40000 inside a 79th, so both files finish on a
    // partly filled sector.
    const Bytes small = pattern(700, 1), large = pattern(40000, 2);
    ASSERT_TRUE(store->mkdir("Show1")) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(store->writeFile("Show1/conf.ini", small));
    ASSERT_TRUE(store->writeFile("Show1/scene.bin", large));
    ASSERT_TRUE(store->writeFile("top.txt", small));
    ASSERT_TRUE(store->eraseFile("top.txt"));
    ASSERT_TRUE(store->unmount());
    EXPECT_FALSE(device->isTcpCommunicating());

    expectClean(image);
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
    EXPECT_TRUE(ok) << listing;
    EXPECT_NE(std::string::npos, listing.find("conf.ini")) << listing;
    EXPECT_EQ(small, mcopyOut(image, "Show1/conf.ini"));
    EXPECT_EQ(large, mcopyOut(image, "Show1/scene.bin"));
    EXPECT_EQ(std::string::npos, Qor_FatImage::mtools("mdir -b", image, "::/", &ok).find("top"));

    // A file the FAT tools put on the card comes back through the drive.
    const Bytes outside = pattern(5000, 9);
    // The store was unmounted above, so the tools can change the image here and the following read
    // has to find a file the store never wrote.
    Qor_ToolRunner::writeFile(temp.file("in.bin"), outside);
    Qor_FatImage::mtools("mcopy", image, Qor_FatImage::quote(temp.file("in.bin")) + " ::/IN.BIN",
                         &ok);
    ASSERT_TRUE(ok);
    std::vector<unsigned char> back;
    ASSERT_TRUE(store->readFile("IN.BIN", back, false)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(outside, Bytes(back.begin(), back.end()));
}

// The card mounted, written and unmounted again and again, as each Write All does, gives
// back every descriptor and thread it took once a first round has made what is kept.
TEST_F(OrbNetMultiDisk, WritingTheCardAgainAndAgainGivesBackItsSocketsAndThreads) {
    start();
    Qor_OrbFatFsFileManagerInterface* store = device->addMultiDrive(0);
    store->disableCache();
    const Bytes show = pattern(3000, 4);
    ProcessResources level;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(store->mount()) << round << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(store->writeFile("show.nsa", show)) << round;
        ASSERT_TRUE(store->unmount()) << round;
        // Rounds 0 and 1 only warm up. The level is taken at the end of round 1, and rounds 2 to 9
        // are each held against that same level, so a slow leak adds up instead of being absorbed
        // round by round.
        if (round == 1) level = ProcessResources::now();
        if (round <= 1) continue;
        EXPECT_EQ(ProcessResources::grownAfterSettling(level), "") << "round " << round;
    }
    expectClean(image);
    EXPECT_EQ(show, mcopyOut(image, "show.nsa"));
}

TEST_F(OrbNetMultiDisk, SectorsTravelOnePerRequest) {
    start();
    Qor_IoDiskInterface* disk = device->addMultiDrive(0)->getDiskIoInerface();

    // The first read asks the sector size once, then one request per sector, one stamp.
    Bytes buffer(3 * 512, 0xEE);
    ASSERT_EQ(RES_OK, disk->p_diskRead(buffer.data(), 0, 3))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(imageSectors(image, 0, 3), buffer);
    auto controls = frames(*emulator, OpControl);
    ASSERT_EQ(1u, controls.size());
    // Byte 23 of a control frame holds the command, here 2 for GET_SECTOR_SIZE; its 32-bit value
    // follows at 24.
    EXPECT_EQ(2, controls[0][23]);
    auto reads = frames(*emulator, OpRead);
    ASSERT_EQ(3u, reads.size());
    for (uint32_t i = 0; i < 3; ++i) {
        // A read request is the 36-byte header alone: stamp at 10, length at 20, drive at 22,
        // sector at 23, count at 27 and sector size at 28.
        EXPECT_EQ(36u, reads[i].size());
        EXPECT_EQ(i, u32(reads[i], 23));
        EXPECT_EQ(1, reads[i][27]);
        EXPECT_EQ(512u, u32(reads[i], 28));
        // The length field counts the sector's data too, 36 + 512 = 548, although the read frame
        // itself is only 36 bytes long.
        EXPECT_EQ(548, u16(reads[i], 20));
        EXPECT_EQ(1, u16(reads[i], 18));
        EXPECT_EQ(u64(reads[0], 10), u64(reads[i], 10));
    }

    // Writes: a fresh stamp and the matching slice in each packet.
    const Bytes data = pattern(3 * 512, 5);
    ASSERT_EQ(RES_OK, disk->p_diskWrite(data.data(), 40, 3));
    EXPECT_EQ(data, imageSectors(image, 40, 3));
    auto writes = frames(*emulator, OpWrite);
    ASSERT_EQ(3u, writes.size());
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(548u, writes[i].size());
        EXPECT_EQ(548, u16(writes[i], 20));
        EXPECT_EQ(40 + i, u32(writes[i], 23));
        EXPECT_EQ(Bytes(data.begin() + i * 512, data.begin() + (i + 1) * 512),
                  Bytes(writes[i].begin() + 36, writes[i].end()));
        if (i > 0) {
            EXPECT_GT(u64(writes[i], 10), u64(writes[i - 1], 10));
        }
    }
    // Still the one control frame from the first read: the disk remembers the sector size, so the
    // write did not ask again.
    EXPECT_EQ(1u, frames(*emulator, OpControl).size());

    // The device refuses the second sector: its status, error 122 + 2, the third unsent.
    ASSERT_TRUE(emulator->commandOk("disk-refuse 51 2"));
    EXPECT_EQ(2, disk->p_diskWrite(data.data(), 50, 3));
    EXPECT_EQ(124, Qor_Object::getLastError());
    // Three frames from the earlier write plus those for sectors 50 and 51 make five; 52 was never
    // sent.
    EXPECT_EQ(5u, frames(*emulator, OpWrite).size());
    EXPECT_EQ(2, disk->p_diskRead(buffer.data(), 51, 1));
    EXPECT_FALSE(device->isTcpCommunicating());

    // A control without a value location sends 0; the status is the value's low byte.
    EXPECT_EQ(RES_OK, disk->diskIoCtl(CTRL_SYNC, nullptr));
    controls = frames(*emulator, OpControl);
    EXPECT_EQ(0, controls.back()[23]);
    EXPECT_EQ(0u, u32(controls.back(), 24));
    uint64_t count = 0;
    ASSERT_EQ(RES_OK, disk->diskIoCtl(GET_SECTOR_COUNT, &count));
    EXPECT_EQ(131072u, count);
    ASSERT_TRUE(emulator->commandOk("set disk-status 0x0102"));
    EXPECT_EQ(0x02, disk->p_diskStatus());
    EXPECT_EQ(0x02, disk->diskInit());
    const auto status = frames(*emulator, OpStatus);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(27u, status.back().size());
    EXPECT_EQ(27, u16(status.back(), 20));
    // The only init frame comes from the diskInit() call above; the reads and writes before it
    // went out without one.
    EXPECT_EQ(1u, frames(*emulator, OpInit).size());
    // A drive the device does not have: the device's byte, not a failure.
    ASSERT_TRUE(emulator->commandOk("set disk-status 0"));
    Qor_IoDiskInterface* second = device->addMultiDrive(1)->getDiskIoInerface();
    // The device's own status was just set back to 0, so this 0x02 can only stem from the missing
    // drive.
    EXPECT_EQ(0x02, second->p_diskStatus());
    EXPECT_EQ(1, frames(*emulator, OpStatus).back()[22]);
}

// Only a sector size the FAT module works with is taken: anything else is no answer.
TEST_F(OrbNetMultiDisk, UnusableSectorSizesAreRefused) {
    start();
    // These values lie outside the 512 to 4096 range FatFs supports. No refused size may be
    // remembered, or a later pass would not see its own.
    for (const char* size : {"0", "256", "1000000", "8192"}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(emulator->commandOk(std::string("set disk-sector-size ") + size));
        Qor_IoDiskInterface* disk = device->addMultiDrive(0)->getDiskIoInerface();
        EXPECT_EQ(0u, disk->sectorSize());
        EXPECT_EQ(34, Qor_Object::getLastError());
        Bytes buffer(4096);
        const size_t readsBefore = frames(*emulator, OpRead).size();
        // The read fails while finding out the sector size, so no read frame leaves.
        EXPECT_EQ(RES_ERROR, disk->p_diskRead(buffer.data(), 0, 1));
        EXPECT_EQ(readsBefore, frames(*emulator, OpRead).size());
        uint64_t value = 7;
        EXPECT_EQ(RES_ERROR, disk->diskIoCtl(GET_SECTOR_SIZE, &value));
        EXPECT_EQ(34, Qor_Object::getLastError());
        EXPECT_EQ(7u, value);
    }
    ASSERT_TRUE(emulator->commandOk("set disk-sector-size 4096"));
    // The upper end of the range is accepted, and the earlier refusals do not stick to the drive.
    EXPECT_EQ(4096u, device->addMultiDrive(0)->getDiskIoInerface()->sectorSize());
}

TEST_F(OrbNetMultiDisk, ASilentDeviceEndsTheReadAfterItsWait) {
    start();
    Qor_IoDiskInterface* disk = device->addMultiDrive(0)->getDiskIoInerface();
    // Fetching the sector size first leaves the timed read with nothing but its own request to
    // wait for.
    ASSERT_EQ(512u, disk->sectorSize());
    ASSERT_TRUE(emulator->commandOk("fault silence op=262 count=1"));
    Bytes buffer(512);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(RES_ERROR, disk->p_diskRead(buffer.data(), 0, 1));
    EXPECT_EQ(17, Qor_Object::getLastError());
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(9000));
    EXPECT_FALSE(device->isTcpCommunicating());
    // The silence was armed for one request, so this read shows that the timeout left the channel
    // usable.
    EXPECT_EQ(RES_OK, disk->p_diskRead(buffer.data(), 0, 1));

    // Another holder of the channel: refused at once, nothing sent, the hold stays.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_EQ(RES_ERROR, disk->p_diskRead(buffer.data(), 0, 1));
    EXPECT_EQ(63, Qor_Object::getLastError());
    // A status call has no separate failure code, so a failed exchange is reported as both flags
    // set, with the reason in the last error.
    EXPECT_EQ(STA_NOINIT | STA_NODISK, disk->p_diskStatus());
    EXPECT_TRUE(device->isTcpCommunicating());
    device->stopTcpCommunication();
}

// Two drives of one device used from two threads: the device mutex lets one exchange run
// at a time, so neither finds the command channel taken.
TEST_F(OrbNetMultiDisk, TwoDrivesFromTwoThreadsConcurrency) {
    const std::string second = makeImage("second.img");
    // card.img is the default name start() gives its own image, so the path can be written here
    // before that file exists. The comma-separated list provides drives 0 and 1 in that order.
    start({{"disk-image", temp.file("card.img") + "," + second}, {"disk-record", "0"}});
    Qor_IoDiskInterface* disks[2] = {device->addMultiDrive(0)->getDiskIoInerface(),
                                     device->addMultiDrive(1)->getDiskIoInerface()};
    const std::string images[2] = {image, second};
    const Bytes expected[2] = {imageSectors(image, 0, 40), imageSectors(second, 0, 40)};
    // Each thread has its own buffer and failure counter, so the threads share only the device and
    // need no lock in the test.
    Bytes read[2] = {Bytes(40 * 512), Bytes(40 * 512)};
    int failures[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int d = 0; d < 2; ++d)
        threads.emplace_back([&, d] {
            // Single-sector reads give 40 separate exchanges per thread, and so many chances for
            // the two drives to meet on the channel.
            for (uint64_t s = 0; s < 40; ++s)
                if (disks[d]->p_diskRead(read[d].data() + s * 512, s, 1) != RES_OK) ++failures[d];
        });
    // Both threads must have ended before the counters and buffers are read, and before the locals
    // they reference go away.
    for (std::thread& thread : threads) thread.join();
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(0, failures[d]);
        EXPECT_EQ(expected[d], read[d]);
    }
    EXPECT_FALSE(device->isTcpCommunicating());
}
