// The damaged-card fuzz entry over generated damage, a bounded number of rounds: bytes of
// the tables, the root and the first clusters set at random, a few to many at a time.
// Passing means every walk ended with no crash, no overread (ASan) and no endless loop.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/FatFs/FatTreeFuzzOne.h"

TEST(FatTreeFuzz, AFolderReplaceOverDamagedCardsEnds) {
    std::mt19937 random(5207);
    FatTreeFuzz::fuzzOne(nullptr, 0);  // the sound card
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> input(3 * (1 + random() % 40));
        for (auto& byte : input) byte = uint8_t(random());
        FatTreeFuzz::fuzzOne(input.data(), input.size());
    }
}

// The sound card itself: the new show takes the old one's place.
TEST(FatTreeFuzz, TheSoundCardIsReplacedWhole) {
    auto store = FatTreeFuzz::storeOver(FatTreeFuzz::card());
    ASSERT_TRUE(store->replaceFolder("Show1", "SHOW1NEW")) << Qor_Object::getLastErrorDescription();
    std::vector<unsigned char> content;
    ASSERT_TRUE(store->readFile("Show1/deep/new.bin", content, false));
    EXPECT_EQ(content, std::vector<unsigned char>(1200, 4));
    EXPECT_FALSE(store->exists("Show1/conf.ini"));
    EXPECT_FALSE(store->exists("SHOW1NEW"));
}

// The damage reaches the partition table and, past its sector, the volume's boot sector on.
TEST(FatTreeFuzz, DamageReachesThePartitionTableAndTheBootSector) {
    const std::vector<uint8_t>& card = FatTreeFuzz::card();
    EXPECT_EQ(FatTreeFuzz::damagedByte(0x1C6), 0x1C6u);
    const size_t boot = FatTreeFuzz::damagedByte(FatTreeFuzz::SectorSize);
    ASSERT_GE(boot, FatTreeFuzz::SectorSize);
    EXPECT_EQ(card[boot + 510], 0x55);
    EXPECT_EQ(card[boot + 511], 0xAA);
    EXPECT_EQ(FatTreeFuzz::damagedByte(FatTreeFuzz::SectorSize + 3), boot + 3);
}
