// Our FAT module against volumes made and checked by dosfstools and mtools.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

using Qor_ToolRunner::Bytes;

namespace {

// Checks the store against volumes formatted by the host tools, for three FAT widths at two sector
// sizes. The fixture makes an image and gives a store a disk on it; the tests then write through
// one side and read through the other, and take consistency and cluster counts from fsck.fat. Most
// of them run the tools on the image while the store still exists, so a change has to be in the
// image file when the store's call returns. Two further tests fill a volume or its fixed root and
// check that a refused write gives its room back.
struct ImageKind {
    int fatBits;
    uint32_t sectorSize;
    uint32_t mebibytes;
    uint32_t sectorsPerCluster;
};

// Gives test names such as FAT16_4096. Card and cluster size are not part of the name, and gtest
// wants names unique within a suite, so two kinds in one list must differ in FAT width or sector
// size.
std::string kindName(const testing::TestParamInfo<ImageKind>& info) {
    return "FAT" + std::to_string(info.param.fatBits) + "_" + std::to_string(info.param.sectorSize);
}

class RealImage : public testing::TestWithParam<ImageKind> {
protected:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools, mtools or sfdisk missing";
        const ImageKind& kind = GetParam();
        image = temp.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, kind.mebibytes, kind.fatBits, kind.sectorSize,
                                       kind.sectorsPerCluster));
        disk = new Qor_FileDisk(image, kind.sectorSize);
        // The fixture does not call mount, so the first file operation of a test has to mount the
        // card. In the mcopy test that happens after the tools have already changed the image.
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsUsb, false);
    }

    void expectClean() {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    }

    // Copies one file from the card to the host with mtools and returns its bytes. The card path
    // is quoted together with its ::/ prefix, so names with blanks arrive as one argument.
    Bytes mcopyOut(const std::string& name) {
        const std::string out = temp.file("out.bin");
        // The same out.bin serves every call. If it stayed, a copy that failed could hand back the
        // bytes of the file before it.
        runTool("rm -f " + Qor_FatImage::quote(out));
        bool ok = false;
        const std::string said = Qor_FatImage::mtools(
            "mcopy -n", image, Qor_FatImage::quote("::/" + name) + " " + Qor_FatImage::quote(out),
            &ok);
        EXPECT_TRUE(ok) << said;
        return Qor_ToolRunner::readFile(out);
    }

    Qor_ToolRunner::TempDir temp;
    std::string image;
    Qor_FileDisk* disk = nullptr;  // owned by the store
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
};

TEST_P(RealImage, FilesWeWriteAreCleanAndReadByMtools) {
    const Bytes small = Qor_ToolRunner::randomBytes(1300, 1);
    // 153617 bytes is no multiple of a sector or cluster, so the last cluster is only partly used
    // and the exact length has to come from the directory entry.
    const Bytes large = Qor_ToolRunner::randomBytes(150 * 1024 + 17, 2);
    const Bytes empty;
    // The backslash must act as a folder separator here: mtools is later asked for the same file
    // as Show1/conf.ini.
    ASSERT_TRUE(store->writeFile("Show1\\conf.ini", small));
    ASSERT_TRUE(store->writeFile("Show1/A long scene name.bin", large));
    ASSERT_TRUE(store->writeFile("Show1/sub/deep/empty.txt", empty));
    ASSERT_TRUE(store->writeFile("README.TXT", small));
    expectClean();

    EXPECT_EQ(mcopyOut("Show1/conf.ini"), small);
    EXPECT_EQ(mcopyOut("Show1/A long scene name.bin"), large);
    EXPECT_EQ(mcopyOut("README.TXT"), small);
    bool typed = false;
    const std::string shown = Qor_FatImage::mtools("mtype", image, "::/Show1/conf.ini", &typed);
    EXPECT_TRUE(typed);
    EXPECT_EQ(Bytes(shown.begin(), shown.end()), small);
    bool ok = false;
    // An empty file has no bytes to compare, so its name in the folder listing shows that it was
    // created, along with the two folders above it.
    const std::string listing = Qor_FatImage::mtools("mdir -a", image, "::/Show1/sub/deep", &ok);
    EXPECT_TRUE(ok) << listing;
    EXPECT_NE(listing.find("empty.txt"), std::string::npos) << listing;

    // A rewrite replaces the content and frees the old clusters.
    ASSERT_TRUE(store->writeFile("Show1/A long scene name.bin", small));
    expectClean();
    EXPECT_EQ(mcopyOut("Show1/A long scene name.bin"), small);
}

