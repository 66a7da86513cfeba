// Layer editing against a real store and the speed and time page: the layer's
// positions load its views, tapped fixtures get positions after the last, and
// unsaved edits are dropped when a layer is loaded.
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "../Effects/EffectTestSupport.h"
#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
#include "Effects/MatrixEffect.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace PlendraTest {
namespace {

class LayerEditingStore : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        area = pm.context().insert<TessaroArea>();
        pm.currentAreas = {area};
        storedLayer = pm.context().insert<TessaroLayer>();
        storedLayer->setEndTime(6150);
        pm.setCurrentLayer(storedLayer);
        speedTime = std::make_unique<EffectSpeedTimeViewModel>(*engine, pm);
        page = std::make_unique<Page>(*speedTime);
    }
    void TearDown() override {
        page.reset();
        speedTime.reset();  // before the engine it is attached to
        EffectTest::TearDown();
    }

    // A stored fixture of rows × columns cells, each cell a patched library
    // fixture; one canvas view (with its cells for a matrix), tapped as the canvas does.
    TessaroTouchMoveView::Ref storedFixture(int16_t rows, int16_t columns) {
        auto* stored = pm.context().insert<TessaroFixture>();
        stored->setRows(rows);
        stored->setColumns(columns);
        area->addFixturesObject(stored);
        const bool matrix = rows * columns > 1;
        auto view = TessaroTouchMoveView::make(matrix ? TessaroTouchMoveShape::Matrix
                                                      : TessaroTouchMoveShape::Circle);
        std::vector<TessaroTouchMoveView::Ref> cells;
        for (int c = 0; c < rows * columns; ++c) {
            auto cell =
                matrix ? TessaroTouchMoveView::make(TessaroTouchMoveShape::MatrixSub) : view;
            manager().setSdkFixture(cell, make("RGB", rgbLibrary(), 0, nextAddress));
            nextAddress += 3;
            cells.push_back(cell);
        }
        if (matrix) view->setCells(cells);
        // The store owns the fixture; the canvas's handle only points at it.
        engine->fixtureModel.fixturesDictionary.push_back(
            {view, std::shared_ptr<void>(std::shared_ptr<void>(), stored)});
        view->updateEffectFixtureSelection = [this](TessaroTouchMoveView& v) {
            if (v.tessaroSelectedMode == TessaroSelectedMode::Unselected)
                manager().removeFixtureFromCurrentLayer(v);
            else
                manager().addFixtureToCurrentLayer(v);
        };
        storedOf[view.get()] = stored;
        return view;
    }
    void load(int type) {
        auto values = layer(type, 3, {rgb(10, 20, 30)});
        engine->currentLayer = values;
        manager().editLayerEffect(type, 3);
    }
    std::vector<int> positionNumbers() const {
        std::vector<int> numbers;
        for (const auto* p : pm.currentFixturePositions) numbers.push_back(p->fixturePosition());
        return numbers;
    }
    // The stored layer's links, which the store keeps in no order.
    std::set<TessaroFixture*> linkedFixtures() const {
        const auto linked = storedLayer->fixture();
        return {linked.begin(), linked.end()};
    }
    std::vector<TessaroFixture*> positionFixtures() const {
        std::vector<TessaroFixture*> out;
        for (const auto* p : pm.currentFixturePositions) out.push_back(p->fixture());
        return out;
    }

    std::unique_ptr<EffectSpeedTimeViewModel> speedTime;
    TessaroArea* area = nullptr;
    TessaroLayer* storedLayer = nullptr;
    std::map<const TessaroTouchMoveView*, TessaroFixture*> storedOf;
    int64_t nextAddress = 0;
    // The page the model tells of its rows.
    struct Page : EffectSpeedTimeViewModel::Listener {
        explicit Page(EffectSpeedTimeViewModel& model) : link(model.attach(*this)) {}
        void showSlider() override {}
        void updateContainerView() override { ++containerUpdates; }
        void reloadCollectionView() override { ++reloads; }
        int reloads = 0, containerUpdates = 0;
        ListenerSlot<EffectSpeedTimeViewModel::Listener>::Registration link;
    };
    std::unique_ptr<Page> page;
};

