/*
 * Follows an effect from being picked to being edited, whether it starts from an effect type or
 * from a stored favourite. Choosing a type makes a layer on the selected fixtures, gives its
 * effect the starting parameters, saves it and shows the editor; applying a favourite builds the
 * layer from a stored one and also numbers the fixtures and blacks out idle ones. The selection
 * model works across the engine, the project manager and the layer selector, so the tests check
 * all three along with the store file. Favourites are addressed by their index in the list, which
 * has to match the order in the store.
 */
#include "EffectEditors/EffectSelectionViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "EffectEditorsTestSupport.h"
#include "Effects/BasicEffect.h"
#include "Plendra/Stage/CanvasStandIn.h"

namespace PlendraTest {
namespace {

using N = EffectParameterName;

class EffectSelection : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        layers = LayerSelectorViewModel::make(pm, *engine, playWrite);
        canvas.emplace(engine->fixtureViewModel);
        // Comes after the layer selector, which it is given by reference.
        selection = std::make_unique<EffectSelectionViewModel>(*engine, pm, *layers);
    }
    void TearDown() override {
        // Let go before the base teardown, as it listens to the engine's fixture view model.
        canvas.reset();
        EditorTest::TearDown();
    }

    TessaroLayer* favourite(const char* name, std::vector<double> positions) {
        // The favourites record is made on first use, so a test that has not called this helper
        // yet sees a store without one.
        if (!pm.tessaroFavoriteLayers)
            pm.tessaroFavoriteLayers = pm.context().insert<TessaroFavoriteLayers>();
        auto* layer = pm.context().insert<TessaroLayer>();
        // A null name leaves the layer's name unset, which is not the same as storing an empty
        // one.
        if (name) layer->setName(std::string(name));
        layer->setType(11);
        for (double p : positions) {
            // Red is derived from the position, 200 for position 2, so a colour found in a record
            // tells which position it came from.
            auto* mix = pm.makeColorMix(ColorMix::rgb(p * 100, 0, 0));
            mix->setPosition(p);
            layer->addColorMixesObject(mix);
        }
        pm.tessaroFavoriteLayers->addLayersObject(layer);
        pm.saveContext();
        return layer;
    }

    std::shared_ptr<LayerSelectorViewModel> layers;
    // Built from the selector above and declared after it, so it is destroyed first.
    std::unique_ptr<EffectSelectionViewModel> selection;
    // Hears the effect editor's views shown and hidden.
    std::optional<CanvasStandIn> canvas;
};

TEST_F(EffectSelection, StartingParametersInTheirOrder) {
    // The pairs are compared as a sequence: the right values in another order fail as well.
    struct Case {
        EffectType type;
        std::vector<std::pair<N, int>> calls;
    };
    for (const Case& c : {
             Case{EffectType::BASIC, {{N::Pattern, 1}, {N::Fade, 1}}},
             Case{EffectType::GRAPH_MATRIX,
                  {{N::Phasing, 25},
                   {N::Width, 10},
                   {N::Height, 50},
                   {N::Pitch, 10},
                   {N::Amplitude, 50},
                   {N::Offset, 50}}},
             Case{EffectType::FIRE_MATRIX, {{N::Flames, 50}, {N::Width, 70}, {N::StartUp, 0}}},
             Case{EffectType::SWEEP_MATRIX, {}},
             Case{EffectType::MATRIX, {}},
         }) {
        // A new recorder for each case starts with no calls, so nothing carries over. It must be
        // the current effect before the defaults are applied, since that is the effect they go to.
        auto spy = std::make_shared<RecordingEffect>(*engine);
        manager().currentEffect = spy;
        selection->applyDefaultParameters(c.type);
        EXPECT_EQ(spy->calls, c.calls) << EffectTypes::name(c.type);
    }
}