TEST_P(RealImage, FilesPutByMcopyAreReadByteIdentical) {
    const Bytes content = Qor_ToolRunner::randomBytes(70 * 1024 + 3, 3);
    const std::string host = temp.file("in.bin");
    Qor_ToolRunner::writeFile(host, content);
    bool ok = false;
    Qor_FatImage::mtools("mmd", image, "::/Show1", &ok);
    ASSERT_TRUE(ok);
    const std::string said = Qor_FatImage::mtools(
        "mcopy", image, Qor_FatImage::quote(host) + " ::/Show1/show_map.xml", &ok);
    ASSERT_TRUE(ok) << said;
    Qor_FatImage::mtools("mcopy", image, Qor_FatImage::quote(host) + " ::/CONF.INI", &ok);
    ASSERT_TRUE(ok);

    std::vector<unsigned char> read;
    ASSERT_TRUE(store->readFile("Show1/show_map.xml", read, false));
    EXPECT_EQ(Bytes(read.begin(), read.end()), content);
    ASSERT_TRUE(store->readFile("conf.ini", read, false));  // names match without case
    EXPECT_EQ(Bytes(read.begin(), read.end()), content);

    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("Show1", list, false));
    // Entries come back with the folder in front, in a form that readFile takes as it is.
    EXPECT_EQ(list, std::vector<std::string>{"Show1/show_map.xml"});
}

TEST_P(RealImage, SizeAndFreeSpaceAgreeWithFsck) {
    ASSERT_TRUE(store->writeFile("Show1/one.bin", Qor_ToolRunner::randomBytes(40000, 4)));
    std::string report;
    ASSERT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"((\d+) bytes per cluster)")));
    const uint64_t clusterBytes = std::stoull(m[1]);
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"((\d+)/(\d+) clusters)")));
    // The report line reads used/total clusters. The same match object is filled by each search,
    // so the cluster size had to be taken out before this one.
    const uint64_t used = std::stoull(m[1]), total = std::stoull(m[2]);
    bool ok = false;
    EXPECT_EQ(store->getFreeBytesCount(&ok), (total - used) * clusterBytes);
    EXPECT_TRUE(ok);
    // The data area counted in half clusters of kibibytes, rounded down.
    const uint64_t sectorsPerCluster = clusterBytes / GetParam().sectorSize;
    EXPECT_EQ(store->getMemorySize(),
              total * sectorsPerCluster / 2 * 1024 * (GetParam().sectorSize / 512));
    // Halving can lose one sector. With one 4096-byte sector per cluster, 5001 clusters give 5001
    // / 2 = 2500, times 8192 is 20480000, which is 4096 below the true 20484096.
    EXPECT_LE(store->getMemorySize(), total * clusterBytes);

    const std::string info = Qor_FatImage::mtools("mdir", image, "::/", &ok);
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(([\d ]+) bytes free)"))) << info;
    std::string digits = m[1];
    // mdir groups the digits with blanks, as in 1 234 567, and stoull would stop after the 1.
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    EXPECT_EQ(std::stoull(digits), (total - used) * clusterBytes);
}

TEST_P(RealImage, RecursiveRemoveLeavesACleanVolume) {
    const Bytes content = Qor_ToolRunner::randomBytes(9000, 5);
    for (const char* name : {"Show1/a.bin", "Show1/Long name scene 2.bin", "Show1/sub/c.bin",
                             "Show1/sub/d.bin", "keep.bin"})
        ASSERT_TRUE(store->writeFile(name, content));
    bool ok = false;
    // Measured after all five writes, so any rise found later comes from the removal.
    const uint64_t before = store->getFreeBytesCount(&ok);
    ASSERT_TRUE(store->rmdir("Show1", true));
    EXPECT_FALSE(store->exists("Show1"));
    EXPECT_TRUE(store->isFile("keep.bin"));
    // Only a rise is asked for, because the exact amount depends on the cluster size and includes
    // the clusters of the folders themselves. Clusters left without an entry are for fsck to find.
    EXPECT_GT(store->getFreeBytesCount(&ok), before);
    expectClean();
    const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/", &ok);
    EXPECT_EQ(listing.find("Show1"), std::string::npos) << listing;
    EXPECT_NE(listing.find("keep.bin"), std::string::npos) << listing;
}

// Small volumes, so that filling one is quick; mtools reads FAT32 only from 65525
// clusters on, so the small FAT32 ones are checked by fsck alone.
class FullImage : public RealImage {};

