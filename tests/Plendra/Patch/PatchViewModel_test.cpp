#include "Patch/PatchViewModel.h"

#include <gtest/gtest.h>

#include <map>

#include "Patch/PatchType.h"
#include "PatchScreenFixture.h"

using namespace Plendra;
using State = PatchViewModel::CellState;

namespace {

using PatchViewModelTest = PatchTest::PatchViewController;

TEST(PatchTypeTest, OnlyTheExactTexts) {
    EXPECT_EQ(patchTypeFromText("Patch to DMX512"), PatchType::DMX512);
    EXPECT_EQ(patchTypeFromText("Don't Patch"), PatchType::DONT_PATCH);
    EXPECT_EQ(patchTypeFromText("don't patch"), std::nullopt);
    EXPECT_EQ(patchTypeFromText("Patch to dmx512"), std::nullopt);
    EXPECT_EQ(patchTypeFromText(""), std::nullopt);
}

TEST_F(PatchViewModelTest, CellStatesAndTexts) {
    add(4, 100);    // someone else's, rows 100..103
    select(3, 10);  // ours, rows 10..12
    add(2, 600);    // another universe
    model.load();
    EXPECT_EQ(model.cellState(10), State::Selected);
    EXPECT_EQ(model.cellState(12), State::Selected);
    EXPECT_EQ(model.cellState(100), State::HeldByOthers);
    EXPECT_EQ(model.cellState(103), State::HeldByOthers);
    EXPECT_EQ(model.cellState(0), State::Free);
    // A block of 3 cannot start 1 or 2 channels before another fixture.
    EXPECT_EQ(model.cellState(98), State::Default);
    EXPECT_EQ(model.cellState(97), State::Free);
    EXPECT_EQ(model.cellState(510), State::Default);
    EXPECT_EQ(PatchViewModel::cellText(0), "001");
    EXPECT_EQ(PatchViewModel::cellText(41), "042");
    EXPECT_EQ(PatchViewModel::cellText(511), "512");
    EXPECT_EQ(model.universeTitle(), "Universe 1");
    EXPECT_EQ(model.patchTypeTitle(), "Patch to DMX512");
}

TEST_F(PatchViewModelTest, TapPatchesInAddressOrderAndStoresModulo512) {
    auto* late = select(3, 20);
    auto* early = select(3, 10);
    model.load();
    clearButtonShown.clear();
    EXPECT_TRUE(model.tapRow(0));
    EXPECT_EQ(clearButtonShown, std::vector<bool>{true});
    EXPECT_EQ(early->address(), 0);
    EXPECT_EQ(late->address(), 3);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(model.cellState(r), State::Selected) << r;
    EXPECT_NE(model.cellState(6), State::Selected);
    // Unsaved until stored.
    EXPECT_EQ(sql("SELECT address FROM TessaroFixture ORDER BY address"), "10\n20\n");

    model.universeSelected(2);
    EXPECT_TRUE(model.tapRow(0));
    EXPECT_EQ(early->address(), 512);
    EXPECT_EQ(early->universe(), 2);
    EXPECT_EQ(late->address(), 515);
    model.storeNewAddresses();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(sql("SELECT address, universe, patching FROM TessaroFixture ORDER BY address"),
              "512|2|1\n515|2|1\n");
    // The library counts from 0: address within the universe and universe index.
    auto sdk = [&](TessaroFixture* f) {
        for (auto& s : selection)
            if (s.fixture == f) return s.sdkFixture;
        return Tarnwick::Fixture::Ref{};
    };
    EXPECT_EQ(sdk(early)->getAddress(), 0);
    EXPECT_EQ(sdk(early)->getUniverse(), 1);
    EXPECT_EQ(sdk(late)->getAddress(), 3);
    EXPECT_TRUE(sdk(late)->getPatched());
}

TEST_F(PatchViewModelTest, EveryCellOfAPatchedMatrixFollowsItsBlock) {
    auto* matrix = add(3, 40);
    matrix->setRows(2), matrix->setColumns(2);
    auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Matrix);
    std::vector<TessaroTouchMoveView::Ref> cells;
    for (int k = 0; k < 4; ++k) {
        cells.push_back(TessaroTouchMoveView::make(TessaroTouchMoveShape::Square));
        library[cells.back().get()] = Tarnwick::Fixture::createFixture(nullptr);
    }
    view->setCells(cells);
    selection.push_back({view, matrix, nullptr});  // the matrix itself has no library fixture
    model.load();
    model.universeSelected(2);
    ASSERT_TRUE(model.tapRow(500));  // universe 2's last 12 channels
    model.storeNewAddresses();
    EXPECT_EQ(matrix->address(), 1012);
    for (int k = 0; k < 4; ++k) {
        const auto& f = library[view->effectViews()[size_t(k)].get()];
        EXPECT_EQ(f->getUniverse(), 1) << k;
        EXPECT_EQ(f->getAddress(), 500 + 3 * k) << k;
        EXPECT_TRUE(f->getPatched());
    }
}

