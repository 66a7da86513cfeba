// The FAT file manager over a file-backed disk holding a volume of our own format.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestDevice.h"

using Bytes = std::vector<unsigned char>;

namespace {

// Runs the FAT file manager over an image file, with a freshly formatted volume for each fixture
// test. Calls go from the store through its disk into the image, and the tests look at all three:
// the return value with the last error, the requests the disk counts and logs, and the raw image,
// patched or checked after an unmount. The last error is read right after the failing call, before
// another call can replace it. Counters are reset once the preparing writes are done, so that they
// cover just the calls in question.
struct Notice {
    bool writing;
    uint32_t value;
    uint32_t maximum;
    std::wstring text;
    // Lets whole lists of notices be compared at once, which checks their number and order along
    // with their content.
    bool operator==(const Notice& o) const {
        return writing == o.writing && value == o.value && maximum == o.maximum && text == o.text;
    }
};

class Recorder : public Qor_FileManagerInterface::CallBackOnProgress {
public:
    void onFileWritingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        notices.push_back({true, value, maximum, text});
    }
    void onFileReadingProgress(const Qor_Device*, uint32_t value, uint32_t maximum,
                               const Qor_WString& text) override {
        notices.push_back({false, value, maximum, text});
    }
    std::vector<Notice> notices;
};

class FatStore : public testing::Test {
protected:
    void SetUp() override { open(8, 512); }

    // Puts a new store over a new image in place of the current one. The old store goes first and
    // takes its disk with it, and the counter gives the new image its own name. A failed ASSERT
    // ends just this method, so a test that calls it directly runs on.
    void open(uint32_t mebibytes, uint32_t sectorSize) {
        store.reset();
        image = temp.file("card" + std::to_string(++images) + ".img");
        ASSERT_TRUE(Qor_FatImage::blank(image, mebibytes));
        disk = new Qor_FileDisk(image, sectorSize);
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        ASSERT_TRUE(store->formatMemory());
    }

    // Adds up all primitives, status and control requests included, so a sum of 0 means a call was
    // refused without any contact with the disk.
    uint64_t requests() const {
        uint64_t total = 0;
        for (int p = 0; p < Qor_FileDisk::PrimitiveCount; ++p)
            total += disk->requests(Qor_FileDisk::Primitive(p));
        return total;
    }

    bool read(const std::string& name, Bytes& content) {
        return store->readFile(name, content, false);
    }

    Qor_ToolRunner::TempDir temp;
    int images = 0;
    std::string image;
    // Owned by the store: it dangles once the store is reset, until open sets it again.
    Qor_FileDisk* disk = nullptr;
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
};

