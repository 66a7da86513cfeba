// One steady effects frame of 59 matrix fixtures of 10 × 17 RGB cells (10,030 cells,
// a universe each) under four stacked layers, the redraw counted not rendered,
// beside a plain loop writing the same bytes into the same buffers, and the frame against the
// floor of its writes in the same run: each universe's lock taken once and its bytes written
// under it (counters frame_ms, one_lock_floor_ms and effects_over_one_lock_floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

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

// The floor: the same bytes written straight into the same buffers.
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

// The floor the frame is held against: the frame's bytes written with one lock a universe, the
// universe's buffer asked for once and its run of channels written under one hold of its lock.
// Fewer locks than that would leave the link reading a universe half written, so no frame that
// writes the same bytes can be cheaper.
struct OneLockFloor {
    std::vector<int16_t> run;
    void write(Plendra::DmxBufferList& buffers, int cells, uint8_t level) {
        run.resize(size_t(kCellsPerFixture) * 3);
        for (int first = 0; first < cells; first += kCellsPerFixture) {
            const int count = std::min(kCellsPerFixture, cells - first);
            for (int k = 0; k < count; ++k)
                for (int j = 0; j < 3; ++j) run[size_t(k * 3 + j)] = uint8_t(level + first + k);
            auto buffer = buffers.buffer(size_t(first / kCellsPerFixture));
            if (buffer) buffer->setValues(0, run.data(), size_t(count) * 3);
        }
    }
};

void BM_EffectFrameAgainstOneLockFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int cells = static_cast<int>(state.range(0));
    Scene scene(cells);
    for (int i = 0; i < 30; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
    }
    OneLockFloor floor;
    uint8_t level = 0;
    double frame = 0, bare = 0;
    for (auto _ : state) {
        scene.now += 40;
        auto start = Clock::now();
        scene.engine.runFrame();
        frame += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        floor.write(scene.engine.dmxBuffers, cells, ++level);
        benchmark::ClobberMemory();
        bare += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = frame / n;
    state.counters["one_lock_floor_ms"] = bare / n;
    state.counters["effects_over_one_lock_floor"] = bare > 0 ? frame / bare : 0;
}
BENCHMARK(BM_EffectFrameAgainstOneLockFloor)->Arg(10030)->Unit(benchmark::kMillisecond);

}  // namespace
