/*
 * Checks that deleting, removing, re-adding or moving whole matrices costs a bounded number of
 * passes and still leaves the effect, the fixture links and the area lists correct. The fixture
 * builds the layer and takes hold of its effect and views; each test then reads a growing counter,
 * makes one bulk edit and compares the difference with a small bound. After that it checks the
 * contents, since a low count alone would also pass for an edit that did nothing. Edits run inside
 * main->sync, which returns only once they are done, so the checks that follow see their result.
 */
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Effects/MatrixEffect.h"
#include "Plendra/Shell/PlayedShow.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// Three matrices of 6 x 5 cells under a playing sweep layer, opened for editing as the layer
// list opens it: edits of whole matrices lay the layer's views out once, not once a cell.
class MatrixBulkEdits : public PlayedShow {
protected:
    void SetUp() override {
        PlayedShow::SetUp();
        for (int k = 0; k < 3; ++k)
            for (auto* f :
                 addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 6, 5))
                matrices.push_back(f);
        // One matrix per call is expected, and the cell counts below rest on it: 3 x 6 x 5 = 90.
        ASSERT_EQ(matrices.size(), 3u);
        addScene(0, "Sweep", EffectType::SWEEP_MATRIX, matrices);
        main->sync([&] {
            pm.loadLayerEffect(*pm.currentLayers.front());
            effect = std::dynamic_pointer_cast<MatrixEffect>(engine.manager().currentEffect);
            for (const auto& e : engine.fixtureModel.fixturesDictionary) views.push_back(e.view);
        });
        // Asserted outside the lambda, where a failed ASSERT would leave only the lambda. The cast
        // gives null for any other kind of effect, and the lines below dereference it.
        ASSERT_TRUE(effect);
        ASSERT_EQ(views.size(), 3u);
        ASSERT_EQ(effect->tessaroFixtureViews.size(), 90u);
        ASSERT_EQ(effect->mFixtures.size(), 90u);
        runFrames(2);
    }

    // The effect holds exactly the kept matrix's cells, each with its library fixture.
    void expectOnlyCellsOf(const TessaroTouchMoveView::Ref& kept) {
        const auto cells = kept->effectViews();
        EXPECT_EQ(std::set<TessaroTouchMoveView::Ref>(effect->tessaroFixtureViews.begin(),
                                                      effect->tessaroFixtureViews.end()),
                  std::set<TessaroTouchMoveView::Ref>(cells.begin(), cells.end()));
        std::set<Tarnwick::Fixture::Ref> fixtures;
        for (const auto& cell : cells)
            fixtures.insert(engine.manager().sdkFixtureOfView(cell.get()));
        EXPECT_EQ(
            std::set<Tarnwick::Fixture::Ref>(effect->mFixtures.begin(), effect->mFixtures.end()),
            fixtures);
        // The sets above ignore order and hide repeats; the size shows a fixture listed twice.
        EXPECT_EQ(effect->mFixtures.size(), cells.size());
    }

    // The play/write list of the area at `index`, absent when it lists nothing.
    std::optional<std::vector<Tarnwick::Fixture::Ref>> listOfArea(size_t index) {
        std::optional<std::vector<Tarnwick::Fixture::Ref>> out;
        main->sync([&] {
            // The lists are keyed by area, so a key is built from the stored area's pointer.
            // Looking it up with find adds no entry, which keeps an absent list distinct from an
            // empty one.
            const EffectArea area(EffectArea(), static_cast<const void*>(pm.currentAreas[index]));
            const auto& lists = engine.manager().areaPlayWriteFixtures;
            if (auto it = lists.find(area); it != lists.end()) out = it->second;
        });
        return out;
    }

    std::vector<TessaroFixture*> matrices;
    // In the dictionary's order; the removal test relies on views[1] belonging to matrices[1].
    std::vector<TessaroTouchMoveView::Ref> views;
    std::shared_ptr<MatrixEffect> effect;
};

TEST_F(MatrixBulkEdits, DeletingMatricesLaysTheLayerOutOnce) {
    const uint64_t before = effect->infosBuilt();
    main->sync([&] { engine.fixtureViewModel.deleteFixtureViews({views[0], views[2]}); });
    EXPECT_LE(effect->infosBuilt() - before, 1u) << "laid out again for each of 60 cells";
    expectOnlyCellsOf(views[1]);
    // The links from cell to library fixture must go too, not just the effect's entries.
    for (size_t i : {size_t(0), size_t(2)})
        for (const auto& cell : views[i]->effectViews())
            EXPECT_FALSE(engine.manager().sdkFixtureOfView(cell.get()));
    runFrames(2);
}