// A fixture a project addressed within universe 2 plays there (address 10 is slot 11 of
// universe 2): the grid shows its channels held there, not in universe 1, and its library
// fixture stays there when the patch is stored.
TEST_F(PatchViewModelTest, AFixtureAddressedWithinItsUniverseHoldsItsChannelsThere) {
    auto* other = add(3, 10);
    other->setUniverse(2);
    auto* ours = select(2, 20);
    ours->setUniverse(2);
    model.load();
    model.universeSelected(2);
    for (int r : {10, 11, 12}) EXPECT_EQ(model.cellState(r), State::HeldByOthers) << r;
    EXPECT_EQ(model.cellState(9), State::Default);  // a block of 2 would reach it
    EXPECT_EQ(model.cellState(8), State::Free);
    EXPECT_EQ(model.cellState(20), State::Selected);
    EXPECT_FALSE(model.tapRow(11));
    model.universeSelected(1);
    for (int r : {10, 11, 12, 20}) EXPECT_EQ(model.cellState(r), State::Free) << r;
    model.universeSelected(2);
    model.storeNewAddresses();
    EXPECT_EQ(selection.back().sdkFixture->getUniverse(), 1);
    EXPECT_EQ(selection.back().sdkFixture->getAddress(), 20);
}

TEST_F(PatchViewModelTest, TapOnBlockedChannelDoesNothing) {
    add(4, 100);
    auto* f = select(3, 10);
    model.load();
    reloads = 0;
    for (int row : {100, 99, 511, -1, 512}) EXPECT_FALSE(model.tapRow(row)) << row;
    EXPECT_EQ(f->address(), 10);
    EXPECT_EQ(reloads, 0);
}

TEST_F(PatchViewModelTest, BlockRunningPastUniverseOneGoesOn) {
    auto* first = select(4, 0, false);
    auto* second = select(4, 0, false);
    model.load();
    EXPECT_EQ(model.cellState(507), State::Free);
    EXPECT_EQ(model.cellState(508), State::Free);
    for (int r : {509, 510, 511}) EXPECT_EQ(model.cellState(r), State::Default) << r;
    EXPECT_TRUE(model.tapRow(507));
    EXPECT_EQ(first->address(), 507);
    EXPECT_EQ(first->universe(), 1);
    EXPECT_EQ(second->address(), 512);
    EXPECT_EQ(second->universe(), 2);
}

// As many one-channel fixtures as both universes hold, added unpatched and patched at once
// from the first channel: each takes the next channel in selection order, across the end of
// universe 1, and every channel is the selection's.
TEST_F(PatchViewModelTest, AllChannelsOfBothUniversesPatchedAtOnce) {
    std::vector<TessaroFixture*> all;
    for (int k = 0; k < int(kPatchAddressCount); ++k) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setPatching(false);
        f->setRows(1), f->setColumns(1);
        f->addChannelObject(pm.context().insert<Channel>());
        pm.currentAreas.at(0)->addFixturesObject(f);
        selection.push_back({nullptr, f, nullptr});
        all.push_back(f);
    }
    ASSERT_TRUE(pm.saveContext());
    model.load();
    ASSERT_TRUE(model.tapRow(0));
    for (int k = 0; k < int(all.size()); ++k) {
        ASSERT_EQ(all[size_t(k)]->address(), k) << k;
        ASSERT_EQ(all[size_t(k)]->universe(), k / 512 + 1) << k;
    }
    for (int64_t universe : {1, 2}) {
        model.universeSelected(universe);
        for (int r = 0; r < 512; ++r) ASSERT_EQ(model.cellState(r), State::Selected) << r;
    }
    model.storeNewAddresses();
    EXPECT_EQ(sql("SELECT count(DISTINCT address), min(address), max(address), sum(patching) "
                  "FROM TessaroFixture"),
              "1024|0|1023|1024\n");
}

