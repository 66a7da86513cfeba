// Long names, short-name tails, drive prefixes and directory growth in the FAT module.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "FatFs/Qor_FatFs.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

using Bytes = std::vector<unsigned char>;

namespace {

class FatNames : public testing::Test {
protected:
    void SetUp() override {
        image = temp.file("card.img");
        ASSERT_TRUE(Qor_FatImage::blank(image, 4));
        disk = new Qor_FileDisk(image, 512);
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        ASSERT_TRUE(store->formatMemory());
        ASSERT_TRUE(store->mount());
        drive = std::to_string(disk->interfaceId()) + ":";
    }

    Qor_ToolRunner::TempDir temp;
    std::string image, drive;
    Qor_FileDisk* disk = nullptr;
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> store;
};

TEST_F(FatNames, ManySimilarLongNamesStayDistinct) {
    // More than fit one cluster of the directory, all with the same short-name stem.
    std::set<std::string> written;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Show1/scene_" + std::to_string(i) + ".dat";
        ASSERT_TRUE(store->writeFile(name, Bytes(1, uint8_t(i)))) << name;
        written.insert(name);
    }
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("Show1", list, false));
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()), written);
    for (int i : {0, 5, 299}) {
        Bytes content;
        ASSERT_TRUE(store->readFile("Show1/SCENE_" + std::to_string(i) + ".DAT", content, false));
        EXPECT_EQ(content, Bytes(1, uint8_t(i)));
    }
    // Freed slots are used again.
    for (int i = 0; i < 300; i += 2)
        ASSERT_TRUE(store->eraseFile("Show1/scene_" + std::to_string(i) + ".dat"));
    ASSERT_TRUE(store->writeFile("Show1/a longer name again.dat", Bytes{1}));
    if (Qor_FatImage::toolsPresent()) {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(image, &report, store->volume().volumeBase * 512))
            << report;
    }
}

TEST_F(FatNames, NameLimitsAndUnicode) {
    const std::string longest(255, 'n');
    Qor_FatFile file;
    ASSERT_EQ(f_open(&file, (drive + "/" + longest).c_str(), FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_close(&file), FR_OK);
    EXPECT_EQ(f_open(&file, (drive + "/" + longest + "n").c_str(), FA_WRITE | FA_CREATE_ALWAYS),
              FR_INVALID_NAME);
    Qor_FatFileInfo info;
    EXPECT_EQ(f_stat((drive + "/" + longest).c_str(), &info), FR_OK);

    const std::string unicode = "Szene \xC3\x9C\x62\x65rgang \xE2\x98\x80.bin";  // Ü and a sun
    ASSERT_TRUE(store->writeFile(unicode, Bytes{7}));
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("", list, false));
    EXPECT_NE(std::find(list.begin(), list.end(), "/" + unicode), list.end());
    // Trailing dots and blanks are not part of a name; "." and ".." are no file names.
    EXPECT_TRUE(store->isFile("Szene \xC3\x9C\x62\x65rgang \xE2\x98\x80.bin. "));
    EXPECT_EQ(f_open(&file, (drive + "/.").c_str(), FA_READ), FR_INVALID_NAME);
    EXPECT_EQ(f_mkdir((drive + "/").c_str()), FR_INVALID_NAME);
}

TEST_F(FatNames, DrivePrefixes) {
    Qor_FatFileInfo info;
    const std::pair<const char*, Qor_FatResult> cases[] = {
        {"255:/a", FR_INVALID_DRIVE}, {"1234:/a", FR_INVALID_DRIVE}, {"x:/a", FR_INVALID_DRIVE},
        {":/a", FR_INVALID_DRIVE},    {"254:/a", FR_NOT_ENABLED},    {"/a:b", FR_INVALID_NAME}};
    for (const auto& [path, result] : cases) EXPECT_EQ(f_stat(path, &info), result) << path;
    Qor_FatFile file;
    ASSERT_EQ(f_open(&file, (drive + "x.bin").c_str(), FA_WRITE | FA_CREATE_NEW), FR_OK);
    ASSERT_EQ(f_close(&file), FR_OK);
    EXPECT_EQ(f_open(&file, (drive + "x.bin").c_str(), FA_WRITE | FA_CREATE_NEW), FR_EXIST);
}

TEST_F(FatNames, AppendSeekAndReadBack) {
    Qor_FatFile file;
    const std::string path = drive + "/log.txt";
    const auto first = Qor_ToolRunner::randomBytes(3000, 1);
    const auto second = Qor_ToolRunner::randomBytes(700, 2);
    uint32_t count = 0;
    ASSERT_EQ(f_open(&file, path.c_str(), FA_WRITE | FA_CREATE_ALWAYS), FR_OK);
    ASSERT_EQ(f_write(&file, first.data(), uint32_t(first.size()), &count), FR_OK);
    ASSERT_EQ(f_close(&file), FR_OK);
    ASSERT_EQ(f_open(&file, path.c_str(), FA_WRITE | FA_OPEN_APPEND), FR_OK);
    EXPECT_EQ(f_tell(&file), first.size());
    ASSERT_EQ(f_write(&file, second.data(), uint32_t(second.size()), &count), FR_OK);
    ASSERT_EQ(f_close(&file), FR_OK);

    ASSERT_EQ(f_open(&file, path.c_str(), FA_READ), FR_OK);
    EXPECT_EQ(f_size(&file), 3700u);
    ASSERT_EQ(f_lseek(&file, 2990), FR_OK);
    Bytes middle(20);
    ASSERT_EQ(f_read(&file, middle.data(), 20, &count), FR_OK);
    EXPECT_EQ(count, 20u);
    EXPECT_TRUE(std::equal(middle.begin(), middle.begin() + 10, first.begin() + 2990));
    EXPECT_TRUE(std::equal(middle.begin() + 10, middle.end(), second.begin()));
    EXPECT_EQ(f_write(&file, middle.data(), 1, &count), FR_DENIED);
    ASSERT_EQ(f_close(&file), FR_OK);
    EXPECT_EQ(f_close(&file), FR_INVALID_OBJECT);
}

}  // namespace