TEST_F(MatrixBulkEdits, AMatrixTakenOffTheLayerLeavesItAtOnceWithItsPositions) {
    size_t positions = 0;
    uint64_t before = 0;
    main->sync([&] {
        positions = pm.currentFixturePositions.size();
        engine.fixtureViewModel.editMode = true;
        before = effect->infosBuilt();
        engine.manager().removeFixtureFromCurrentLayer(*views[0]);
        engine.manager().removeFixtureFromCurrentLayer(*views[2]);
        engine.fixtureViewModel.editMode = false;
    });
    // One layout for each of the two calls is allowed, against 60 for the cells.
    EXPECT_LE(effect->infosBuilt() - before, 2u) << "laid out again for each cell";
    expectOnlyCellsOf(views[1]);
    main->sync([&] {
        // Two matrices of 30 cells take 60 positions with them.
        EXPECT_EQ(pm.currentFixturePositions.size(), positions - 60);
        // The positions left are the kept matrix's.
        for (const auto* p : pm.currentFixturePositions) EXPECT_EQ(p->fixture(), matrices[1]);
    });
    runFrames(2);
}

TEST_F(MatrixBulkEdits, AMatrixPutOnTheLayerJoinsItAtOnceEachCellWithItsFixture) {
    uint64_t before = 0;
    main->sync([&] {
        engine.fixtureViewModel.editMode = true;
        engine.manager().removeFixtureFromCurrentLayer(*views[0]);
        engine.manager().removeFixtureFromCurrentLayer(*views[2]);
        // Read after the removals, so that only the two additions count.
        before = effect->infosBuilt();
        engine.manager().addFixtureToCurrentLayer(*views[2]);
        // A matrix the layer holds already adds nothing.
        engine.manager().addFixtureToCurrentLayer(*views[1]);
        engine.fixtureViewModel.editMode = false;
    });
    EXPECT_LE(effect->infosBuilt() - before, 2u) << "laid out again for each cell";
    ASSERT_EQ(effect->tessaroFixtureViews.size(), 60u);
    ASSERT_EQ(effect->mFixtures.size(), 60u);
    // The two lists run in parallel: the same index must give a cell and its own fixture.
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(effect->mFixtures[i],
                  engine.manager().sdkFixtureOfView(effect->tessaroFixtureViews[i].get()))
            << i;
    const auto added = views[2]->effectViews();
    // The kept matrix holds 0 to 29, so the one put back is appended at 30 to 59, in its own cell
    // order.
    EXPECT_TRUE(std::equal(added.begin(), added.end(), effect->tessaroFixtureViews.begin() + 30));
    runFrames(2);
}

// Matrices moved between areas leave each area's list in one pass, not one a cell: their cells
// are listed in the new area in the order they were moved, and no longer in the one they left.
TEST_F(MatrixBulkEdits, MatricesMovedBetweenAreasLeaveEachListInOnePass) {
    main->sync([&] {
        pm.addArea("Zone 1", 0);
        pm.addArea("Zone 2", 0);
    });
    std::vector<Tarnwick::Fixture::Ref> cells;
    main->sync([&] {
        // Gathered in the order of `matrices`, as the move is given them, because the lists are
        // compared element by element.
        for (auto* f : matrices)
            for (const auto& e : engine.fixtureModel.fixturesDictionary)
                if (FixtureViewModel::storedFixtureOf(e.storedFixture) == f)
                    for (const auto& cell : e.view->effectViews())
                        cells.push_back(engine.manager().sdkFixtureOfView(cell.get()));
    });
    ASSERT_EQ(cells.size(), 90u);
    moveToArea(matrices, 1);
    EXPECT_EQ(listOfArea(1), cells);
    // Read after the first move, so only the cells' leaving of Zone 1 is measured.
    const uint64_t before = engine.manager().areaListPasses();
    moveToArea(matrices, 2);
    EXPECT_LE(engine.manager().areaListPasses() - before, 1u) << "a pass over Zone 1 a cell";
    // The emptied area must lose its entry altogether; an empty list left behind would fail here.
    EXPECT_EQ(listOfArea(1), std::nullopt);
    EXPECT_EQ(listOfArea(2), cells);
    runFrames(2);
}

}  // namespace