TEST_F(LayerEditingStore, LoadingFollowsThePositionsFillsTheSpeedPageAndDropsUnsavedEdits) {
    auto a = storedFixture(1, 1), b = storedFixture(1, 1), c = storedFixture(1, 1);
    auto* withoutView = pm.context().insert<TessaroFixture>();
    withoutView->setRows(1);
    withoutView->setColumns(1);
    area->addFixturesObject(withoutView);
    pm.addFixturePositions(1, *storedOf[b.get()], false);
    pm.addFixturePositions(2, *withoutView, false);
    pm.addFixturePositions(3, *storedOf[a.get()], false);
    ASSERT_TRUE(pm.saveContext());
    storedLayer->setEndTime(99);  // an edit nobody saved

    load(1);
    auto effect = manager().currentEffect;
    EXPECT_EQ(effect->tessaroFixtureViews, (std::vector<TessaroTouchMoveView::Ref>{b, a}))
        << "position order; a fixture without a view is skipped";
    EXPECT_EQ(effect->mFixtures.size(), 2u);
    EXPECT_EQ(c->tessaroSelectedMode, TessaroSelectedMode::Unselected);
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(storedLayer->endTime(), 6150);
    EXPECT_EQ(positionNumbers(), (std::vector<int>{1, 2, 3}));
    // "Time" and "Speed", each showing the layer's 61.5 s.
    EXPECT_EQ(
        speedTime->currentProperties,
        (std::vector<EffectParameterName>{EffectParameterName::Time, EffectParameterName::Speed}));
    EXPECT_EQ(speedTime->timePropertyValues,
              (std::vector<TimeFields>{{0, 1, 1, 50}, {0, 1, 1, 50}}));
    EXPECT_EQ(page->reloads, 3);
    EXPECT_EQ(page->containerUpdates, 1);

    load(0);
    EXPECT_EQ(speedTime->currentProperties,
              std::vector<EffectParameterName>{EffectParameterName::Time});

    // Generation loads layers of its own and leaves the store's edits alone.
    storedLayer->setEndTime(77);
    engine->showData.generatingNSAData = true;
    load(1);
    EXPECT_EQ(storedLayer->endTime(), 77);
    engine->showData.generatingNSAData = false;
}