TEST_P(FullImage, AFullVolumeStopsWithNoSpaceAndStaysClean) {
    bool ok = false;
    const uint64_t space = store->getFreeBytesCount(&ok);
    ASSERT_TRUE(ok);
    // A third of the space plus 4096 bytes lets two files fit but not a third. With 3000000 bytes
    // free a chunk is 1004096, and two of them leave 991808.
    const Bytes chunk = Qor_ToolRunner::randomBytes(size_t(space / 3 + 4096), 6);
    int written = 0;
    bool result = true;
    // The limit of 5 ends the loop even if the store never reports a full volume.
    while (result && written < 5) {
        result = store->writeFile(std::string("f").append(std::to_string(written)) + ".bin", chunk);
        if (result) ++written;
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_NoSpaceLeftOnDevice);
    EXPECT_EQ(written, 2);
    // The file that did not fit is not left half-written: its room is free again.
    EXPECT_FALSE(store->exists("f2.bin"));
    const uint64_t unit = uint64_t(store->volume().sectorsPerCluster) * store->volume().sectorSize;
    // Files take whole clusters, so the chunk is rounded up: 1004096 bytes at 2048 per cluster
    // become 491 clusters, or 1005568 bytes. The files lie in the root, so no folder cluster is
    // added to the sum.
    EXPECT_EQ(store->getFreeBytesCount(&ok), space - 2 * ((chunk.size() + unit - 1) / unit * unit));
    expectClean();
}

// A FAT12 or FAT16 root holds a fixed number of entries. Once the staged bytes are written, a
// long name that no longer fits there refuses the write: the staged content goes with it, and
// its room comes back instead of being left to no entry.
TEST(FullRoot, AWriteWhoseNameNoLongerFitsGivesItsRoomBack) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools, mtools or sfdisk missing";
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512, 0));
    auto store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
        nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsUsb, false);
    const Bytes content = Qor_ToolRunner::randomBytes(3000, 7);
    bool ok = false;
    uint64_t before = 0;
    int written = 0;
    // Names of 16 to 18 characters need two long-name entries of 13 characters each plus the short
    // entry, so each file takes three places in the root. Even 600 files hold only 1.8 MB on a 16
    // MiB card, so the root runs out before the space does.
    for (; written < 600; ++written) {
        // Taken anew before each attempt, so after the break it holds the free space just before
        // the refused write. The break also skips the increment, which leaves written as the
        // number of the refused file.
        before = store->getFreeBytesCount(&ok);
        if (!store->writeFile("Scene file " + std::to_string(written) + ".bin", content)) break;
    }
    ASSERT_LT(written, 600) << "the root never filled";
    // A full root is told apart from a full volume, which reports no space left on the device.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_AccessDenied);
    EXPECT_FALSE(store->exists("Scene file " + std::to_string(written) + ".bin"));
    EXPECT_EQ(store->getFreeBytesCount(&ok), before);
    std::vector<unsigned char> read;
    EXPECT_TRUE(store->readFile("Scene file 0.bin", read, false));
    EXPECT_EQ(Bytes(read.begin(), read.end()), content);
    // The store is destroyed first, so fsck sees the image as it stays behind.
    store.reset();
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
}

// The largest kind has 272 MiB in 4096-byte clusters, which is 69632 before the file system's own
// areas are taken off, so it stays above the limit mtools sets for FAT32.
INSTANTIATE_TEST_SUITE_P(Kinds, RealImage,
                         testing::Values(ImageKind{12, 512, 4, 0}, ImageKind{12, 4096, 4, 0},
                                         ImageKind{16, 512, 16, 0}, ImageKind{16, 4096, 20, 1},
                                         ImageKind{32, 512, 40, 0}, ImageKind{32, 4096, 272, 1}),
                         kindName);
// gtest instantiates each suite separately, so sharing the RealImage fixture does not bring its
// kinds along. The FAT12 and FAT16 kinds are the same in both lists; the FAT32 ones shrink from 40
// and 272 MiB to 8.
INSTANTIATE_TEST_SUITE_P(Kinds, FullImage,
                         testing::Values(ImageKind{12, 512, 4, 0}, ImageKind{12, 4096, 4, 0},
                                         ImageKind{16, 512, 16, 0}, ImageKind{16, 4096, 20, 1},
                                         ImageKind{32, 512, 8, 0}, ImageKind{32, 4096, 8, 0}),
                         kindName);

}  // namespace
