/*
 * Pins down the patch address arithmetic on detached fixtures, with no store or screen. Free
 * starts are searched for a whole block of fixtures laid end to end, and the stacking function
 * then places them one at a time, each start being the end of the one before. Addresses run 0-1023
 * over two universes of 512. Placement past universe 1 also depends on two globals, so a sequence
 * of calls has to begin by resetting them.
 */
#include "Patch/PatchAddressing.h"

#include <gtest/gtest.h>

#include "PatchFixtures.h"

using namespace Plendra;

namespace {

// Both ends are included; a range whose end lies before its start is empty.
std::vector<int64_t> range(int64_t from, int64_t to) {
    std::vector<int64_t> r;
    for (int64_t a = from; a <= to; ++a) r.push_back(a);
    return r;
}

std::vector<int64_t> join(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool has(const std::vector<int64_t>& v, int64_t a) {
    return std::find(v.begin(), v.end(), a) != v.end();
}

TEST(PatchAddressing, FreeStartsRespectUniverseEndsAndTheWholeBlock) {
    PatchTest::Fixtures fx;
    auto* three = fx.make(3);
    // Three channels must end inside their universe: 509 + 3 = 512 is the last fit in the first,
    // 1021 + 3 = 1024 in the second.
    EXPECT_EQ(findFreePatchAddressesAmong({three}, 0, false, {}),
              join(range(0, 509), range(512, 1021)));

    auto* one = fx.make(1);
    auto oneFree = findFreePatchAddressesAmong({one}, 0, false, {});
    EXPECT_EQ(oneFree, range(0, 1023));

    auto* four = fx.make(4);
    auto fourFree = findFreePatchAddressesAmong({four}, 0, false, {});
    // Four channels from 509 would reach 512 and so straddle the universes, while 508 ends on 511.
    for (int64_t a : {509, 510, 511, 1021, 1022, 1023}) EXPECT_FALSE(has(fourFree, a)) << a;
    EXPECT_TRUE(has(fourFree, 508));
    EXPECT_TRUE(has(fourFree, 512));

    // Three four-channel fixtures: never above 1012, whichever is indexed.
    std::vector<TessaroFixture*> block{fx.make(4), fx.make(4), fx.make(4)};
    // The block needs 3 x 4 = 12 channels, and 1024 - 12 = 1012. The limit counts the whole block,
    // not just the part from the indexed fixture on.
    for (size_t i = 0; i < block.size(); ++i) {
        auto free = findFreePatchAddressesAmong(block, i, false, {});
        EXPECT_EQ(free.back(), 1012) << i;
    }
}

TEST(PatchAddressing, OthersBlockButTheBlockNeverBlocksItself) {
    PatchTest::Fixtures fx;
    auto* other = fx.make(8, 100);
    auto* unpatched = fx.make(8, 300, false);
    std::vector<TessaroFixture*> block{fx.make(2, 100), fx.make(2, 102)};
    // The block's own fixtures are listed among the others on purpose: the search must skip them,
    // or a block could not be moved by a channel or two.
    auto free =
        findFreePatchAddressesAmong(block, 0, false, {other, unpatched, block[0], block[1]});
    // The other fixture holds 100-107 and the block is 2 + 2 = 4 channels long. A start at 97
    // would reach 100, while 96 ends on 99.
    for (int64_t a = 97; a <= 107; ++a) EXPECT_FALSE(has(free, a)) << a;
    EXPECT_TRUE(has(free, 96));
    EXPECT_TRUE(has(free, 108));
    EXPECT_TRUE(has(free, 300));  // an unpatched fixture occupies nothing

    // Alone, the block may go back over its own old channels.
    auto own = findFreePatchAddressesAmong(block, 0, true, {block[0], block[1]});
    EXPECT_TRUE(has(own, 100));

    // An empty list only removes the channels of the others.
    auto none = findFreePatchAddressesAmong({}, 0, false, {other});
    // With no block there is no length to fit, so starts right up to 99 and 1023 remain.
    EXPECT_EQ(none, join(range(0, 99), range(108, 1023)));
}

TEST(PatchAddressing, ImportedAddressesOutsideTheSpaceStayBounded) {
    PatchTest::Fixtures fx;
    auto* below = fx.make(4, -1);
    auto* above = fx.make(4, 2000);
    auto* huge = fx.make(1, 0, true, 32767, 32767);
    // The fixture at -1 covers -1 to 2, so only 0, 1 and 2 are taken and 3 is the first free
    // start. The one at 2000 takes nothing.
    auto free = findFreePatchAddressesAmong({fx.make(1)}, 0, false, {below, above});
    EXPECT_EQ(free.front(), 3);
    EXPECT_EQ(free.back(), 1023);
    // 32767 x 32767 cells exceed both universes together, so no start can hold them.
    EXPECT_TRUE(findFreePatchAddressesAmong({huge}, 0, false, {}).empty());
    for (int64_t a : occupiedPatchChannels({}, 1, {below, huge})) {
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 1024);
    }
}

// The patch holds the cells the canvas plays: one for a single fixture whatever it stored, at
// least one row and one column of a grid. A grid of no rows holding no channel would let the
// next fixture take its address while the window lights it there.
TEST(PatchAddressing, AFootprintCountsTheCellsTheCanvasPlays) {
    struct Case {
        int16_t shape, rows, columns;
        int64_t footprint;
    };
    // Each row gives shape, rows, columns and the expected count for three channels per cell.
    // Shape 3 with 0 x 2 counts as 1 x 2 cells, giving 6; shape 1 with 2 x 3 stays a single cell,
    // giving 3.
    const Case cases[] = {{3, 0, 2, 6}, {4, 3, 0, 9}, {3, 0, 0, 3}, {1, 2, 3, 3},
                          {2, 3, 1, 3}, {5, 2, 2, 3}, {3, 2, 2, 12}};
    PatchTest::Fixtures fx;
    for (const auto& c : cases) {
        auto* f = fx.make(3, 0, true, c.rows, c.columns);
        f->setShape(c.shape);
        EXPECT_EQ(patchFootprint(*f), c.footprint) << c.shape << " " << c.rows << "x" << c.columns;
    }
}

TEST(PatchAddressing, NextAddressAndUniverse) {
    struct Step {
        int64_t start, count, universe;
        std::vector<int64_t> free;
        std::optional<std::pair<int64_t, int64_t>> expected;
    };
    using P = std::pair<int64_t, int64_t>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the stacking case the first call puts 8 channels at 512-519, and the second, from 516,
    // also runs past 511 and lands on 520 behind them. In the refused case 8 channels are already
    // stacked, and 520 + 600 passes 1024.
    const Case cases[] = {
        {"second universe is taken as given", {{600, 8, 2, {1, 2}, P{600, 2}}}},
        {"a later free start", {{508, 8, 1, {100, 520, 530}, P{520, 2}}}},
        {"stacked from 512 after a tap", {{508, 8, 1, {}, P{512, 2}}, {516, 4, 1, {}, P{520, 2}}}},
        {"fits in universe 1", {{0, 3, 1, {}, P{0, 1}}, {511, 1, 1, {}, P{511, 1}}}},
        {"a stack past 1023 is refused",
         {{1020, 8, 1, {}, P{512, 2}}, {0, 600, 1, {}, std::nullopt}}},
        {"past the end of universe 2",
         {{1020, 8, 2, {}, std::nullopt},
          {-1, 1, 2, {}, std::nullopt},
          {1024, 0, 3, {}, std::nullopt}}},
    };
    for (const auto& c : cases) {
        // These globals remember how much has been stacked in universe 2. They are reset per case
        // and not per step, because later steps rely on what earlier ones stacked.
        firstOverflowPatch = true;
        overflowPatchOffset = 0;
        for (const auto& s : c.steps)
            EXPECT_EQ(nextPatchAddressAndUniverse(s.start, s.count, s.universe, s.free), s.expected)
                << c.name << " at " << s.start;
    }
}

TEST(PatchAddressing, ThreeRgbFixturesFromAFreeStart) {
    PatchTest::Fixtures fx;
    auto* before = fx.make(5, 0);
    std::vector<TessaroFixture*> rgb{fx.make(3), fx.make(3), fx.make(3)};
    auto free = findFreePatchAddressesAmong(rgb, 0, false, {before});
    ASSERT_FALSE(free.empty());
    int64_t a = free.front();
    // The fixture before holds 0-4.
    EXPECT_EQ(a, 5);
    std::vector<int64_t> got;
    for (auto* f : rgb) {
        // The footprint both sizes the placement and moves the next start, so 5 leads to 8 and 11
        // without gaps.
        auto next = nextPatchAddressAndUniverse(a, patchFootprint(*f), 1, free);
        ASSERT_TRUE(next);
        got.push_back(next->first);
        a = next->first + patchFootprint(*f);
    }
    EXPECT_EQ(got, (std::vector<int64_t>{5, 8, 11}));
}

TEST(PatchAddressing, UniverseOfAnAddress) {
    // The result is address / 512 + 1 with no upper limit: 1024, just past the space, gives 3.
    const std::pair<int64_t, int64_t> cases[] = {{0, 1},   {1, 1},    {511, 1},
                                                 {512, 2}, {1023, 2}, {1024, 3}};
    for (auto [address, universe] : cases)
        EXPECT_EQ(universeOfAddress(address), universe) << address;
}

TEST(PatchAddressing, OccupiedChannelsOfOneUniverse) {
    PatchTest::Fixtures fx;
    auto* a = fx.make(2, 510);
    auto* b = fx.make(3, 511);  // overlaps a: each channel once
    auto* c = fx.make(2, 600);
    auto* off = fx.make(2, 10, false);
    // The fixture at 511 belongs to universe 1, so its channels 512 and 513 are listed there too.
    EXPECT_EQ(occupiedPatchChannels({}, 1, {a, b, c, off}),
              (std::vector<int64_t>{510, 511, 512, 513}));
    // A fixture in the first list is left out even when it also appears among the others. Channel
    // 511 stays because the fixture at 510 holds it as well.
    EXPECT_EQ(occupiedPatchChannels({b}, 1, {a, b, c}), (std::vector<int64_t>{510, 511}));
    EXPECT_EQ(occupiedPatchChannels({}, 2, {a, b, c}), (std::vector<int64_t>{600, 601}));
}

}  // namespace