TEST_F(EffectSelection, ChoosingMakesASavedLayerOnTheSelectionAndShowsTheEditor) {
    auto a = storedFixture(area, "A");
    // The new layer takes its fixtures from the selected views, so the selection has to be made
    // before the effect is chosen.
    a.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    pm.saveContext();
    // The new layer is opened for editing by the engine: its effect becomes current.
    selection->chooseEffect(EffectType::BASIC);
    auto* basic = dynamic_cast<BasicEffect*>(manager().currentEffect.get());
    ASSERT_NE(basic, nullptr);
    // The same starting Pattern of 1 as in the table above, this time reached through the whole
    // path of choosing an effect.
    EXPECT_EQ(basic->pattern, 1);
    EXPECT_EQ(canvas->effectEditViews, std::vector<bool>{true});
    EXPECT_TRUE(engine->fixtureViewModel.showEffectEditorViews);
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 0);
    auto fixtures = pm.currentLayer->fixture();
    EXPECT_NE(std::find(fixtures.begin(), fixtures.end(), a.stored), fixtures.end());
    // The test does not save after choosing, so a clean context shows that choosing did.
    EXPECT_FALSE(pm.context().hasChanges());
}

// A new effect's starting values land in the saved layer, which the engine edits through its
// copy of the layer: what the editor shows is what plays and is written.
TEST_F(EffectSelection, StartingParametersAreStoredInTheNewLayer) {
    // columns and stored list the same fields in the same order; the helper joins a row with "|",
    // so a rainbow with fade 100, phasing 35 and direction 1 reads "100|35|1".
    struct Case {
        EffectType type;
        const char* columns;
        const char* stored;
    };
    auto a = storedFixture(area, "A");
    a.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    pm.saveContext();
    for (const Case& c : {
             Case{EffectType::RAINBOW, "fade, phasing, direction", "100|35|1"},
             Case{EffectType::CHASER, "size, feather", "30|100"},
             Case{EffectType::SPARKLER, "effectFadeIn, effectFadeOut", "10|100"},
             Case{EffectType::GRAPH_MATRIX, "phasing, width, height, pitch, amplitude, offset",
                  "25|10|50|10|50|50"},
         }) {
        selection->chooseEffect(c.type);
        ASSERT_NE(pm.currentLayer, nullptr);
        // Checked before the query, which sees only what has reached the file.
        EXPECT_FALSE(pm.context().hasChanges());
        // Layers from earlier passes remain in the table, so the highest id picks the one just
        // made.
        EXPECT_EQ(StoreTest::sql(pm.storePath(), std::string("SELECT ") + c.columns +
                                                     " FROM TessaroLayer ORDER BY id DESC LIMIT 1"),
                  std::string(c.stored) + "\n")
            << EffectTypes::name(c.type);
    }
}

TEST_F(EffectSelection, FavouriteRecordsShowColoursHighestPositionFirst) {
    EXPECT_EQ(selection->favoriteCount(), 0u);  // no favourites record yet
    selection->reloadFavorites();
    EXPECT_TRUE(selection->favoriteLayersCellVM.empty());
    // The positions go in as 0, 2, 1, neither rising nor falling, so insertion order cannot pass
    // for the expected 2, 1, 0.
    favourite(nullptr, {0, 2, 1});
    favourite("Plain", {});
    selection->reloadFavorites();
    ASSERT_EQ(selection->favoriteLayersCellVM.size(), 2u);
    ASSERT_EQ(selection->favoriteCount(), 2u);
    // The list is the store's one order: find each by what it holds.
    const auto& records = selection->favoriteLayersCellVM;
    // The layer without a name turns up in the list with an empty one.
    auto unnamed =
        std::find_if(records.begin(), records.end(), [](auto& r) { return r.name.empty(); });
    ASSERT_NE(unnamed, records.end());
    EXPECT_EQ(unnamed->typeIndex, 11);
    ASSERT_EQ(unnamed->colors.size(), 3u);
    EXPECT_GT(unnamed->colors[0].red, unnamed->colors[1].red);
    EXPECT_GT(unnamed->colors[1].red, unnamed->colors[2].red);
    auto plain =
        std::find_if(records.begin(), records.end(), [](auto& r) { return r.name == "Plain"; });
    ASSERT_NE(plain, records.end());
    EXPECT_TRUE(plain->colors.empty());
    // Listing and the store agree on every index.
    const auto stored = pm.favoriteLayers();
    // applyFavorite is handed an index from the shown list, so a difference in order would apply
    // another favourite than the one picked.
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(records[i].name, stored[i]->name().value_or(""));
}

