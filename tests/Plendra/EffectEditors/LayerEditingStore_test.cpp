// Layer editing against a real store and the speed and time page: the layer's
// positions load its views, tapped fixtures get positions after the last, and
// unsaved edits are dropped when a layer is loaded.
#include <algorithm>
#include <map>

#include "../Effects/EffectTestSupport.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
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

}  // namespace
}  // namespace PlendraTest
