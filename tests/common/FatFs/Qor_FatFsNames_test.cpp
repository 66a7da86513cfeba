// Long names, short-name tails, drive prefixes and directory growth in the FAT module.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// What mtools (the folding of a UTF-8 locale) lists in a folder, one name a line.
std::vector<std::string> mtoolsNames(const std::string& image, const std::string& folder,
                                     uint64_t offset) {
    bool ok = false;
    const std::string listing =
        Qor_FatImage::mtools("LC_ALL=C.UTF-8 mdir -b", image, "::/" + folder, &ok, offset);
    EXPECT_TRUE(ok) << listing;
    std::vector<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// A character beyond 16 bits is a pair of UTF-16 units on the card: it reads back whole and
// takes two of the 255 units of a long name.
TEST_F(FatNames, CharactersBeyondSixteenBitsAreTwoUnits) {
    const std::string party = "\xF0\x9F\x8E\x89";
    ASSERT_TRUE(store->writeFile("Fest " + party + ".bin", Bytes{8}));
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("", list, false));
    EXPECT_NE(std::find(list.begin(), list.end(), "/Fest " + party + ".bin"), list.end());
    Qor_FatFile file;
    ASSERT_EQ(f_open(&file, (drive + "/" + std::string(253, 'n') + party).c_str(),
                     FA_WRITE | FA_CREATE_ALWAYS),
              FR_OK);
    ASSERT_EQ(f_close(&file), FR_OK);
    EXPECT_EQ(f_open(&file, (drive + "/" + std::string(254, 'n') + party).c_str(),
                     FA_WRITE | FA_CREATE_ALWAYS),
              FR_INVALID_NAME);
}

TEST_F(FatNames, NamesThatFoldToOneAreOneFile) {
    // FAT names compare without case, accented and other letters too: a second name that
    // folds to a stored one writes that file instead of a second entry of the same name.
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"Logo.png", "LOGO.PNG", true},
        {"caf\xC3\xA9.png", "CAF\xC3\x89.PNG", true},            // é, É
        {"\xC3\xA0 la une.txt", "\xC3\x80 LA UNE.TXT", true},    // à, À
        {"\xCF\x89mega.bin", "\xCE\xA9MEGA.bin", true},          // ω, Ω
        {"\xD0\xB4\xD0\xB0.txt", "\xD0\x94\xD0\x90.txt", true},  // да, ДА
        {"cafe.png", "caf\xC3\xA9.png", false},                  // e, é
        {"stra\xC3\x9F.txt", "STRASS.TXT", false},               // ß has no one-letter capital
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string folder = std::string("d").append(std::to_string(i));
        ASSERT_TRUE(store->writeFile(folder + "/" + c.first, Bytes{1})) << c.first;
        ASSERT_TRUE(store->writeFile(folder + "/" + c.second, Bytes{2})) << c.second;
        std::vector<std::string> list;
        ASSERT_TRUE(store->ls(folder, list, false));
        EXPECT_EQ(list.size(), c.same ? 1u : 2u) << c.first;
        Bytes content;
        ASSERT_TRUE(store->readFile(folder + "/" + c.first, content, false));
        EXPECT_EQ(content, Bytes{uint8_t(c.same ? 2 : 1)}) << c.first;
        if (Qor_FatImage::toolsPresent()) {
            const uint64_t offset = store->volume().volumeBase * 512;
            EXPECT_EQ(mtoolsNames(image, folder, offset).size(), c.same ? 1u : 2u) << c.first;
        }
    }
    if (Qor_FatImage::toolsPresent()) {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(image, &report, store->volume().volumeBase * 512))
            << report;
    }
}