TEST_F(EffectSelection, ApplyingAFavouriteNumbersFixturesInSelectionOrder) {
    favourite("Fav", {0});
    auto a = storedFixture(area, "A");
    auto b = storedFixture(area, "B");
    auto c = storedFixture(area, "C");
    auto idle = storedFixture(area, "idle");
    idle.view->fixtureFillColor = RgbaColor{1, 1, 1, 1};
    b.view->tessaroSelectedMode = a.view->tessaroSelectedMode = c.view->tessaroSelectedMode =
        TessaroSelectedMode::Selected;
    // Selected in the order B, A, C although created as A, B, C, so numbering by creation order
    // would give a different result.
    b.view->timeSelected = 1;
    a.view->timeSelected = 2;
    c.view->timeSelected = 3;
    pm.saveContext();
    // The counter keeps running, so only the difference counts: one search has to serve all three
    // fixtures.
    const uint64_t searches = pm.positionSearches();
    selection->applyFavorite(0);
    EXPECT_EQ(pm.positionSearches() - searches, 1u) << "the positions searched for each fixture";

    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->name().value_or(""), "Fav");
    // A fixture can hold more than one position, so the lowest is kept for each name. B, A and C
    // must come to 1, 2 and 3, and the unselected fixture must not appear at all.
    std::map<std::string, int> first;
    for (auto* p : pm.currentLayer->fixturePositions()) {
        const std::string name = p->fixture()->name().value_or("");
        if (!first.count(name) || first[name] > p->fixturePosition())
            first[name] = p->fixturePosition();
    }
    EXPECT_EQ(first, (std::map<std::string, int>{{"B", 1}, {"A", 2}, {"C", 3}}));
    // With no scene chosen, a fixture outside the selection is blacked out when the favourite is
    // applied.
    EXPECT_EQ(idle.view->fixtureFillColor, RgbaColor::black());
    EXPECT_TRUE(engine->fixtureViewModel.editMode);
    EXPECT_FALSE(manager().currentEffect->paused());
    EXPECT_EQ(layers->currentlySelectedLayerRow, 0);
    EXPECT_EQ(canvas->effectEditViews.back(), true);
    // There is one favourite, at index 0; the call only has to return.
    selection->applyFavorite(7);  // past the list: nothing
}

TEST_F(EffectSelection, FavouriteWhileAScenePlaysKeepsFillColours) {
    favourite("Fav", {0});
    // A chosen scene is the one difference that matters here: without it the same white,
    // unselected view went black in the test before.
    playWrite.choose();
    auto idle = storedFixture(area, "idle");
    idle.view->fixtureFillColor = RgbaColor{1, 1, 1, 1};
    pm.saveContext();
    selection->applyFavorite(0);
    EXPECT_EQ(idle.view->fixtureFillColor, (RgbaColor{1, 1, 1, 1}));
}

TEST_F(EffectSelection, FavouriteInTheFirstAreaBlacksOutEveryArea) {
    favourite("Fav", {0});
    auto* other = pm.context().insert<TessaroArea>();
    // The current area comes first in the list, which extends the blackout to the fixtures of the
    // other area.
    pm.currentAreas = {area, other};
    auto elsewhere = storedFixture(other, "elsewhere");
    elsewhere.view->fixtureFillColor = RgbaColor{1, 1, 1, 1};
    pm.saveContext();
    selection->applyFavorite(0);
    EXPECT_EQ(elsewhere.view->fixtureFillColor, RgbaColor::black());

    // From the second area only its own fixtures go black.
    pm.currentArea = other;
    // Added after the first apply, so that blackout cannot have touched it. It lies in the area
    // that is no longer current and must stay white through the second.
    auto here = storedFixture(area, "here");
    here.view->fixtureFillColor = RgbaColor{1, 1, 1, 1};
    pm.saveContext();
    selection->applyFavorite(0);
    EXPECT_EQ(here.view->fixtureFillColor, (RgbaColor{1, 1, 1, 1}));
}

}  // namespace
}  // namespace PlendraTest