// Fixtures of 100, 400 and 200 channels tapped at channel 301: the first stays in universe
// 1, the second is stacked at the start of universe 2 and the third finds no room before
// channel 1024. The third is left unpatched at its old address (which the second now holds)
// and the screen says so; a tap that places them all takes the warning away.
TEST_F(PatchViewModelTest, AFixtureLeftWithoutRoomIsUnpatchedAndTold) {
    auto* first = select(100, 0);
    auto* second = select(400, 100);
    auto* third = select(200, 600);
    model.load();
    ASSERT_TRUE(model.tapRow(300));
    EXPECT_EQ(first->address(), 300);
    EXPECT_EQ(second->address(), 512);
    EXPECT_TRUE(first->patching());
    EXPECT_TRUE(second->patching());
    EXPECT_FALSE(third->patching());
    EXPECT_EQ(third->address(), 600);
    EXPECT_EQ(model.warning, "Insufficient continous space for fixtures");
    EXPECT_EQ(warnings, std::vector<std::string>{model.warning});
    model.storeNewAddresses();
    EXPECT_EQ(sql("SELECT address, patching FROM TessaroFixture ORDER BY address"),
              "300|1\n512|1\n600|0\n");

    ASSERT_TRUE(model.tapRow(0));
    EXPECT_EQ(second->address(), 100);
    EXPECT_EQ(third->address(), 512);
    EXPECT_TRUE(third->patching());
    EXPECT_EQ(warnings.back(), "");
    EXPECT_TRUE(model.warning.empty());
}

// Universe 2 holds only 8 free channels before another fixture: the second of two fixtures
// (4 and 10 channels) tapped at channel 507 runs past universe 1 and finds no free start
// after it. Stacked at the start of universe 2 it would share two channels of the fixture
// there, so it is left unpatched and the screen says so.
TEST_F(PatchViewModelTest, NoFixtureIsStackedOverAnother) {
    add(504, 520);
    auto* first = select(4, 0, false);
    auto* second = select(10, 0, false);
    model.load();
    ASSERT_TRUE(model.tapRow(506));
    EXPECT_EQ(first->address(), 506);
    EXPECT_TRUE(first->patching());
    EXPECT_FALSE(second->patching());
    EXPECT_EQ(model.warning, "Insufficient continous space for fixtures");
    model.universeSelected(2);
    for (int r : {8, 9}) EXPECT_EQ(model.cellState(r), State::HeldByOthers) << r;
}

TEST_F(PatchViewModelTest, DontPatchThenUniverseDrawsNothingBlack) {
    select(3, 10);
    add(2, 200);
    model.load();
    model.patchTypeSelected(PatchType::DONT_PATCH);
    EXPECT_EQ(model.patchTypeTitle(), "Don't Patch");
    EXPECT_TRUE(model.unselectedFixtureChannels.empty());
    model.universeSelected(1);
    for (int r = 0; r < PatchViewModel::kRows; ++r)
        ASSERT_NE(model.cellState(r), State::Selected) << r;
}

TEST_F(PatchViewModelTest, ClearThenDiscardLeavesTheSavedStore) {
    auto* f = select(3, 10);
    model.load();
    model.clearPatch();
    EXPECT_FALSE(f->patching());
    EXPECT_EQ(f->address(), 10);  // address and universe stay
    EXPECT_EQ(model.cellState(10), State::Free);
    EXPECT_TRUE(model.tapRow(40));
    model.discardChanges();
    EXPECT_TRUE(f->patching());
    EXPECT_EQ(f->address(), 10);
    EXPECT_EQ(sql("SELECT address, patching FROM TessaroFixture"), "10|1\n");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
}

TEST_F(PatchViewModelTest, ImportedValuesOutsideTheGridStayBounded) {
    auto* f = select(3, 30000);
    f->setRows(32767), f->setColumns(32767);  // a footprint far past 16 bits
    select(2, -5);
    model.load();
    EXPECT_LE(model.selectedChannelsInAllUniverses.size(), size_t(kPatchAddressCount));
    for (int64_t c : model.selectedChannelsInAllUniverses) {
        EXPECT_GE(c, 0);
        EXPECT_LT(c, kPatchAddressCount);
    }
}

TEST_F(PatchViewModelTest, NoSelectionOnlyShowsTheClearButton) {
    add(3, 10);
    model.load();
    clearButtonShown.clear();
    EXPECT_TRUE(model.tapRow(0));
    EXPECT_EQ(clearButtonShown, std::vector<bool>{true});
    EXPECT_EQ(sql("SELECT address FROM TessaroFixture"), "10\n");
}

}  // namespace
