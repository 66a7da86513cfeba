// The layer's editor over the canvas's own links to the engine with light-up on: the editor's
// Save and Cancel, which turn edit mode off before the editor closes, and the canvas's select all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "Canvas/FixtureViewEngineLinks.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Plendra/EffectEditors/EffectEditorsTestSupport.h"
#include "Store/TessaroFileManager.h"

namespace PlendraTest {
namespace {

class LayerEditorLightUp : public LayerEditorTest {
protected:
    static constexpr int kViews = 300;
    void SetUp() override {
        LayerEditorTest::SetUp();
        light = std::make_unique<LightUpFixtureModel>(*engine, engine->fixtureModel, pm);
        links = std::make_unique<Links>(engine->fixtureViewModel, *engine, files, *light);
    }
    void TearDown() override {
        links.reset();
        light.reset();
        LayerEditorTest::TearDown();
    }

    // The views, each a patched fixture of its own, reporting their selection as the canvas's do.
    void placeViews() {
        auto& vm = engine->fixtureViewModel;
        for (int i = 0; i < kViews; ++i) {
            auto placed = storedFixture(area, "lit");
            manager().setSdkFixture(placed.view, make("RGB", rgbLibrary(), i / 150, (i % 150) * 3));
            placed.view->updateEffectFixtureSelection = [&vm](TessaroTouchMoveView& v) {
                vm.updateEffectSelection(v);
            };
            shown.push_back(placed.view);
            stored.push_back(placed.stored);
        }
    }

