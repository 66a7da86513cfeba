// Recursive walks over cards whose folder entries lead back up the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

using Qor_ToolRunner::Bytes;

namespace {

// Builds a FAT card with host tools, redirects one folder entry so that it leads back up the tree,
// and checks that recursive listing and recursive removal end with an error instead of going
// round. Each parameter set picks the FAT width, the card size and the target of the loop. The
// fixture fills the image, redirects the entry and only then mounts the store, so the store meets
// the loop as part of the card. The last error is kept outside the store and reached by static
// calls, so the test resets it before each walk it judges.
const Qor_ErrorCode Damaged = Qor_Error_fatFS_InternalError;  // 122 + FR_INT_ERR

struct Loop {
    const char* name;
    int fatBits;
    uint32_t mebibytes;
    bool toRoot;  // else to the folder's parent
};

class DamagedTree : public testing::TestWithParam<Loop> {
protected:
    // Show1 holds conf.ini and sub/a.bin; sub's entry is then pointed back up the tree.
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        const Loop& loop = GetParam();
        image = temp.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, loop.mebibytes, loop.fatBits, 512));
        const std::string local = temp.file("in.bin");
        Qor_ToolRunner::writeFile(local, Bytes(700, 9));
        bool ok = false;
        for (const char* folder : {"::/Show1", "::/Show1/sub"}) {
            Qor_FatImage::mtools("mmd", image, folder, &ok);
            ASSERT_TRUE(ok) << folder;
        }
        for (const char* target : {"::/KEEP.BIN", "::/Show1/sub/A.BIN", "::/Show1/CONF.INI"}) {
            const std::string said = Qor_FatImage::mtools(
                "mcopy", image, Qor_FatImage::quote(local) + " " + target, &ok);
            ASSERT_TRUE(ok) << said;
        }
        // Both names are in the 11-character form of a directory entry, padded with blanks: SUB
        // with eight, SHOW1 with six. An empty target stands for the root.
        ASSERT_TRUE(
            Qor_FatImage::pointFolderAt(image, "SUB        ", loop.toRoot ? "" : "SHOW1      "));
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsUsb, false);
        ASSERT_TRUE(store->mount());
    }

    Qor_ToolRunner::TempDir temp;
    std::string image;
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
};

TEST_P(DamagedTree, RecursiveWalksStopAtTheLoopAndTheRestStaysReadable) {
    for (const char* start : {"Show1", ""}) {
        SCOPED_TRACE(start);
        std::vector<std::string> list;
        // Without this reset the second pass could succeed on the error code left by the first.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(store->ls(start, list, true));
        EXPECT_EQ(Qor_Object::getLastError(), Damaged);
        // The card holds three files and two folders, so 20 leaves room for entries gathered
        // before the loop is noticed, while a walk that kept going round would exceed it.
        EXPECT_LT(list.size(), 20u);
    }
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(store->rmdir("Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Damaged);

    // The looping entry was left alone, so nothing it points at was freed.
    EXPECT_TRUE(store->isDirectory("Show1"));
    EXPECT_TRUE(store->isDirectory("Show1/sub"));
    std::vector<unsigned char> kept;
    // KEEP.BIN lies in the root, outside Show1. In the ToRoot cases a removal that followed the
    // looping entry would reach it, so its 700 bytes must still read back.
    ASSERT_TRUE(store->readFile("keep.bin", kept, false));
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), Bytes(700, 9));
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("", list, false));
    EXPECT_NE(std::find(list.begin(), list.end(), "/KEEP.BIN"), list.end());
}

INSTANTIATE_TEST_SUITE_P(Loops, DamagedTree,
                         testing::Values(Loop{"FAT16_ToParent", 16, 16, false},
                                         Loop{"FAT16_ToRoot", 16, 16, true},
                                         Loop{"FAT32_ToParent", 32, 40, false},
                                         Loop{"FAT32_ToRoot", 32, 40, true}),
                         [](const testing::TestParamInfo<Loop>& info) { return info.param.name; });

}  // namespace