TEST_F(FatNames, TwoNamesThatFoldToOneOnAnOlderCardStayReadable) {
    // An older writer folded ASCII letters only and left such pairs: each keeps its file
    // under its exact name.
    const std::string lower = "caf\xC3\xA9.png", upper = "CAF\xC3\x89.PNG";
    ASSERT_TRUE(store->writeFile(lower, Bytes{1}));
    ASSERT_TRUE(store->writeFile("CAFx.PNG", Bytes{2}));
    store.reset();
    Bytes card = Qor_ToolRunner::readFile(image);
    const Bytes stem{'C', 0, 'A', 0, 'F', 0, 'x', 0};
    const auto at = std::search(card.begin(), card.end(), stem.begin(), stem.end());
    ASSERT_NE(at, card.end());
    at[6] = 0xC9;  // the long name becomes CAFÉ.PNG
    Qor_ToolRunner::writeFile(image, card);
    store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
        nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
    ASSERT_TRUE(store->mount());

    const std::pair<std::string, Bytes> reads[] = {
        {lower, Bytes{1}}, {upper, Bytes{2}}, {"Caf\xC3\xA9.png", Bytes{1}}};
    for (const auto& [name, expected] : reads) {
        Bytes content;
        ASSERT_TRUE(store->readFile(name, content, false)) << name;
        EXPECT_EQ(content, expected) << name;
    }
}

// Cards with one entry's bytes changed as a damaged or crafted card may hold them.
class FatCraftedNames : public FatNames {
protected:
    // A blank card with the files written, its first `from` bytes then put `to`, mounted again.
    void craft(const std::vector<std::pair<std::string, Bytes>>& files, const Bytes& from,
               const Bytes& to) {
        store.reset();
        ASSERT_TRUE(Qor_FatImage::blank(image, 4));
        mountImage();
        ASSERT_TRUE(store->formatMemory());
        ASSERT_TRUE(store->mount());
        for (const auto& [name, bytes] : files) ASSERT_TRUE(store->writeFile(name, bytes)) << name;
        store.reset();
        Bytes card = Qor_ToolRunner::readFile(image);
        const auto at = std::search(card.begin(), card.end(), from.begin(), from.end());
        ASSERT_NE(at, card.end());
        std::copy(to.begin(), to.end(), at);
        Qor_ToolRunner::writeFile(image, card);
        mountImage();
        ASSERT_TRUE(store->mount());
    }
    void mountImage() {
        store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
    }
};

// A card's long name is the card's text: one that reads "..", "." or holds a separator would
// name another entry in every path built from a listing, so a recursive erase of a show
// would go up into its parent. Such a name is read as its short name.
TEST_F(FatCraftedNames, ALongNameThatIsNoPlainNameReadsAsItsShortName) {
    const struct {
        Bytes units;  // what "a+" becomes on the card
        const char* shown;
    } cases[] = {{{'.', 0, '.', 0}, ".."},
                 {{'.', 0, 0, 0}, "."},
                 {{'a', 0, '/', 0}, "a/"},
                 {{'a', 0, '\\', 0}, "a\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        craft({{"keep.bin", Bytes{1}}, {"Show/a+", Bytes{2}}}, {'a', 0, '+', 0, 0, 0}, c.units);
        std::vector<std::string> list;
        ASSERT_TRUE(store->ls("Show", list, false));
        ASSERT_EQ(list.size(), 1u);
        const std::string name = list[0].substr(5);
        EXPECT_TRUE(name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos)
            << list[0];
        Bytes content;
        EXPECT_TRUE(store->readFile(list[0], content, false));
        EXPECT_EQ(content, Bytes{2});
        ASSERT_TRUE(store->rmdir("Show", true));
        EXPECT_TRUE(store->readFile("keep.bin", content, false));
        EXPECT_EQ(content, Bytes{1});
    }
}

// A short name with a slash and no long name: nothing names it, so it is not listed, and its
// folder is not empty (erasing it would lose the file's clusters).
TEST_F(FatCraftedNames, AnEntryNoPathNamesIsNotListedAndKeepsItsFolder) {
    craft({{"Show/AB.BIN", Bytes{3}}}, {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', 'B', 'I', 'N'},
          {'A', '/'});
    std::vector<std::string> list;
    ASSERT_TRUE(store->ls("Show", list, false));
    EXPECT_TRUE(list.empty()) << list[0];
    EXPECT_FALSE(store->rmdir("Show", false));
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