TEST_F(FatStore, PathsOfThirtyTwoCharactersAreRefusedBeforeAnyRequest) {
    // 6 + 21 + 4 = 31 characters is the longest path accepted here; one more letter makes the 32
    // that are refused.
    const std::string ok31 = "Show1/" + std::string(21, 'a') + ".bin";
    ASSERT_EQ(ok31.size(), 31u);
    EXPECT_TRUE(store->writeFile(ok31, Bytes{1, 2, 3}));
    // The accepted write did reach the disk, so counting starts over for the refused calls.
    disk->resetCounters();
    const std::string long32 = "Show1/" + std::string(22, 'a') + ".bin";
    EXPECT_FALSE(store->writeFile(long32, Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Bytes content;
    EXPECT_FALSE(read(long32, content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(requests(), 0u);
}

TEST_F(FatStore, UnsafePathsAreRefusedBeforeAnyRequest) {
    // Gives a path that was wrongly resolved something to hit; the last check finds the file still
    // there.
    ASSERT_TRUE(store->writeFile("Show1/a.bin", Bytes{1}));
    disk->resetCounters();
    // Covers steps upward with either separator and a colon after a drive number or letter.
    // Writing, making, removing and looking up must refuse them alike.
    for (const std::string path :
         {"../a.bin", "Show1/../../x", "Show1\\..\\x", "0:/x.bin", "C:x"}) {
        EXPECT_FALSE(store->writeFile(path, Bytes{1})) << path;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << path;
        EXPECT_FALSE(store->mkdir(path)) << path;
        EXPECT_FALSE(store->rmdir(path, true)) << path;
        EXPECT_FALSE(store->exists(path)) << path;
    }
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(store->isFile("Show1/a.bin"));
}

TEST_F(FatStore, WritingIntoAMissingFolderCreatesIt) {
    const Bytes content{'k', '=', 'v'};
    // The backslash separates levels just like the slash, so Show1 is the folder made here and not
    // a part of the file's name.
    ASSERT_TRUE(store->writeFile("Show1\\conf.ini", content));
    EXPECT_TRUE(store->isDirectory("Show1"));
    Bytes back;
    ASSERT_TRUE(read("Show1/conf.ini", back));
    EXPECT_EQ(back, content);
}

TEST_F(FatStore, ProgressOfAStreamInSectorChunks) {
    Recorder recorder;
    store->addFileCallBackProgress(&recorder);
    store->addFileCallBackProgress(nullptr);
    const Bytes content = Qor_ToolRunner::randomBytes(1300, 9);
    ASSERT_TRUE(store->writeFile("chunks.bin", content));
    // 1300 bytes go out as 512 + 512 + 276, and the values are running totals: 512 / 1300 is 39.4
    // percent and 1024 / 1300 is 78.8, shown as 39 and 79. Opening and closing carry 0 of 0.
    const std::vector<Notice> expected{{true, 0, 0, L"Opening file for writing"},
                                       {true, 512, 1300, L"  39 %"},
                                       {true, 1024, 1300, L"  79 %"},
                                       {true, 1300, 1300, L" 100 %"},
                                       {true, 0, 0, L"Closing file "}};
    EXPECT_EQ(recorder.notices, expected);

    recorder.notices.clear();
    ASSERT_TRUE(store->writeFile("empty.bin", Bytes{}));
    // Without bytes there is no chunk to report, just the opening and the closing, yet the file is
    // created.
    EXPECT_EQ(recorder.notices, (std::vector<Notice>{expected.front(), expected.back()}));
    EXPECT_TRUE(store->isFile("empty.bin"));

    recorder.notices.clear();
    Bytes back;
    ASSERT_TRUE(store->readFile("chunks.bin", back, true));
    EXPECT_EQ(back, content);
    // A read is reported in one step with the full size, not sector by sector. Its first and last
    // notices are the same as for a write and arrive through the writing callback.
    EXPECT_EQ(recorder.notices,
              (std::vector<Notice>{expected.front(),
                                   {false, 0, 0, L"Opening file chunks.bin for reading"},
                                   {false, 1300, 1300, L"Reading file chunks.bin"},
                                   expected.back()}));
    // The recorder is a local and is destroyed before the fixture's store, which would otherwise
    // keep a pointer to it.
    store->removeFileCallBackProgress(&recorder);
}

TEST_F(FatStore, MakeDirectoryLevels) {
    ASSERT_TRUE(store->mkdir("A"));
    // A exists already and is passed over, while B and C are made; naming A alone is refused
    // below.
    EXPECT_TRUE(store->mkdir("A/B/C"));
    EXPECT_TRUE(store->isDirectory("A/B/C"));
    EXPECT_FALSE(store->mkdir("A"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_Exist);
    // Backslashes split too, and a leading or doubled separator adds no level.
    EXPECT_TRUE(store->mkdir("X\\Y\\Z"));
    EXPECT_TRUE(store->isDirectory("X/Y/Z"));
    // The step upward would lead to X/Y, which exists; the path is refused all the same, here with
    // backslashes.
    EXPECT_FALSE(store->exists("X\\Y\\Z\\.."));
    EXPECT_TRUE(store->mkdir("/P//Q"));
    EXPECT_TRUE(store->isDirectory("P/Q"));
    // An empty path names no level to make, and callers see the disk error code for it.
    EXPECT_FALSE(store->mkdir(""));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_DiskError);
}

TEST_F(FatStore, RemoveDirectories) {
    // The order leaves a file before and a file after sub in Show1, so a recursive removal must go
    // down into sub and then carry on in the folder above.
    for (const char* name : {"Show1/b.bin", "Show1/sub/c.bin", "Show1/a.bin", "Show1/sub/d.bin"})
        ASSERT_TRUE(store->writeFile(name, Bytes(700, 1)));
    // Without the recursive flag a folder that still has entries is denied and left for the next
    // call to remove.
    EXPECT_FALSE(store->rmdir("Show1", false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_AccessDenied);
    EXPECT_TRUE(store->rmdir("Show1", true));
    EXPECT_FALSE(store->exists("Show1"));
    EXPECT_FALSE(store->rmdir("Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_PathDoNotExist);
    // A single file goes too.
    ASSERT_TRUE(store->writeFile("lone.bin", Bytes(3, 1)));
    EXPECT_TRUE(store->rmdir("lone.bin", false));
    bool ok = false;
    const uint64_t before = store->getFreeBytesCount(&ok);
    // The success flag is optional: a null pointer gives the same count.
    EXPECT_EQ(before + 0, store->getFreeBytesCount(nullptr));
}

TEST_F(FatStore, ListingInDirectoryOrder) {
    ASSERT_TRUE(store->writeFile("Show1/zeta.bin", Bytes{1}));
    ASSERT_TRUE(store->writeFile("Show1/Alpha scene.bin", Bytes{2}));
    ASSERT_TRUE(store->mkdir("Show1/sub"));
    ASSERT_TRUE(store->writeFile("Show1/sub/x.bin", Bytes{3}));
    // ls appends to the list it is given, so an entry already there stays in front.
    std::vector<std::string> list{"kept"};
    ASSERT_TRUE(store->ls("Show1", list, false));
    // Entries come in the order they were created, not sorted, and carry the folder's path in
    // front of their name.
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Show1/zeta.bin", "Show1/Alpha scene.bin",
                                              "Show1/sub"}));
    list.clear();
    ASSERT_TRUE(store->ls("Show1", list, true));
    // sub is the last entry of Show1, so its file ends the list whether the walk goes down at once
    // or after the whole folder.
    EXPECT_EQ(list.back(), "Show1/sub/x.bin");
    EXPECT_FALSE(store->ls("missing", list, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_PathDoNotExist);
}

TEST_F(FatStore, RecursiveWalksStopBelowTheDepthBound) {
    // Folders d at levels 1 to bound + 2 below "deep": the walks must enter level bound + 1.
    const unsigned bound = Qor_OrbFatFsFileManagerInterface::MaxTreeDepth;
    std::vector<std::string> levels{"deep"};
    // Index and level agree: levels[n] is the folder n steps below "deep", and levels[0] is "deep"
    // itself.
    for (unsigned level = 1; level <= bound + 2; ++level) levels.push_back(levels.back() + "/d");
    ASSERT_TRUE(store->mkdir(levels.back()));
    std::vector<std::string> list;
    EXPECT_FALSE(store->ls("deep", list, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InternalError);
    EXPECT_FALSE(store->rmdir("deep", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InternalError);
    // The refused removal has left the deepest folder in place.
    EXPECT_TRUE(store->isDirectory(levels.back()));

    // At the bound the tree is walked in full.
    ASSERT_TRUE(store->rmdir(levels[bound + 2], false));
    // The deepest folder went first, because a removal without recursion takes just empty ones.
    // What remains is d at levels 1 to bound.
    ASSERT_TRUE(store->rmdir(levels[bound + 1], false));
    list.clear();
    ASSERT_TRUE(store->ls("deep", list, true)) << Qor_Object::getLastErrorDescription();
    // One entry per level; "deep" itself is not listed.
    EXPECT_EQ(list.size(), size_t(bound));
    EXPECT_TRUE(store->rmdir("deep", true));
    EXPECT_FALSE(store->exists("deep"));
}

TEST_F(FatStore, CurrentDirectoryForRelativePaths) {
    ASSERT_TRUE(store->writeFile("Show1/a.bin", Bytes{1}));
    ASSERT_TRUE(store->cd("Show1"));
    EXPECT_TRUE(store->isFile("a.bin"));
    EXPECT_TRUE(store->isFile("/Show1/a.bin"));
    // The missing folder is made below the current directory, not below the root.
    ASSERT_TRUE(store->writeFile("sub/b.bin", Bytes{2}));  // creates Show1/sub
    EXPECT_TRUE(store->isFile("/Show1/sub/b.bin"));
    EXPECT_FALSE(store->cd("nowhere"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_PathDoNotExist);
    ASSERT_TRUE(store->cd("/"));
    // The relative name is looked up in the root again, where there is no such file.
    EXPECT_FALSE(store->isFile("a.bin"));
}

TEST_F(FatStore, ResultsBecomeLibraryErrors) {
    ASSERT_TRUE(store->writeFile("Show1/a.bin", Bytes{1}));
    Bytes content;
    EXPECT_FALSE(read("missing.bin", content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_FileNotFound);
    // A missing folder on the way gives a different error from a missing file in a folder that
    // exists.
    EXPECT_FALSE(read("nodir/missing.bin", content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_PathDoNotExist);
    EXPECT_FALSE(store->eraseFile("missing.bin"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_FileNotFound);
    EXPECT_FALSE(store->writeFile("Show1", Bytes{1}));  // a directory
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_AccessDenied);
    EXPECT_FALSE(store->writeFile("bad|name.bin", Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InvalidName);

    // The disk keeps a ready status, so it must be forgotten before the write protection can be
    // noticed.
    disk->invalidateStatusCache();
    disk->setStatus(STA_PROTECT);
    EXPECT_FALSE(store->writeFile("b.bin", Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_WriteProtected);
    // Protection stops writes alone; reading goes on.
    EXPECT_TRUE(read("Show1/a.bin", content));

    // No invalidation is needed on the way back, because a status other than ready is not kept but
    // asked again.
    disk->setStatus(0);
    // A single failed request is enough to fail the whole write.
    disk->failNext(Qor_FileDisk::Write, 1);
    EXPECT_FALSE(store->writeFile("c.bin", Bytes(2000, 7)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_DiskError);
}

TEST_F(FatStore, AMissingCardAndABlankCard) {
    // No card: error 142, and nothing reaches the FAT module.
    disk->invalidateStatusCache();
    disk->setStatus(STA_NODISK);
    // So that no ready status from before can hide the missing card.
    store->invalidateStatusCache();
    EXPECT_FALSE(store->writeFile("a.bin", Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FIRM_NoSdCard);
    EXPECT_FALSE(store->isMounted());

    // A card without a FAT: 135, yet a format works.
    disk->setStatus(0);
    disk->invalidateStatusCache();
    ASSERT_TRUE(Qor_FatImage::blank(image, 8));
    disk->swapImage(image);
    EXPECT_FALSE(store->mount());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_NoFilesystem);
    // Without a volume the size is 0, the value that stands for a store that is not available.
    EXPECT_EQ(store->getMemorySize(), 0u);
    // Formatting must not depend on a mounted volume, or a blank card could not be brought into
    // use.
    EXPECT_TRUE(store->formatMemory());
    EXPECT_TRUE(store->writeFile("a.bin", Bytes{1}));
}

TEST_F(FatStore, AFormatThatFailsLeavesTheCacheOff) {
    // FAT sectors end at 4096 bytes, so a disk that reports 8192 cannot be formatted.
    disk->setReportedSectorSize(8192);
    ASSERT_TRUE(store->unmount());
    EXPECT_FALSE(store->formatMemory());
    EXPECT_FALSE(store->isCacheEnabled());
    // Switched on by hand after the failure, to show that a format that works leaves the cache on.
    // The reported size of 0 below brings back the disk's real one.
    store->enableCache(true);
    disk->setReportedSectorSize(0);
    EXPECT_TRUE(store->formatMemory());
    EXPECT_TRUE(store->isCacheEnabled());
}

TEST_F(FatStore, CachedSectorsSpareRequests) {
    ASSERT_TRUE(store->writeFile("Show1/a.bin", Qor_ToolRunner::randomBytes(5000, 1)));
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("Show1", list, false));
    Bytes content;
    ASSERT_TRUE(read("Show1/a.bin", content));
    // The first listing and read have filled the sector cache, so the same two calls must now do
    // without a read request.
    disk->resetCounters();
    ASSERT_TRUE(store->ls("Show1", list, false));
    ASSERT_TRUE(read("Show1/a.bin", content));
    EXPECT_EQ(disk->requests(Qor_FileDisk::Read), 0u);

    // A write fills fresh clusters before the file takes them; writing the same content a
    // third time lands on the clusters the first one left, whose sectors the cache holds:
    // only FAT and directory sectors are sent.
    ASSERT_TRUE(store->writeFile("same.bin", content));
    ASSERT_TRUE(store->writeFile("same.bin", content));
    disk->resetCounters();
    ASSERT_TRUE(store->writeFile("same.bin", content));
    EXPECT_EQ(disk->requests(Qor_FileDisk::Read), 0u);
    ASSERT_GT(disk->requests(Qor_FileDisk::Write), 0u);
    // dataBase is the first sector of the data area. The file lies in the root, which on this
    // FAT16 volume is below it; in a subfolder the directory sectors would be data sectors and
    // break this check.
    for (const auto& request : disk->log())
        EXPECT_LT(request.sector, store->volume().dataBase) << request.primitive;
}

// A show erased and written again goes back onto the clusters it left: the sector cache then
// spares every unchanged data sector (it went onto fresh clusters and sent them all).
TEST_F(FatStore, AFolderErasedAndWrittenAgainSendsOnlyItsOwnCluster) {
    const Bytes a = Qor_ToolRunner::randomBytes(5000, 2), b = Qor_ToolRunner::randomBytes(7000, 3);
    // An ASSERT in here leaves just the lambda; the test itself goes on and fails at the end.
    auto writeShow = [&] {
        ASSERT_TRUE(store->writeFile("Show1/a.bin", a));
        ASSERT_TRUE(store->writeFile("Show1/b.bin", b));
    };
    writeShow();
    // The second round shows that the reuse still works after the clusters have been given back
    // and taken again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(store->rmdir("Show1", true));
        disk->resetCounters();
        writeShow();
        std::set<uint64_t> dataSectors;
        for (const auto& request : disk->log())
            if (request.primitive == Qor_FileDisk::Write &&
                request.sector >= store->volume().dataBase)
                for (uint64_t k = 0; k < request.count; ++k) dataSectors.insert(request.sector + k);
        // Only the folder's cluster is cleared and filled again; no file sector goes out.
        EXPECT_LE(dataSectors.size(), store->volume().sectorsPerCluster) << round;
    }
    Bytes back;
    ASSERT_TRUE(read("Show1/a.bin", back));
    EXPECT_EQ(back, a);
    ASSERT_TRUE(read("Show1/b.bin", back));
    EXPECT_EQ(back, b);
    ASSERT_TRUE(store->unmount());
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report, store->volume().volumeBase * 512)) << report;
}

TEST_F(FatStore, ReadFileRefusesDamagedSizes) {
    // A short capital name is stored in the directory as it stands, so the raw entry can be found
    // by its bytes.
    ASSERT_TRUE(store->writeFile("BIG.BIN", Bytes(600, 5)));
    const uint64_t memory = store->getMemorySize();
    ASSERT_TRUE(store->unmount());
    // Patch the entry's size on the card, as a damaged card would hold it.
    Bytes raw = Qor_ToolRunner::readFile(image);
    // The name field of an entry is 11 bytes: eight for the name, filled up with blanks, and three
    // for the extension, without the dot.
    const char name[] = "BIG     BIN";
    auto at = std::search(raw.begin(), raw.end(), name, name + 11);
    ASSERT_NE(at, raw.end());
    // Writes the patched image back and unmounts, so that the next read mounts again and takes the
    // entry from the card instead of a cached sector. The unmount succeeds also when nothing is
    // mounted.
    auto patch = [&](uint32_t size) {
        // Bytes 28 to 31 of a directory entry hold the file size in little-endian order; the copy
        // uses the host's order and so counts on a little-endian host.
        std::memcpy(&*(at + 28), &size, 4);
        Qor_ToolRunner::writeFile(image, raw);
        ASSERT_TRUE(store->unmount());
    };
    Bytes content;
    // Almost 4 GiB on an 8 MiB card: the content must stay empty, with no attempt to make room for
    // it.
    patch(0xFFFFFF00u);
    EXPECT_FALSE(read("BIG.BIN", content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InternalError);
    EXPECT_TRUE(content.empty());
    // A quarter of the volume would fit on the card, but the 600-byte file's cluster chain is far
    // shorter, so it is the chain that gives this size away.
    patch(uint32_t(memory / 4));  // more than its clusters hold
    EXPECT_FALSE(read("BIG.BIN", content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InternalError);
}

// A card smaller than the volume its boot sector names: a size beyond the card is damaged
// too, and refused before anything is allocated.
TEST_F(FatStore, ReadFileRefusesASizeBeyondTheCard) {
    ASSERT_TRUE(store->writeFile("BIG.BIN", Bytes(600, 5)));
    ASSERT_TRUE(store->unmount());
    Bytes raw = Qor_ToolRunner::readFile(image);
    const char name[] = "BIG     BIN";
    auto at = std::search(raw.begin(), raw.end(), name, name + 11);
    ASSERT_NE(at, raw.end());
    // 6 MiB lies between the 4 MiB the image is cut to and the volume of almost 8 MiB its boot
    // sector still names.
    const uint32_t size = 6u << 20;
    std::memcpy(&*(at + 28), &size, 4);
    raw.resize(4u << 20);
    Qor_ToolRunner::writeFile(image, raw);
    Bytes content;
    EXPECT_FALSE(read("BIG.BIN", content));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InternalError);
    EXPECT_TRUE(content.empty());
    // The volume still claims more than the file's size, so a comparison with the volume alone
    // would have let the size pass.
    EXPECT_GT(store->getMemorySize(), size);
}

TEST_F(FatStore, AvailabilityFromSizeOrFromTheDisk) {
    bool available = false;
    disk->resetCounters();
    ASSERT_TRUE(store->isAvailableRequest(available));
    EXPECT_TRUE(available);
    EXPECT_EQ(disk->mediumRequests(), 0u);  // answered from the size

    // A second disk over the same image, in a store whose last argument makes it ask the disk
    // instead of going by the size.
    auto* second = new Qor_FileDisk(image, 512);
    Qor_OrbFatFsFileManagerInterface asking(nullptr, second, Qor_FileManagerInterface::FatFsNet,
                                            true);
    second->setStatus(STA_NODISK);
    ASSERT_TRUE(asking.isAvailable(available));
    EXPECT_FALSE(available);
    EXPECT_EQ(second->mediumRequests(), 1u);
    ASSERT_TRUE(asking.isAvailable(available));
    EXPECT_EQ(second->mediumRequests(), 1u);  // kept
    // isAvailableRequest goes past the kept answer, so the failing request shows here, while
    // isAvailable would still answer.
    second->failNext(Qor_FileDisk::IoCtl, 1);
    EXPECT_FALSE(asking.isAvailableRequest(available));
}

TEST_F(FatStore, FourKibibyteSectors) {
    open(20, 4096);
    EXPECT_EQ(store->volume().sectorSize, 4096u);
    // 10000 = 2 * 4096 + 1808, so the file ends inside a sector and the read must cut the rest
    // off.
    const Bytes content = Qor_ToolRunner::randomBytes(10000, 2);
    ASSERT_TRUE(store->writeFile("Show1/big.bin", content));
    Bytes back;
    ASSERT_TRUE(read("Show1/big.bin", back));
    EXPECT_EQ(back, content);
}

TEST_F(FatStore, ADeviceThatIsNotOpenIsNotTouched) {
    TestDevice device("fat-uid");
    auto* other = new Qor_FileDisk(image, 512);
    // The fixture has already formatted this image, so the write after the opening needs no format
    // of its own.
    Qor_OrbFatFsFileManagerInterface onDevice(&device, other, Qor_FileManagerInterface::FatFsNet,
                                              false);
    EXPECT_FALSE(onDevice.writeFile("a.bin", Bytes{1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_EQ(other->requests(Qor_FileDisk::Read) + other->requests(Qor_FileDisk::Write), 0u);
    ASSERT_TRUE(device.open(true));
    EXPECT_TRUE(onDevice.writeFile("a.bin", Bytes{1}));
    device.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

TEST(FatDrives, NumbersAreReusedAndVolumesStaySeparate) {
    Qor_ToolRunner::TempDir temp;
    std::vector<std::unique_ptr<Qor_OrbFatFsFileManagerInterface>> stores;
    for (int i = 0; i < 3; ++i) {
        const std::string image = temp.file(std::string("c").append(std::to_string(i)) + ".img");
        ASSERT_TRUE(Qor_FatImage::blank(image, 4));
        stores.push_back(std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false));
        ASSERT_TRUE(stores.back()->formatMemory());
        ASSERT_TRUE(stores.back()->writeFile("id.txt", Bytes(1, uint8_t('0' + i))));
        // The numbers match i because no other disk is alive in the process at this point.
        EXPECT_EQ(stores.back()->getDiskIoInerface()->interfaceId(), i);
    }
    // Frees number 1 before the next disk is built. Assigning over the old store without this
    // would create the new disk while 1 was still taken, and it would get 3.
    stores[1].reset();
    const std::string image = temp.file("c3.img");
    ASSERT_TRUE(Qor_FatImage::blank(image, 4));
    stores[1] = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
        nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
    EXPECT_EQ(stores[1]->getDiskIoInerface()->interfaceId(), 1);
    ASSERT_TRUE(stores[1]->formatMemory());
    ASSERT_TRUE(stores[1]->writeFile("id.txt", Bytes{'3'}));
    for (int i = 0; i < 3; ++i) {
        Bytes content;
        ASSERT_TRUE(stores[i]->readFile("id.txt", content, false));
        // Drive 1 now holds '3', while 0 and 2 still give their own digits: the exchange must not
        // disturb the volumes mounted beside it.
        EXPECT_EQ(content, Bytes(1, uint8_t(i == 1 ? '3' : '0' + i)));
    }
}

TEST(FatDrives, ANumberAbove254CannotBeMounted) {
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("c.img");
    ASSERT_TRUE(Qor_FatImage::blank(image, 1));
    std::vector<std::unique_ptr<Qor_FileDisk>> disks;
    // These disks merely occupy the numbers 0 to 254, so the store's own disk is left with 255.
    for (int i = 0; i < 255; ++i) disks.push_back(std::make_unique<Qor_FileDisk>(image, 512));
    Qor_OrbFatFsFileManagerInterface store(nullptr, new Qor_FileDisk(image, 512),
                                           Qor_FileManagerInterface::FatFsNet, false);
    EXPECT_EQ(store.getDiskIoInerface()->interfaceId(), 255);
    // The disk is registered under 255 without complaint; the mount is what refuses it.
    EXPECT_FALSE(store.mount());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_InvalidDrive);
}

#ifdef QOR_FAT_TEST_OPERATIONS
TEST_F(FatStore, TestOperationsOverwriteSectors) {
    open(8, 512);  // FAT16
    ASSERT_TRUE(store->writeFile("a.bin", Bytes{1}));
    ASSERT_TRUE(store->corruptRootDir());
    std::vector<std::string> list;
    // The result is ignored, since an overwritten root may list nonsense or fail; what counts is
    // that the file is no longer found. Listing the empty path puts a bare slash before the names.
    store->ls("", list, false);
    EXPECT_EQ(std::find(list.begin(), list.end(), "/a.bin"), list.end());
    const uint32_t boot = uint32_t(store->volume().volumeBase);
    ASSERT_TRUE(store->corrupt(boot, false));
    // The next mount has to read the boot sector again and so meets the overwritten one.
    ASSERT_TRUE(store->unmount());
    EXPECT_FALSE(store->mount());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_NoFilesystem);

    open(80, 512);  // FAT32: its root lies in the data area
    ASSERT_TRUE(store->mount());
    EXPECT_EQ(store->volume().fatType, Qor_Fat32);
    EXPECT_FALSE(store->corruptRootDir());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}
#endif

}  // namespace

// A folder taking another's place: the target's old files and folders are gone and their
// room is free again, a missing target is made, and what is not two sibling folders is
// refused with both left as they were.
TEST_F(FatStore, AFolderTakesItsSiblingsPlaceAndTheOldContentIsFreed) {
    ASSERT_TRUE(store->writeFile("Show1/old.bin", Bytes(5000, 1)));
    ASSERT_TRUE(store->writeFile("Show1/deep/older.bin", Bytes(3000, 2)));
    bool counted = false;
    // Counted with the old content in place and before NEXT exists, so it is the mark the final
    // count must exceed.
    const uint64_t freeBefore = store->getFreeBytesCount(&counted);
    ASSERT_TRUE(store->writeFile("NEXT/new.bin", Bytes(700, 3)));
    ASSERT_TRUE(store->replaceFolder("Show1", "NEXT")) << Qor_Object::getLastErrorDescription();
    Bytes content;
    ASSERT_TRUE(read("Show1/new.bin", content));
    EXPECT_EQ(content, Bytes(700, 3));
    EXPECT_FALSE(store->exists("Show1/old.bin"));
    EXPECT_FALSE(store->exists("NEXT"));
    // Old: two files and a folder; new: one file in a folder of one cluster each way.
    EXPECT_GT(store->getFreeBytesCount(&counted), freeBefore);

    // Show2 does not exist yet; the source simply takes that name.
    ASSERT_TRUE(store->writeFile("NEXT/again.bin", Bytes(10, 4)));
    ASSERT_TRUE(store->replaceFolder("Show2", "NEXT")) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(read("Show2/again.bin", content));

    ASSERT_TRUE(store->writeFile("plain.bin", Bytes(1, 5)));
    ASSERT_TRUE(store->writeFile("Show2/sub/x.bin", Bytes(1, 6)));
    struct Case {
        const char *target, *source;
        Qor_ErrorCode code;
    };
    // In order: a source that is missing, a file as target, a file as source, a source inside
    // another folder, and a folder put in its own place.
    const Case refused[] = {
        {"Show1", "missing", Qor_Error_fatFS_PathDoNotExist},
        {"plain.bin", "Show2", Qor_Error_fatFS_AccessDenied},
        {"Show1", "plain.bin", Qor_Error_fatFS_AccessDenied},
        {"Show1", "Show2/sub", Qor_Error_fatFS_InvalidName},
        {"Show1", "Show1", Qor_Error_fatFS_AccessDenied},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.target) + " <- " + c.source);
        EXPECT_FALSE(store->replaceFolder(c.target, c.source));
        EXPECT_EQ(Qor_Object::getLastError(), c.code);
        // Both folders are read after each refusal, since a half-done exchange could lose either
        // of them.
        EXPECT_TRUE(read("Show1/new.bin", content));
        EXPECT_TRUE(read("Show2/sub/x.bin", content));
    }
    const uint64_t offset = store->volume().volumeBase * 512;
    store->unmount();
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report, offset)) << report;
}

// A card losing power at any write while a file is written again: the file reads back as its
// old content or its new one whole, and what the cut left is only room a reclaim gives back.
TEST_F(FatStore, AWriteCutAnywhereLeavesTheOldFileOrTheNewOneWhole) {
    const Bytes before = Qor_ToolRunner::randomBytes(3000, 1);
    const Bytes after = Qor_ToolRunner::randomBytes(2500, 2);
    bool completed = false;
    bool sawOld = false;
    // Lets one more write through per round, so the cut moves over each step of the rewrite until
    // the call completes. The bound of 400 ends the loop if it never does, and the check after the
    // loop then fails.
    for (int64_t allowed = 0; allowed < 400 && !completed; ++allowed) {
        SCOPED_TRACE(allowed);
        ASSERT_TRUE(store->writeFile("Show1/conf.ini", before))
            << Qor_Object::getLastErrorDescription();
        disk->cutAfter(Qor_FileDisk::Write, allowed);
        completed = store->writeFile("Show1/conf.ini", after);
        // -1 lifts the cut, so that the reading and the next round's preparation work again.
        disk->cutAfter(Qor_FileDisk::Write, -1);
        // Drops what the store holds in memory, as a loss of power would; the read then depends on
        // what reached the card.
        store->forgetVolume();
        Bytes content;
        ASSERT_TRUE(read("Show1/conf.ini", content)) << Qor_Object::getLastErrorDescription();
        if (completed) {
            EXPECT_EQ(content, after);
        } else {
            // Either content is right after a failed call: the cut may fall once the new file is
            // in place but before the call has finished.
            ASSERT_TRUE(content == before || content == after) << content.size() << " bytes";
            sawOld = sawOld || content == before;
        }
    }
    EXPECT_TRUE(completed);
    // Shows that some cuts really came before the change took effect; otherwise the loop would
    // prove little.
    EXPECT_TRUE(sawOld);
    std::vector<std::string> left;
    ASSERT_TRUE(store->ls("Show1", left, false));
    EXPECT_EQ(left, std::vector<std::string>{"Show1/conf.ini"});
    uint64_t lost = 0;
    // The reclaim comes before the image check, which is to find no clusters left without an
    // owner.
    ASSERT_TRUE(store->lostRoom(lost, true));
    const uint64_t offset = store->volume().volumeBase * 512;
    store->unmount();
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report, offset)) << report;
}

// Without room for the new content beside the old, the write is refused and the old file stays.
TEST_F(FatStore, AWriteWithoutRoomBesideTheOldFileKeepsIt) {
    open(1, 512);
    bool counted = false;
    const uint64_t room = store->getFreeBytesCount(&counted);
    ASSERT_TRUE(counted);
    // Two thirds of the room for the old file and as much for the new one make four thirds, so
    // both can never stand side by side.
    const Bytes old(size_t(room * 2 / 3), 7);
    ASSERT_TRUE(store->writeFile("big.bin", old)) << Qor_Object::getLastErrorDescription();
    EXPECT_FALSE(store->writeFile("big.bin", Bytes(old.size(), 8)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_NoSpaceLeftOnDevice);
    Bytes content;
    ASSERT_TRUE(read("big.bin", content));
    EXPECT_EQ(content, old);
    const uint64_t unit = uint64_t(store->volume().sectorsPerCluster) * store->volume().sectorSize;
    // The file takes whole clusters, so its size is rounded up: with a unit of 2048, 5000 bytes
    // take 3 clusters or 6144. The exact match shows that the refused write kept no room.
    EXPECT_EQ(store->getFreeBytesCount(&counted), room - (old.size() + unit - 1) / unit * unit);
    // Ten bytes fit beside the old file, so this replacement goes through.
    ASSERT_TRUE(store->writeFile("big.bin", Bytes(10, 9)));
    ASSERT_TRUE(read("big.bin", content));
    EXPECT_EQ(content, Bytes(10, 9));
}