    std::vector<TessaroTouchMoveView::Ref> shown;
    std::vector<TessaroFixture*> stored;
    TessaroFileManager files{dir.file("Documents"), dir.file("Resources")};
    struct Links final : FixtureViewEngineLinks {
        using FixtureViewEngineLinks::FixtureViewEngineLinks;
        void refreshAreaCells() override {}
    };
    std::unique_ptr<LightUpFixtureModel> light;
    std::unique_ptr<Links> links;
};

// Every view lit by select all, Save and Cancel, which turn edit mode off before the editor
// closes, switch each back as unselecting it alone does, the canvas's entries left as they were;
// each view's entry and its fixture among those lit are found in an index, not by a search of
// the canvas and of the lit list for each view.
TEST_F(LayerEditorLightUp, SaveAndCancelSwitchTheLitViewsBackWithoutASearchOfTheCanvasEach) {
    auto& vm = engine->fixtureViewModel;
    placeViews();
    const auto entries = engine->fixtureModel.fixturesDictionary;
    auto lightAll = [&] {
        vm.editMode = true;
        vm.propagateEditMode();
        // As the canvas's select all does.
        const uint64_t passes = engine->fixtureModel.entryPasses();
        const uint64_t litPasses = light->litListPasses();
        vm.inOneSelection([&] {
            for (const auto& e : entries)
                e.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        });
        EXPECT_LE(engine->fixtureModel.entryPasses() - passes, 4u) << "searched for each view";
        EXPECT_LE(light->litListPasses() - litPasses, 4u) << "the lit list searched for each";
        ASSERT_EQ(light->baseEffect->mFixtures.size(), size_t(kViews));
        EXPECT_EQ(rgbAt(447, 1), (std::vector<int>{255, 255, 255})) << "the last view not lit";
        vm.editMode = false;
    };
    struct End {
        std::vector<int> output;
        size_t lit;
        std::vector<TessaroSelectedMode> modes;
        bool canvasAsItWas;
        bool operator==(const End&) const = default;
    };
    auto end = [&] {
        End e{{}, light->baseEffect->mFixtures.size(), {}, true};
        for (size_t u = 0; u < 2; ++u)
            for (int64_t c = 0; c < 450; ++c) e.output.push_back(dmx(c, u));
        const auto& now = engine->fixtureModel.fixturesDictionary;
        e.canvasAsItWas = now.size() == entries.size();
        for (size_t i = 0; i < now.size() && e.canvasAsItWas; ++i)
            e.canvasAsItWas =
                now[i].view == entries[i].view && now[i].storedFixture == entries[i].storedFixture;
        for (const auto& entry : entries) e.modes.push_back(entry.view->tessaroSelectedMode);
        return e;
    };

    lightAll();
    vm.propagateEditMode();
    for (const auto& e : entries) e.view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    const End alone = end();
    EXPECT_EQ(alone.lit, 0u);
    EXPECT_TRUE(alone.canvasAsItWas);

    for (bool save : {true, false}) {
        lightAll();
        const uint64_t passes = engine->fixtureModel.entryPasses();
        const uint64_t litPasses = light->litListPasses();
        if (save)
            editor->save();
        else
            editor->cancel();
        EXPECT_LE(engine->fixtureModel.entryPasses() - passes, 4u)
            << "the canvas searched for each view, save " << save;
        EXPECT_LE(light->litListPasses() - litPasses, 4u)
            << "the lit list searched for each view, save " << save;
        EXPECT_EQ(end(), alone) << "save " << save;
    }
}

// A box that lights some views, switches others back and some twice over, in one selection,
// leaves the same fixtures lit in the same order, and the same output, as the same changes one
// view at a time.
TEST_F(LayerEditorLightUp, ABoxOfManyChangesLightsAsTheSameChangesOneAtATime) {
    auto& vm = engine->fixtureViewModel;
    placeViews();
    vm.editMode = true;
    vm.propagateEditMode();
    auto changes = [&] {
        std::mt19937 random(3);
        for (int round = 0; round < 3; ++round) {
            std::vector<size_t> order(shown.size());
            std::iota(order.begin(), order.end(), size_t(0));
            std::shuffle(order.begin(), order.end(), random);
            for (size_t k = 0; k < order.size(); k += 1 + size_t(round))
                shown[order[k]]->setTessaroSelectedMode(random() % 3 == 0
                                                            ? TessaroSelectedMode::Unselected
                                                            : TessaroSelectedMode::Selected);
        }
    };
    auto end = [&] {
        std::vector<int> output;
        for (size_t u = 0; u < 2; ++u)
            for (int64_t c = 0; c < 450; ++c) output.push_back(dmx(c, u));
        return std::make_pair(light->baseEffect->mFixtures, output);
    };
    changes();
    const auto alone = end();
    ASSERT_GT(alone.first.size(), 100u);
    ASSERT_LT(alone.first.size(), shown.size());

    for (const auto& view : shown) view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
    ASSERT_TRUE(light->baseEffect->mFixtures.empty());
    const uint64_t passes = light->litListPasses();
    vm.inOneSelection(changes);
    EXPECT_LE(light->litListPasses() - passes, 4u) << "the lit list searched for each view";
    EXPECT_EQ(end(), alone);
}

// Deleting many lit views switches them all back, the canvas and the lit list gone over a few
// times, not once a view.
TEST_F(LayerEditorLightUp, DeletingManyLitViewsSwitchesThemBackWithoutASearchEach) {
    auto& vm = engine->fixtureViewModel;
    placeViews();
    vm.editMode = true;
    vm.propagateEditMode();
    vm.inOneSelection([&] {
        for (const auto& view : shown) view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
    });
    ASSERT_EQ(light->baseEffect->mFixtures.size(), size_t(kViews));
    vm.editMode = false;
    const uint64_t passes = engine->fixtureModel.entryPasses();
    const uint64_t litPasses = light->litListPasses();
    vm.deleteFixtureViews(shown);
    EXPECT_LE(engine->fixtureModel.entryPasses() - passes, 4u) << "searched for each view";
    EXPECT_LE(light->litListPasses() - litPasses, 4u) << "the lit list searched for each";
    EXPECT_TRUE(light->baseEffect->mFixtures.empty());
    EXPECT_TRUE(engine->fixtureModel.fixturesDictionary.empty());
}

// Opening a layer lights its views in position order, each once, the lit list gone over a few
// times, not once a view.
TEST_F(LayerEditorLightUp, OpeningALayerLightsItsViewsWithoutASearchOfTheLitListEach) {
    placeViews();
    std::vector<size_t> order(shown.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(9));
    order.resize(200);
    std::vector<Tarnwick::Fixture::Ref> expected;
    for (size_t k = 0; k < order.size(); ++k) {
        layer->addFixtureObject(stored[order[k]]);
        pm.addFixturePositions(int16_t(k + 1), *stored[order[k]], false);
        expected.push_back(manager().sdkFixtureOfView(shown[order[k]].get()));
    }
    ASSERT_TRUE(pm.saveContext());

    const uint64_t passes = light->litListPasses();
    pm.loadLayerEffect(*layer);
    EXPECT_LE(light->litListPasses() - passes, 4u) << "the lit list searched for each view";
    EXPECT_EQ(light->baseEffect->mFixtures, expected);
    EXPECT_EQ(manager().currentEffect->mFixtures, expected);
}

}  // namespace
}  // namespace PlendraTest
