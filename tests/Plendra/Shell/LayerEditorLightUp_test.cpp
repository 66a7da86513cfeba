// The layer's editor over the canvas's own links to the engine with light-up on: the editor's
// Save and Cancel, which turn edit mode off before the editor closes, and the canvas's select all.
#include <gtest/gtest.h>

#include <memory>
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
// each view's entry is found in one index of the canvas, not by a search of it for each view.
TEST_F(LayerEditorLightUp, SaveAndCancelSwitchTheLitViewsBackWithoutASearchOfTheCanvasEach) {
    auto& vm = engine->fixtureViewModel;
    for (int i = 0; i < kViews; ++i) {
        auto placed = storedFixture(area, "lit");
        manager().setSdkFixture(placed.view, make("RGB", rgbLibrary(), i / 150, (i % 150) * 3));
        placed.view->updateEffectFixtureSelection = [&vm](TessaroTouchMoveView& v) {
            vm.updateEffectSelection(v);
        };
    }
    const auto entries = engine->fixtureModel.fixturesDictionary;
    auto lightAll = [&] {
        vm.editMode = true;
        vm.propagateEditMode();
        // As the canvas's select all does.
        const uint64_t passes = engine->fixtureModel.entryPasses();
        vm.inOneSelection([&] {
            for (const auto& e : entries)
                e.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        });
        EXPECT_LE(engine->fixtureModel.entryPasses() - passes, 4u) << "searched for each view";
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
        if (save)
            editor->save();
        else
            editor->cancel();
        EXPECT_LE(engine->fixtureModel.entryPasses() - passes, 4u)
            << "the canvas searched for each view, save " << save;
        EXPECT_EQ(end(), alone) << "save " << save;
    }
}

}  // namespace
}  // namespace PlendraTest