TEST_F(LayerEditingStore, TappingAMatrixAddsItsCellsAndPositionsAfterTheLastThenRemovesThem) {
    auto lone = storedFixture(1, 1);
    auto matrix = storedFixture(2, 3);
    auto outside = storedFixture(1, 1);
    ASSERT_TRUE(pm.saveContext());
    load(2);
    engine->fixtureViewModel.editMode = true;

    // The first fixture of a layer without positions starts at 1.
    manager().addFixtureToCurrentLayer(*lone);
    EXPECT_EQ(positionNumbers(), std::vector<int>{1});
    manager().addFixtureToCurrentLayer(*matrix);
    auto effect = manager().currentEffect;
    EXPECT_EQ(effect->mFixtures.size(), 7u);
    EXPECT_EQ(effect->tessaroFixtureViews.size(), 7u);
    EXPECT_EQ(positionNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const auto held = positionFixtures();
    EXPECT_EQ(std::count(held.begin() + 1, held.end(), storedOf[matrix.get()]), 6);
    manager().addFixtureToCurrentLayer(*matrix);
    EXPECT_EQ(storedLayer->fixture(),
              (std::vector<TessaroFixture*>{storedOf[lone.get()], storedOf[matrix.get()]}))
        << "the matrix joins the layer once";
    EXPECT_EQ(positionNumbers().size(), 7u) << "a fixture with positions gets no more";
    EXPECT_EQ(effect->mFixtures.size(), 7u) << "one fixture entry per held view";
    EXPECT_TRUE(pm.context().hasChanges()) << "nothing is saved while tapping";

    // A view the effect does not hold takes no position with it.
    manager().removeFixtureFromCurrentLayer(*outside);
    EXPECT_EQ(positionNumbers().size(), 7u);
    manager().removeFixtureFromCurrentLayer(*matrix);
    EXPECT_EQ(effect->tessaroFixtureViews, std::vector<TessaroTouchMoveView::Ref>{lone});
    EXPECT_EQ(positionFixtures(), std::vector<TessaroFixture*>{storedOf[lone.get()]});
    EXPECT_EQ(storedLayer->fixture(), std::vector<TessaroFixture*>{storedOf[lone.get()]});

    // Outside edit mode a tap changes neither the layer nor the effect.
    engine->fixtureViewModel.editMode = false;
    manager().addFixtureToCurrentLayer(*matrix);
    EXPECT_EQ(positionFixtures().size(), 1u);
    EXPECT_EQ(effect->mFixtures.size(), 1u);
}

// A layer over many fixtures opens with each list it looks up gone over once for all its views,
// not once a view (the canvas's, the effect's, the layer's and the store's), and a matrix layer
// lays its views out once for the whole selection.
TEST_F(LayerEditingStore, ALargeLayerOpensWithOnePassOverEachList) {
    constexpr size_t kFixtures = 1200;
    for (size_t i = 0; i < kFixtures; ++i) {
        auto* stored = storedOf[storedFixture(1, 1).get()];
        storedLayer->addFixtureObject(stored);
        pm.addFixturePositions(int16_t(i + 1), *stored, false);
    }
    ASSERT_TRUE(pm.saveContext());
    const uint64_t passes = manager().layerListPasses();
    load(5);
    auto matrix = std::dynamic_pointer_cast<MatrixEffect>(manager().currentEffect);
    ASSERT_TRUE(matrix);
    EXPECT_LE(manager().layerListPasses() - passes, 8u) << "a pass over a list for each view";
    EXPECT_LE(matrix->infosBuilt(), 4u) << "laid out again for each view";
    EXPECT_EQ(matrix->tessaroFixtureViews.size(), kFixtures);
    EXPECT_EQ(matrix->mFixtures.size(), kFixtures);
}

// A large layer whose positions name its fixtures out of the canvas's order, matrices among
// them, some fixtures twice, some without a view and some not linked to the layer, opens on its
// views in position order, each cell once and paired with its fixture; the views off the layer
// are unselected, and the store is left as it was.
TEST_F(LayerEditingStore, ALargeLayerOutOfOrderOpensInPositionOrderAndLeavesTheStore) {
    std::vector<TessaroTouchMoveView::Ref> shown;
    for (int i = 0; i < 700; ++i)
        shown.push_back(i % 50 == 7 ? storedFixture(2, 2) : storedFixture(1, 1));
    std::vector<size_t> order(shown.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    order.resize(500);  // the rest are off the layer
    std::vector<TessaroTouchMoveView::Ref> expectedViews;
    std::vector<Tarnwick::Fixture::Ref> expectedFixtures;
    std::vector<const void*> expectedHandles;
    int16_t next = 1;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto& view = shown[order[k]];
        auto* stored = storedOf[view.get()];
        expectedHandles.push_back(stored);
        if (k % 11 != 3) storedLayer->addFixtureObject(stored);
        pm.addFixturePositions(next, *stored, false);
        next = int16_t(next + stored->rows() * stored->columns());
        if (k % 37 == 5) {  // a fixture no canvas view shows
            auto* hidden = pm.context().insert<TessaroFixture>();
            hidden->setRows(1);
            hidden->setColumns(1);
            area->addFixturesObject(hidden);
            pm.addFixturePositions(next++, *hidden, false);
        }
        for (const auto& cell : view->effectViews()) {
            expectedViews.push_back(cell);
            expectedFixtures.push_back(manager().sdkFixtureOfView(cell.get()));
        }
    }
    // Positions naming fixtures already listed add nothing.
    for (size_t k : {size_t(4), size_t(40), size_t(400)}) {
        auto* p = pm.context().insert<TessaroFixturePosition>();
        p->setFixturePosition(next++);
        storedOf[shown[order[k]].get()]->addFixturePositionObject(p);
        storedLayer->addFixturePositionsObject(p);
    }
    ASSERT_TRUE(pm.saveContext());
    pm.reloadCurrentFixturePositions();
    const auto positions = positionFixtures();
    const auto links = linkedFixtures();
    for (const auto& view : shown) view->tessaroSelectedMode = TessaroSelectedMode::Selected;

    load(1);
    auto effect = manager().currentEffect;
    EXPECT_EQ(effect->tessaroFixtureViews, expectedViews);
    EXPECT_EQ(effect->mFixtures, expectedFixtures);
    std::vector<const void*> handles;
    for (const auto& fixture : engine->currentLayer->fixtures) handles.push_back(fixture.get());
    EXPECT_EQ(handles, expectedHandles);
    std::vector<bool> onLayer(shown.size(), false);
    for (size_t k : order) onLayer[k] = true;
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->tessaroSelectedMode,
                  onLayer[i] ? TessaroSelectedMode::Selected : TessaroSelectedMode::Unselected)
            << i;
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(positionFixtures(), positions);
    EXPECT_EQ(linkedFixtures(), links);
}

