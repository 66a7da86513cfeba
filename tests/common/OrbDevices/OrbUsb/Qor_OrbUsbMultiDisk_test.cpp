/*
 * Drives the disk interface of a high-speed USB device, and the FAT file store above it, against a
 * scripted peer that keeps its sectors in image files. Requests leave on bulk endpoint 0x01, the
 * peer answers them from the image, and replies come back on 0x81. The tests compare three views
 * of the same data: what the disk call returns, the packets in the transfer log and the bytes in
 * the image file. Switches on the peer make it fall silent, report results or send a reply of the
 * wrong length. The tests skip themselves when the FAT tools are missing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbMultiDiskInterface.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/TestHsFeatureModel.h"
#include "support/Usb/UsbStoragePeers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An open high-speed device whose drives are FAT images made by mkfs.fat.
struct HsStorage {
    // The images must exist before the peer serves them, and the drives must be known to the peer
    // before the device opens. After one failed image no further one is made, so tests check made
    // along with opened.
    explicit HsStorage(uint32_t sectorSize, std::vector<uint8_t> drives = {0},
                       uint32_t mebibytes = 4) {
        for (uint8_t drive : drives) {
            const std::string path = temp.file("drive" + std::to_string(drive) + ".img");
            made = made && Qor_FatImage::make(path, mebibytes, 12, sectorSize);
            peer.addDrive(drive, path, sectorSize);
            images.push_back(path);
        }
        device = new TestHsFeatureModel(transfer, drives);
        opened = device->open(true);
    }
    ~HsStorage() { Qor_Device::DeleteDeviceAndNull(device); }
    // Reads the image file directly, past the device and its disk interface, so that it can
    // confirm what they wrote or returned. The drive is its position in the constructor's list.
    Bytes imageBytes(size_t drive, uint64_t offset, size_t size) const {
        Bytes bytes(size);
        std::ifstream in(images[drive], std::ios::binary);
        in.seekg(std::streamoff(offset));
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
        return bytes;
    }
    // Endpoint 0x01 is the host-to-device direction; the replies on 0x81 are left out.
    std::vector<ScriptedUsbTransfert::Bulk> sentOut() const {
        std::vector<ScriptedUsbTransfert::Bulk> found;
        for (const auto& bulk : transfer->bulks())
            if (bulk.endpoint == 0x01) found.push_back(bulk);
        return found;
    }

    // Declared first and so destroyed last: the directory outlives the peer that serves images
    // from it. The peer in turn needs the transfer built before it.
    Qor_ToolRunner::TempDir temp;
    std::shared_ptr<ScriptedUsbTransfert> transfer = scriptedHsDevice();
    HsDrivePeer peer{*transfer};
    std::vector<std::string> images;
    bool made = true;
    TestHsFeatureModel* device = nullptr;
    bool opened = false;
};

// A macro, not a function, because GTEST_SKIP returns from the function it stands in, which has to
// be the test body.
#define SKIP_WITHOUT_TOOLS() \
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing"

// Copied rather than cast, since fields lie at unaligned offsets such as 14.
uint32_t u32(const Bytes& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(UsbMultiDisk, SectorsGoOutInChunksAndComeBackWhole) {
    SKIP_WITHOUT_TOOLS();
    struct Case {
        uint32_t sectorSize;
        std::vector<std::pair<uint32_t, uint32_t>> chunks;  // offset, data bytes
    };
    // A chunk takes at most 932 data bytes behind its 28-byte header, 960 in all: a 512-byte
    // sector fits in one, while 2048 goes as 932 + 932 + 184.
    const Case cases[] = {
        {512, {{0, 512}}},
        {2048, {{0, 932}, {932, 932}, {1864, 184}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectorSize);
        HsStorage hs(c.sectorSize);
        ASSERT_TRUE(hs.made && hs.opened);
        Qor_IoDiskInterface* disk = hs.device->disk(0);
        // Asked twice so that the single request counted at the end shows the answer is kept.
        EXPECT_EQ(disk->sectorSize(), c.sectorSize);
        EXPECT_EQ(disk->sectorSize(), c.sectorSize);
        hs.transfer->clearLog();
        const Bytes data = Qor_ToolRunner::randomBytes(c.sectorSize, c.sectorSize);
        EXPECT_EQ(disk->p_diskWrite(data.data(), 40, 1), RES_OK);
        EXPECT_EQ(hs.peer.writeChunks(), c.chunks);
        const auto sent = hs.sentOut();
        ASSERT_EQ(sent.size(), c.chunks.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].data.size(), 28 + c.chunks[i].second);
            EXPECT_EQ(u32(sent[i].data, 14), 40u);           // sector
            EXPECT_EQ(u32(sent[i].data, 20), c.sectorSize);  // sector size
            EXPECT_EQ(sent[i].data[6], 8);                   // type
        }
        // Sector 40 starts at byte 20480 with 512-byte sectors and at 81920 with 2048-byte ones.
        EXPECT_EQ(hs.imageBytes(0, 40ull * c.sectorSize, c.sectorSize), data);

        hs.transfer->clearLog();
        // Reads the written sector with its neighbour on either side; the 0xEE filling would show
        // any byte left unwritten.
        Bytes back(3 * c.sectorSize, 0xEE);
        EXPECT_EQ(disk->p_diskRead(back.data(), 39, 3), RES_OK);
        EXPECT_EQ(back, hs.imageBytes(0, 39ull * c.sectorSize, 3 * c.sectorSize));
        const auto reads = hs.sentOut();
        // Reads are not grouped: three sectors take three requests, numbered 39, 40 and 41.
        ASSERT_EQ(reads.size(), 3u);
        for (size_t i = 0; i < reads.size(); ++i) {
            // A read header is four bytes shorter than a write header, so its sector and sector
            // size sit four bytes lower, at 10 and 16.
            EXPECT_EQ(reads[i].data.size(), 24u);
            EXPECT_EQ(u32(reads[i].data, 10), 39 + i);
            EXPECT_EQ(u32(reads[i].data, 16), c.sectorSize);
        }
        // The sector size was asked once.
        EXPECT_EQ(hs.peer.ioCtls(), 1u);
    }
}

TEST(UsbMultiDisk, RepliesThatDoNotFitOrReportAResultFail) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512);
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_IoDiskInterface* disk = hs.device->disk(0);
    ASSERT_EQ(disk->sectorSize(), 512u);

    // The second sector's reply is one byte too long: the first is kept, the call fails.
    hs.peer.longReadAt = int(hs.peer.reads()) + 1;
    Bytes back(1536, 0xEE);
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 3), RES_ERROR);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), hs.imageBytes(0, 0, 512));
    EXPECT_EQ(back[512], 0xEE);
    hs.peer.longReadAt = -1;

    // What the device reports is passed up unchanged.
    hs.peer.readResult = 3;
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 1), RES_NOTRDY);
    hs.peer.readResult = 0;
    hs.peer.writeResult = 2;
    EXPECT_EQ(disk->p_diskWrite(back.data(), 0, 1), RES_WRPRT);
    hs.peer.writeResult = 0;
    hs.peer.status = 4;
    EXPECT_EQ(disk->p_diskStatus(), 4);
    // Initialising reports the device's status too, here FatFs's write-protect bit, 4.
    EXPECT_EQ(disk->diskInit(), 4);

    // A read reply announcing more data than any sector holds is dropped, not gathered:
    // the next request's reply starts a packet of its own.
    Bytes bogus(64, 0);
    bogus[0] = 1;
    // Type 7 is a read reply, with its data length at offset 16; the packet itself has 64 bytes.
    bogus[6] = 7;
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(bogus.data() + 16, &huge, 4);
    hs.transfer->queueBulkIn(0x81, bogus);
    // The stray packet must have been handled before the next read starts, or the two could cross.
    ASSERT_TRUE(hs.transfer->drain());
    EXPECT_EQ(disk->p_diskRead(back.data(), 2, 1), RES_OK);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), hs.imageBytes(0, 1024, 512));

    // Sector numbers travel as 32 bits.
    EXPECT_EQ(disk->p_diskRead(back.data(), 0xFFFFFFFFull, 2), RES_PARERR);
}

TEST(UsbMultiDisk, NoAnswerIsATimeOutAndAClosedDeviceIsRefused) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512);
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_IoDiskInterface* disk = hs.device->disk(0);
    // Fetches the sector size while the peer still answers, so that the wait measured below
    // belongs to the read alone.
    ASSERT_EQ(disk->sectorSize(), 512u);
    hs.peer.silent = true;
    Bytes back(512);
    Qor_HighResolutionTimer timer;
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 1), RES_ERROR);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // The wait for a reply is about five seconds; the margins allow for timer grain and a loaded
    // machine.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 4900u);
    EXPECT_LT(timer.getElapsedMilliSeconds(), 6500u);

    hs.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    hs.transfer->clearLog();
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 1), RES_ERROR);
    EXPECT_EQ(disk->p_diskWrite(back.data(), 0, 1), RES_ERROR);
    EXPECT_EQ(disk->diskInit(), STA_NOINIT);
    // All three calls on the closed device failed without sending a packet.
    EXPECT_TRUE(hs.sentOut().empty());
}

TEST(UsbMultiDisk, AReadStopsWaitingWhenTheDeviceGoes) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512);
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_IoDiskInterface* disk = hs.device->disk(0);
    ASSERT_EQ(disk->sectorSize(), 512u);
    hs.peer.silent = true;
    // The delay lets the read begin waiting before the device goes.
    std::thread unplug([&hs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        hs.transfer->unplug();
    });
    Bytes back(512);
    Qor_HighResolutionTimer timer;
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 1), RES_ERROR);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    // Far below the five seconds of a silent device: the unplug itself ends the wait, and the
    // error differs from a time-out.
    EXPECT_LT(timer.getElapsedMilliSeconds(), 1500u);
    // The thread holds a reference to hs, so it must end before hs does.
    unplug.join();
}

TEST(UsbMultiDisk, FilesWrittenThroughTheDriveAreReadByMtoolsAndBack) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(2048, {0}, 8);
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_OrbFatFsFileManagerInterface* store = hs.device->store(0);
    // With 2048-byte sectors this is 34 full ones and 368 bytes, so the file ends inside a sector.
    const Bytes content = Qor_ToolRunner::randomBytes(70000, 7);
    ASSERT_TRUE(store->writeFile("/DATA.BIN", content));
    ASSERT_TRUE(store->mkdir("/SUB"));
    ASSERT_TRUE(store->writeFile("/SUB/SMALL.TXT", Bytes{'h', 'i'}));
    Bytes back;
    ASSERT_TRUE(store->readFile("/DATA.BIN", back, false));
    EXPECT_EQ(back, content);
    // The volume is released before outside tools open the image, so that they see its final
    // state.
    ASSERT_TRUE(store->unmount());

    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(hs.images[0], &report)) << report;
    const std::string out = hs.temp.file("out.bin");
    bool ok = false;
    const std::string said = Qor_FatImage::mtools("mcopy -n", hs.images[0],
                                                  "::/DATA.BIN " + Qor_FatImage::quote(out), &ok);
    ASSERT_TRUE(ok) << said;
    EXPECT_EQ(Qor_ToolRunner::readFile(out), content);
}

// A FAT file holds 4 GiB - 1 bytes: a longer write is refused before anything reaches the
// card, where it would have been cut at that limit and told as whole.
TEST(UsbMultiDisk, AFilePastTheFatLimitIsRefusedWhole) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512);
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_OrbFatFsFileManagerInterface* store = hs.device->store(0);
    ASSERT_TRUE(store->writeFile("/OLD.BIN", Bytes{1, 2, 3}));
    std::istringstream stream("hi");
    // 0x100000000 is 4294967296, one past the limit. The refusal rests on the announced size, as
    // the stream holds two bytes.
    EXPECT_FALSE(store->writeFile("/OLD.BIN", stream, 0x100000000ull));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("4294967295 at most"), std::string::npos);
    Bytes back;
    ASSERT_TRUE(store->readFile("/OLD.BIN", back, false));
    // The refused write must not have truncated the old file.
    EXPECT_EQ(back, (Bytes{1, 2, 3}));
    std::istringstream fits("hi");
    // Exactly the limit is accepted. The stream ends after two bytes, and the file then holds
    // those two, replacing the longer old content.
    EXPECT_TRUE(store->writeFile("/OLD.BIN", fits, 0xFFFFFFFFull));
    ASSERT_TRUE(store->readFile("/OLD.BIN", back, false));
    EXPECT_EQ(back, (Bytes{'h', 'i'}));
}

// Two drives of one device used from two threads: the device mutex keeps one request
// outstanding, and each reply reaches the drive it names.
TEST(UsbMultiDiskConcurrency, TwoDrivesFromTwoThreads) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512, {0, 1});
    ASSERT_TRUE(hs.made && hs.opened);
    auto work = [&hs](size_t drive, bool& good) {
        Qor_IoDiskInterface* disk = hs.device->disk(drive);
        good = true;
        for (uint32_t i = 0; i < 40 && good; ++i) {
            // Both drives use sectors 100 to 139, so data is what tells them apart: the seeds run
            // 0 to 39 for drive 0 and 1000 to 1039 for drive 1.
            const Bytes data = Qor_ToolRunner::randomBytes(512, uint32_t(drive * 1000 + i));
            Bytes back(512);
            good = disk->p_diskWrite(data.data(), 100 + i, 1) == RES_OK &&
                   disk->p_diskRead(back.data(), 100 + i, 1) == RES_OK && back == data;
        }
    };
    bool good0 = false, good1 = false;
    // std::thread copies its arguments; std::ref lets each worker write its own flag, read here
    // after the joins.
    std::thread a(work, 0, std::ref(good0)), b(work, 1, std::ref(good1));
    a.join();
    b.join();
    EXPECT_TRUE(good0);
    EXPECT_TRUE(good1);
}

TEST(UsbMultiDisk, AnUnusableSectorSizeIsNoAnswerAndAskedAgain) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512, {0, 1});
    ASSERT_TRUE(hs.made && hs.opened);
    Qor_IoDiskInterface* disk = hs.device->disk(1);
    // The drive is served again with a sector size of 100, which the disk must reject.
    hs.peer.addDrive(1, hs.images[1], 100);
    const unsigned before = hs.peer.ioCtls();
    EXPECT_EQ(disk->sectorSize(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    Bytes back(512);
    EXPECT_EQ(disk->p_diskRead(back.data(), 0, 1), RES_ERROR);
    hs.peer.addDrive(1, hs.images[1], 512);
    EXPECT_EQ(disk->sectorSize(), 512u);
    EXPECT_EQ(disk->sectorSize(), 512u);
    // The failed size query, the read and the query after the repair each asked once; the last
    // query used the kept answer.
    EXPECT_EQ(hs.peer.ioCtls() - before, 3u);
    uint64_t count = 0;
    EXPECT_EQ(disk->diskIoCtl(1, &count), RES_OK);
    // 4 MiB in 512-byte sectors is 8192.
    EXPECT_EQ(count, 4u * 1024 * 1024 / 512);
}

TEST(UsbMultiDisk, DriveChangeNoticeReachesItsStore) {
    SKIP_WITHOUT_TOOLS();
    HsStorage hs(512, {0, 1});
    ASSERT_TRUE(hs.made && hs.opened);
    Bytes notice(24, 0);
    notice[0] = 1;
    notice[6] = 9;
    // Drive 1, the second, is named so that a notice delivered by default to the first store would
    // fail the test.
    notice[8] = 1;   // drive
    notice[11] = 1;  // a notice, not a reply
    notice[12] = 1;  // available
    hs.transfer->queueBulkIn(0x81, notice);
    ASSERT_TRUE(hs.transfer->drain());
    // Starts false, so a true has to come from the notice.
    bool available = false;
    EXPECT_TRUE(hs.device->store(1)->isAvailable(available));
    EXPECT_TRUE(available);
}

}  // namespace
