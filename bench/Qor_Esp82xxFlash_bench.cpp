// A 300,000-byte image written to the scripted ESP8266 ROM loader taking 1 ms over each
// request frame (one flash begin, 293 data blocks). Counters: "frames" sent, "ratio" = wall
// time / (frames x 1 ms), whose goal is at most 1.05 in an optimised build (the upload
// itself has no fixed pauses), and "ratio_to_sleeps" against what the 1 ms sleeps took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"
#include "support/Qor_ToolRunner.h"

namespace {

double measuredSleepMicros() {
    constexpr int Count = 200;
    Qor_HighResolutionTimer timer;
    for (int i = 0; i < Count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return double(timer.getElapsedMicroSeconds()) / Count;
}

void Esp82xxFlash(benchmark::State& state) {
    TestEsp82xxCarrier carrier;
    if (!carrier.open(true) || !carrier.at.enterFlashSlipMode()) {
        state.SkipWithError("carrier not ready");
        return;
    }
    carrier.at.frameDelayUs = 1000;
    const auto image = Qor_ToolRunner::randomBytes(300000, 9);
    const double sleepUs = measuredSleepMicros();
    double frames = 0, wallUs = 0;
    for (auto _ : state) {
        carrier.module.images.clear();
        Qor_HighResolutionTimer timer;
        if (!carrier.espcomm_upload_mem(0x1000, image.data(), uint32_t(image.size()), "user1", 0,
                                        100, 100)) {
            state.SkipWithError("upload failed");
            return;
        }
        wallUs += double(timer.getElapsedMicroSeconds());
        frames += 1 + double(carrier.module.images.back().blocks);
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["ratio"] = wallUs / (frames * 1000.0);
    state.counters["ratio_to_sleeps"] = wallUs / (frames * sleepUs);
    carrier.at.leaveFlashSlipMode();
}

}  // namespace

BENCHMARK(Esp82xxFlash)->Unit(benchmark::kMillisecond)->Iterations(3);