// Everything a selection leaves behind, to hold one made in one call against one view by one.
struct LayerSelectionResult {
    std::vector<TessaroTouchMoveView::Ref> effectViews;
    std::vector<Tarnwick::Fixture::Ref> effectFixtures;
    std::vector<const void*> layerList;
    std::vector<TessaroFixture*> positions;
    std::vector<int> positionNumbers;
    std::set<TessaroFixture*> links;
    // The stored layer's positions in the store's order, and each fixture's own.
    std::vector<std::pair<TessaroFixture*, int>> storedPositions;
    std::map<TessaroFixture*, std::vector<int>> fixturePositions;
    std::vector<TessaroSelectedMode> modes;
    bool operator==(const LayerSelectionResult&) const = default;
};

class LayerSelection : public LayerEditingStore {
protected:
    // 600 views, matrices among them, the layer on 400 of them out of the canvas's order.
    void build() {
        for (int i = 0; i < 600; ++i)
            shown.push_back(i % 40 == 9 ? storedFixture(2, 2) : storedFixture(1, 1));
        std::vector<size_t> order(shown.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
        int16_t next = 1;
        for (size_t k = 0; k < 400; ++k) {
            auto* stored = storedOf[shown[order[k]].get()];
            storedLayer->addFixtureObject(stored);
            pm.addFixturePositions(next, *stored, false);
            next = int16_t(next + stored->rows() * stored->columns());
        }
        ASSERT_TRUE(pm.saveContext());
        pm.reloadCurrentFixturePositions();
    }
    LayerSelectionResult result() {
        LayerSelectionResult r;
        r.effectViews = manager().currentEffect->tessaroFixtureViews;
        r.effectFixtures = manager().currentEffect->mFixtures;
        for (const auto& fixture : engine->currentLayer->fixtures)
            r.layerList.push_back(fixture.get());
        r.positions = positionFixtures();
        r.positionNumbers = positionNumbers();
        r.links = linkedFixtures();
        for (const auto* p : storedLayer->fixturePositions())
            r.storedPositions.emplace_back(p->fixture(), p->fixturePosition());
        for (const auto& [view, stored] : storedOf)
            for (const auto* p : stored->fixturePosition())
                r.fixturePositions[stored].push_back(p->fixturePosition());
        for (const auto& view : shown) r.modes.push_back(view->tessaroSelectedMode);
        return r;
    }
    // Views in and out in a shuffled order, some twice, some out and in again.
    void changes() {
        std::mt19937 random(5);
        for (int round = 0; round < 3; ++round) {
            std::vector<size_t> order(shown.size());
            std::iota(order.begin(), order.end(), size_t(0));
            std::shuffle(order.begin(), order.end(), random);
            for (size_t k = 0; k < order.size(); k += 1 + round)
                shown[order[k]]->setTessaroSelectedMode(random() % 3 == 0
                                                            ? TessaroSelectedMode::Selected
                                                            : TessaroSelectedMode::Unselected);
        }
    }
    std::vector<TessaroTouchMoveView::Ref> shown;
};

// Many views in and out of a layer in edit mode in one selection (select all, a box) leave the
// effect, the layer's list, the store's positions and links and the views as the same changes
// one at a time do, with each list gone over a few times, not once a view.
TEST_F(LayerSelection, ChangesInOneCallLeaveWhatOneAtATimeLeaves) {
    build();
    load(1);
    engine->fixtureViewModel.editMode = true;
    changes();
    const auto alone = result();
    ASSERT_GT(alone.effectViews.size(), 100u);

    // The layer opens on the store's positions as they are: the edits go first.
    pm.context().rollback();
    pm.reloadCurrentFixturePositions();
    load(1);
    EXPECT_NE(result(), alone);
    engine->fixtureViewModel.editMode = true;
    const uint64_t passes = manager().layerListPasses();
    const uint64_t searches = pm.positionSearches();
    manager().inOneLayerSelection([&] { changes(); });
    EXPECT_LE(manager().layerListPasses() - passes, 12u) << "a pass over a list for each view";
    EXPECT_EQ(pm.positionSearches() - searches, 0u) << "the store's positions searched a view";
    const auto together = result();
    EXPECT_EQ(together.effectViews, alone.effectViews);
    EXPECT_EQ(together.effectFixtures, alone.effectFixtures);
    EXPECT_EQ(together.layerList, alone.layerList);
    EXPECT_EQ(together.positions, alone.positions);
    EXPECT_EQ(together.positionNumbers, alone.positionNumbers);
    EXPECT_EQ(together.links, alone.links);
    EXPECT_EQ(together.storedPositions, alone.storedPositions);
    EXPECT_EQ(together.fixturePositions, alone.fixturePositions);
    EXPECT_EQ(together.modes, alone.modes);
}

// Closing the editor of a large layer in edit mode takes every view out of it in one selection:
// the lists are gone over a few times, the effect lays its views out once, and the layer ends
// as every view taken out one at a time leaves it.
TEST_F(LayerSelection, ClosingTheEditorTakesTheViewsOutTogether) {
    build();
    pm.currentArea = area;
    FakePlayedScenes playWrite;
    EffectColorViewModel colors(&pm, engine.get());
    EffectParameterEditorViewModel parameters(*engine, &pm);
    EffectEditorViewModel editor(*engine, pm, colors, parameters, playWrite);
    auto open = [&] {
        load(5);
        engine->fixtureViewModel.editMode = true;
        for (const auto& view : shown) view->editMode = true;
    };
    open();
    for (const auto& view : shown) view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    pm.context().rollback();  // as the editor does, its edits not saved
    const auto alone = result();
    EXPECT_TRUE(alone.effectViews.empty());

    open();
    auto matrix = std::dynamic_pointer_cast<MatrixEffect>(manager().currentEffect);
    ASSERT_TRUE(matrix);
    ASSERT_GT(matrix->tessaroFixtureViews.size(), 400u);
    const uint64_t passes = manager().layerListPasses();
    const auto built = matrix->infosBuilt();
    editor.closeEffectEditor();
    EXPECT_LE(manager().layerListPasses() - passes, 12u) << "a pass over a list for each view";
    EXPECT_LE(matrix->infosBuilt() - built, 2u) << "laid out again for each view";
    EXPECT_EQ(result(), alone);
}

}  // namespace
}  // namespace PlendraTest
