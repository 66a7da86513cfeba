// A layer's editor over a large canvas, light-up on: 4,096 one-cell fixtures (and 2,048 beside),
// each with a canvas view and a patched library fixture. A new layer opened in the editor in edit
// mode, select all ("select_all_ms": every view joins the layer, gets a position and lights up)
// and then the editor's Save ("save_ms": edit mode off, every view unselected and switched back,
// the store's commit of the positions included) or its Cancel ("cancel_ms": the same views let go
// of, the edits rolled back and the layer loaded again), the layer made anew, untimed, before
// every iteration; and a stored layer over every fixture opened from the list ("open_ms": each
// view lit), switched back untimed after each. Wall times, and the benchmark thread's CPU times
// ("_cpu_ms", which leave out the commit's wait for the disk), each a step's mean.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Canvas/FixtureViewEngineLinks.h"
#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Playback/PlayedScenes.h"
#include "Plendra_BenchFolder.h"
#include "Plendra_EffectBenchScene.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"

using namespace Plendra;

namespace {

struct NoScenes : PlayedScenes {
    std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t, int64_t, bool) override {
        return {};
    }
    void deselectScene(int64_t, int64_t) override {}
};

struct Canvas {
    Canvas(const PlendraBench::Folder& folder, int fixtures)
        : pm((folder.path / "Tessaro.sqlite").string()),
          files(std::make_shared<TessaroFileManager>((folder.path / "Documents").string(),
                                                     (folder.path / "Resources").string())) {
        Tarnwick::Tarnwick::setDebugSink([](const std::string&) {});
        if (Tarnwick::DMXTimer::countUnivers() == 0) Tarnwick::DMXTimer::addUnivers();
        engine.logSink = [](const std::string&) {};
        pm.createProject("Bench");
        const auto lib = PlendraBench::rgbLibrary();
        constexpr int kPerUniverse = 170;
        engine.dmxBuffers.resize(size_t(fixtures / kPerUniverse + 1));
        for (int i = 0; i < fixtures; ++i) {
            auto* stored = pm.context().insert<TessaroFixture>();
            stored->setRows(1), stored->setColumns(1);
            pm.currentArea->addFixturesObject(stored);
            auto view = TessaroTouchMoveView::make(
                TessaroTouchMoveShape::Circle, {double(i % 64) * 12, double(i / 64) * 12, 10, 10});
            engine.manager().setSdkFixture(
                view, Tarnwick::Fixture::createFixture("RGB", lib, 0, i / kPerUniverse,
                                                       (i % kPerUniverse) * 3, true));
            engine.fixtureModel.fixturesDictionary.push_back(
                {view, FixtureViewModel::handleOf(stored)});
            view->updateEffectFixtureSelection = [this](TessaroTouchMoveView& v) {
                engine.fixtureViewModel.updateEffectSelection(v);
            };
        }
        pm.saveContext();
        light.canUpdateLighting = true;
    }
    ~Canvas() {
        engine.manager().stopEffects();
        Tarnwick::Fixture::deleteAll();
    }

    // A new layer, empty, in the editor in edit mode.
    void open() {
        pm.createLayer(1);
        pm.saveContext();
        pm.loadLayerEffect(*pm.currentLayer);
        engine.fixtureViewModel.editMode = true;
        engine.fixtureViewModel.propagateEditMode();
    }
    // As the canvas's select all does.
    void selectAll() {
        engine.fixtureViewModel.inOneSelection([&] {
            for (const auto& e : engine.fixtureModel.fixturesDictionary)
                e.view->setTessaroSelectedMode(TessaroSelectedMode::Selected);
        });
    }
    size_t held() { return engine.manager().currentEffect->tessaroFixtureViews.size(); }

