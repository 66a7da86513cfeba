// Our format: a partition table sfdisk reads and a volume fsck.fat and mtools accept.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// Formats a blank image through the store and lets sfdisk, fsck.fat and mtools judge the result,
// for the three FAT widths at 512 and 4096 byte sectors. The store formats the card and writes one
// file first. The partition entry is then parsed from sfdisk's dump, and its start gives the byte
// offset at which fsck.fat and mtools find the volume inside the image. Partition table, file
// system and the store's own view of the volume have to agree with each other and with the card's
// size.
struct Card {
    uint32_t mebibytes;
    uint32_t sectorSize;
    int fatBits;
};

class Format : public testing::TestWithParam<Card> {};

TEST_P(Format, TablesAndVolumeAreReadByTheTools) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools, mtools or sfdisk missing";
    const Card card = GetParam();
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    ASSERT_TRUE(Qor_FatImage::blank(image, card.mebibytes));
    Qor_OrbFatFsFileManagerInterface store(nullptr, new Qor_FileDisk(image, card.sectorSize),
                                           Qor_FileManagerInterface::FatFsUsb, false);
    ASSERT_TRUE(store.formatMemory());
    const auto content = Qor_ToolRunner::randomBytes(20000, 7);
    // No folder is made beforehand, so the write has to create Show1 itself. 20000 bytes span
    // several sectors at either sector size.
    ASSERT_TRUE(store.writeFile("Show1/show_map.xml", content));
    EXPECT_EQ(store.volume().fatType, Qor_FatType(card.fatBits == 12   ? Qor_Fat12
                                                  : card.fatBits == 16 ? Qor_Fat16
                                                                       : Qor_Fat32));

    bool ok = false;
    const std::string dump = runTool("sfdisk --dump " + Qor_FatImage::quote(image) + " 2>&1", &ok);
    ASSERT_TRUE(ok) << dump;
    std::smatch m;
    // The blanks after each equals sign are optional in the pattern because sfdisk pads its
    // numbers. The search stops at the first partition entry in the dump.
    ASSERT_TRUE(
        std::regex_search(dump, m, std::regex(R"(start=\s*(\d+), size=\s*(\d+), type=(\w+))")))
        << dump;
    const uint64_t start = std::stoull(m[1]), size = std::stoull(m[2]);
    const std::string type = m[3];
    EXPECT_EQ(start, store.volume().volumeBase);
    // The partition has to run to the card's last sector: 8 MiB at 512 bytes is 16384 sectors, so
    // start and size must add up to 16384.
    EXPECT_EQ(start + size, uint64_t(card.mebibytes) * 1024 * 1024 / card.sectorSize);
    // FAT16 below 65536 sectors is type 4, above it 6.
    const std::string expected = card.fatBits == 32   ? "c"
                                 : card.fatBits == 12 ? "1"
                                 : size < 65536       ? "4"
                                                      : "6";
    // Both FAT16 cards stay below the limit, with 16384 and 5120 sectors in all, so type 4 is
    // expected for each.
    EXPECT_EQ(type, expected) << dump;

    // The table counts in the card's own sectors. A start of 8 would be byte 4096 on a 512-byte
    // card but byte 32768 on a 4096-byte one.
    const uint64_t offset = start * card.sectorSize;
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report, offset)) << report;
    EXPECT_NE(report.find(std::to_string(card.fatBits) + " bit entries"), std::string::npos)
        << report;
    const std::string out = temp.file("out.bin");
    const std::string said = Qor_FatImage::mtools(
        "mcopy", image, "::/Show1/show_map.xml " + Qor_FatImage::quote(out), &ok, offset);
    ASSERT_TRUE(ok) << said;
    EXPECT_EQ(Qor_ToolRunner::readFile(out), content);
}

INSTANTIATE_TEST_SUITE_P(Cards, Format,
                         testing::Values(Card{2, 512, 12}, Card{8, 512, 16}, Card{80, 512, 32},
                                         Card{4, 4096, 12}, Card{20, 4096, 16},
                                         Card{300, 4096, 32}),
                         [](const testing::TestParamInfo<Card>& info) {
                             return std::to_string(info.param.mebibytes) + "MiB_" +
                                    std::to_string(info.param.sectorSize);
                         });

}  // namespace
