#include <benchmark/benchmark.h>

#include <cstdint>
#include <istream>
#include <vector>

#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Ssa/Qor_BufferStreamAbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaSceneCsaSceneBind.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

namespace {

constexpr unsigned Channels = 512;

// A computed scene of `steps` one-tick steps over 512 channels with fades on half of them,
// seen as a sampled scene at 25 Hz: one sample a step.
struct CsaViewScene {
    explicit CsaViewScene(unsigned steps) : csa(Channels, 1), ssa(25, Channels, 1) {
        for (unsigned c = 0; c < Channels; c += 2) csa.channelSetting(c).setFadeFlag(true);
        auto* scene = new Qor_CsaScene(&csa);
        scene->setLoopCount(0);
        for (unsigned i = 0; i < steps; ++i) {
            auto* step = new Qor_CsaStep(&csa);
            step->setFadeTime(i % 3 == 0 ? 80u : 0u);
            step->setWaitTime(40u);
            for (unsigned c = 0; c < Channels; ++c) step->setValue(c, uint8_t(i * 7 + c));
            scene->addStep(step);
        }
        csa.setScene(1, scene);
        view = new Qor_SsaSceneCsaSceneBind(&ssa, scene);
    }
    ~CsaViewScene() {
        delete view;
        csa.deleteAndCleanContents();
    }
    Qor_CsaShow csa;
    Qor_SsaShow ssa;
    Qor_SsaSceneCsaSceneBind* view;
};

// The samples the exported stream gives equal the per-channel walk's at spread times.
bool sameAsPlainWalk(const CsaViewScene& scene, uint64_t samples) {
    std::vector<unsigned char> plain(Channels), exported(Channels);
    for (uint64_t k = 0; k < 16; ++k) {
        const uint64_t time = (k * samples / 16) * 40;
        scene.view->Qor_Scene::getValuesAt(plain.data(), time);
        scene.view->getValuesAt(exported.data(), time);
        if (plain != exported) return false;
    }
    return true;
}

// Time per sample of the value stream of one scene cycle; it should not grow with the
// scene's step count (the ratio of the two arguments' per_sample stays within 1.2).
void BM_SsaStreamOfCsaView(benchmark::State& state) {
    CsaViewScene scene(unsigned(state.range(0)));
    scene.view->beginExport();
    const uint64_t samples = scene.view->getSampleCount();
    if (!sameAsPlainWalk(scene, samples)) {
        state.SkipWithError("exported samples differ from the plain walk");
        return;
    }
    uint64_t bytes = 0;
    for (auto _ : state) {
        auto stream = Qor_BufferStreamAbstractSsaScene::create(*scene.view, true);
        std::istream in(stream.get());
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes += uint64_t(in.gcount());
    }
    scene.view->endExport();
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["per_sample"] =
        benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_SsaStreamOfCsaView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline beside it: the per-channel walk of the same scene, a few samples at a time
// (it walks every step for every channel, so a whole cycle would take minutes).
void BM_SsaPlainWalkOfCsaView(benchmark::State& state) {
    CsaViewScene scene(unsigned(state.range(0)));
    std::vector<unsigned char> values(Channels);
    uint64_t time = 0;
    for (auto _ : state) {
        scene.view->Qor_Scene::getValuesAt(values.data(), time);
        time += 40;
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_sample"] = benchmark::Counter(
        1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SsaPlainWalkOfCsaView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