    ProjectManager pm;
    EffectEngine engine{pm, MatrixPainterFactory::blank(), [] { return 1e9; }};
    std::shared_ptr<TessaroFileManager> files;
    LightUpFixtureModel light{engine};
    struct Links final : FixtureViewEngineLinks {
        using FixtureViewEngineLinks::FixtureViewEngineLinks;
        void refreshAreaCells() override {}
    } links{engine.fixtureViewModel, engine, *files, light};
    NoScenes scenes;
    EffectColorViewModel colors{&pm, &engine};
    EffectParameterEditorViewModel parameters{engine, &pm};
    EffectEditorViewModel editor{engine, pm, colors, parameters, scenes};
};

void selectAllAndClose(benchmark::State& state, bool save) {
    PlendraBench::Folder folder("plendra-layer-selection-bench");
    const auto fixtures = size_t(state.range(0));
    Canvas canvas(folder, int(fixtures));
    double selecting = 0, closing = 0, selectingCpu = 0, closingCpu = 0;
    for (auto _ : state) {
        canvas.open();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = PlendraBench::threadSeconds();
        canvas.selectAll();
        const double c1 = PlendraBench::threadSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        const bool all = canvas.held() == fixtures &&
                         canvas.pm.currentFixturePositions.size() == fixtures &&
                         canvas.light.baseEffect->mFixtures.size() == fixtures;
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = PlendraBench::threadSeconds();
        if (save)
            canvas.editor.save();
        else
            canvas.editor.cancel();
        const double c3 = PlendraBench::threadSeconds();
        const auto t3 = std::chrono::steady_clock::now();
        const bool closed =
            canvas.light.baseEffect->mFixtures.empty() &&
            canvas.pm.currentLayer->fixturePositions().size() == (save ? fixtures : 0u) &&
            !canvas.pm.context().hasChanges();
        if (!all || !closed) state.SkipWithError("select all or the close missed views");
        selecting += PlendraBench::seconds(t1 - t0);
        closing += PlendraBench::seconds(t3 - t2);
        selectingCpu += c1 - c0;
        closingCpu += c3 - c2;
    }
    const double n = double(state.iterations());
    const std::string close = save ? "save" : "cancel";
    state.counters["select_all_ms"] = selecting * 1e3 / n;
    state.counters["select_all_cpu_ms"] = selectingCpu * 1e3 / n;
    state.counters[close + "_ms"] = closing * 1e3 / n;
    state.counters[close + "_cpu_ms"] = closingCpu * 1e3 / n;
}

// A stored layer over every fixture opened from the list, outside edit mode: each view lit.
void BM_OpenLayer(benchmark::State& state) {
    PlendraBench::Folder folder("plendra-layer-selection-bench");
    const auto fixtures = size_t(state.range(0));
    Canvas canvas(folder, int(fixtures));
    canvas.open();
    canvas.selectAll();
    canvas.editor.save();
    TessaroLayer* layer = canvas.pm.currentLayer;
    double opening = 0, openingCpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = PlendraBench::threadSeconds();
        canvas.pm.loadLayerEffect(*layer);
        const double c1 = PlendraBench::threadSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        const bool lit =
            canvas.held() == fixtures && canvas.light.baseEffect->mFixtures.size() == fixtures;
        // Switched back, untimed, for the next opening.
        canvas.engine.fixtureViewModel.inOneSelection([&] {
            for (const auto& e : canvas.engine.fixtureModel.fixturesDictionary)
                e.view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        });
        if (!lit || !canvas.light.baseEffect->mFixtures.empty())
            state.SkipWithError("the layer opened on other views");
        opening += PlendraBench::seconds(t1 - t0);
        openingCpu += c1 - c0;
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = opening * 1e3 / n;
    state.counters["open_cpu_ms"] = openingCpu * 1e3 / n;
}

void BM_SelectAllThenSave(benchmark::State& state) { selectAllAndClose(state, true); }
void BM_SelectAllThenCancel(benchmark::State& state) { selectAllAndClose(state, false); }
// Half the fixtures beside, so a step quadratic in them shows as four times the time, not two.
BENCHMARK(BM_SelectAllThenSave)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectAllThenCancel)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_OpenLayer)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
