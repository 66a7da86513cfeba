// Show data of a 10-minute scene, 4 layers over 340 RGB fixtures, made in
// 40 ms steps on the generator's own clock: the ratio to real time and the
// peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "Plendra_EffectBenchScene.h"

namespace {

using PlendraBench::Scene;

void BM_GenerateTenMinuteScene(benchmark::State& state) {
    constexpr double kSceneMs = 10 * 60 * 1000;
    constexpr double kStepMs = 40;
    Scene scene(340, true);
    auto& manager = scene.engine.manager();
    manager.scheduleEffects = manager.runningEffects();
    manager.scheduleLayers = manager.runningLayers();
    for (const auto& layer : manager.scheduleLayers) layer->endTime = int64_t(kSceneMs / 10);
    scene.engine.showData.currentTotalShowChannels = 2 * 512;
    double steps = 0;
    for (auto _ : state) {
        for (auto& effect : manager.runningEffects()) effect->setPaused(true);
        for (double t = 0; t < kSceneMs; t += kStepMs) {
            scene.now = t;
            scene.engine.showData.stepValues.assign(2 * 512, 0);
            manager.seekScheduledEffectsForGeneration(t / 10);
            scene.engine.runFrame();
            benchmark::DoNotOptimize(scene.engine.showData.stepValues.data());
            ++steps;
        }
    }
    // Scene milliseconds made per millisecond of the run.
    state.counters["times_real_time"] =
        benchmark::Counter(steps * kStepMs / 1000, benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_GenerateTenMinuteScene)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
