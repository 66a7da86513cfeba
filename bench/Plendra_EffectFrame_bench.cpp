// One steady effects frame of 59 matrix fixtures of 10 × 17 RGB cells (10,030 cells,
// a universe each) under four stacked layers, the redraw counted not rendered,
// beside a plain loop writing the same bytes into the same buffers, and the frame against the
// floor of its writes in the same run: each universe's lock taken once and its bytes written
// under it, the plainest fast way to write them that leaves no universe half written to the
// link (counters frame_ms, one_lock_floor_ms and effects_over_one_lock_floor, goal 20), with
// the top layer hiding the three below it and with all four showing (the top three at half
// weight; `layers_computed`), at 10,030 and 40,120 cells. The growth of the frame with four
// showing layers from 10,030 to 40,120 cells (`effects_growth_4x`, goal 1.25), and the first
// frame of a tapped scene timed from the tap, its building included, over one 40 ms tick
// (`first_frame_over_tick`, goal 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "Plendra_BenchOneLockFloor.h"
#include "Plendra_EffectBenchScene.h"

namespace {

using PlendraBench::kCellsPerFixture;
using PlendraBench::Scene;

void BM_EffectFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // The timed frames are the steady ones of a playing scene: the first frame switches every
    // fixture's controllers off once (timed on its own below), and the layers fade in over
    // their first second, blending all four, so a count of timed frames that depends on the
    // machine would mix two kinds of frame.
    for (int i = 0; i < 30; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
    }
    for (auto _ : state) {
        scene.now += 40;
        scene.engine.runFrame();
    }
    state.counters["cells"] = double(state.range(0));
    state.counters["ns_per_cell"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["redraws"] = double(scene.engine.fixturePainter.forcedRedrawCount);
}
BENCHMARK(BM_EffectFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10030)->Unit(benchmark::kMillisecond);

// The same steady frame with its data cold, as a frame 40 ms after the last one finds it on a
// busy host: 64 MB read and written between frames, untimed, push the frame's data out of the
// caches.
void BM_EffectFrameColdData(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
    }
    std::vector<uint8_t> other(64u << 20);
    uint8_t level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Read and written a line at a time: a large fill may bypass the caches.
        ++level;
        for (size_t k = 0; k < other.size(); k += 64) other[k] = uint8_t(other[k] + level);
        benchmark::DoNotOptimize(other.data());
        benchmark::ClobberMemory();
        state.ResumeTiming();
        scene.now += 40;
        scene.engine.runFrame();
    }
    state.counters["ns_per_cell"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectFrameColdData)->Arg(10030)->Unit(benchmark::kMillisecond);

// The first frame after the scene was built, a new scene each time.
void BM_FirstEffectFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
        scene->now += 40;
        state.ResumeTiming();
        scene->engine.runFrame();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstEffectFrame)->Arg(10030)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same bytes written one at a time through the buffer list, each with the list's and its
// universe's locks: not a floor (the one-lock floor is), but what a frame costs written so.
void BM_PlainBufferLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    auto& buffers = scene.engine.dmxBuffers;
    uint8_t level = 0;
    for (auto _ : state) {
        ++level;
        for (int c = 0; c < state.range(0); ++c)
            for (int k = 0; k < 3; ++k)
                buffers.setValue(c / kCellsPerFixture, (c % kCellsPerFixture) * 3 + k,
                                 uint8_t(level + c));
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_cell"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainBufferLoop)->Arg(10)->Arg(10030)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Arguments: the cells, and whether all four layers show (1) or the top one hides the rest.
void BM_EffectFrameAgainstOneLockFloor(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Scene scene(cells, state.range(1) ? PlendraBench::Layers::AllShowing
                                      : PlendraBench::Layers::TopHidesBelow);
    for (int i = 0; i < 30; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
    }
    PlendraBench::OneLockFloor floor{kCellsPerFixture};
    uint8_t level = 0;
    double frame = 0, bare = 0;
    for (auto _ : state) {
        scene.now += 40;
        auto start = Clock::now();
        scene.engine.runFrame();
        frame += since(start);
        start = Clock::now();
        floor.write(scene.engine.dmxBuffers, cells, ++level);
        benchmark::ClobberMemory();
        bare += since(start);
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = frame / n;
    state.counters["one_lock_floor_ms"] = bare / n;
    state.counters["effects_over_one_lock_floor"] = bare > 0 ? frame / bare : 0;
    state.counters["layers_computed"] = double(scene.layersShowing());
}
// 200 frames: 8 s of the scene's clock, over which a half-weighted layer's weight moves 0.025.
BENCHMARK(BM_EffectFrameAgainstOneLockFloor)
    ->Args({10030, 0})
    ->Args({10030, 1})
    ->Args({40120, 1})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The steady frame of four showing layers at 10,030 and at 4 × 10,030 cells, one scene after
// the other in the same run: the larger frame over four of the smaller (medians of 200
// frames each), 1 when the frame grows linearly with its cells. Three rounds, their median:
// a loaded host's slow second falls on one of them.
void BM_EffectGrowth4x(benchmark::State& state) {
    std::vector<double> small, large, growth;
    size_t layers = 0;
    for (auto _ : state) {
        for (const int cells : {10030, 40120}) {
            Scene scene(cells, PlendraBench::Layers::AllShowing);
            for (int i = 0; i < 30; ++i) {
                scene.now += 40;
                scene.engine.runFrame();
            }
            std::vector<double> frames;
            for (int i = 0; i < 200; ++i) {
                scene.now += 40;
                const auto start = Clock::now();
                scene.engine.runFrame();
                frames.push_back(since(start));
            }
            (cells == 10030 ? small : large).push_back(median(frames));
            layers = scene.layersShowing();
        }
        growth.push_back(small.back() > 0 ? large.back() / (4 * small.back()) : 0);
    }
    state.counters["frame_10030_ms"] = median(small);
    state.counters["frame_40120_ms"] = median(large);
    state.counters["effects_growth_4x"] = median(growth);
    state.counters["layers_computed"] = double(layers);
}
BENCHMARK(BM_EffectGrowth4x)->Iterations(3)->Unit(benchmark::kMillisecond);

// A scene tapped: its engine, the patch's place in it and its four showing layers built, then
// its first frame, timed together from the tap, against one 40 ms tick. The fixtures and their
// views are the project's, made before the tap.
void BM_FirstFrameFromTap(benchmark::State& state) {
    std::vector<double> firsts;
    for (auto _ : state) {
        state.PauseTiming();
        PlendraBench::Patch patch(10030);
        state.ResumeTiming();
        const auto tapped = Clock::now();
        auto scene = std::make_unique<Scene>(std::move(patch), PlendraBench::Layers::AllShowing);
        scene->now += 40;
        scene->engine.runFrame();
        firsts.push_back(since(tapped));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = median(firsts);
    state.counters["first_frame_over_tick"] = median(firsts) / 40;
}
BENCHMARK(BM_FirstFrameFromTap)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
