// Live DMX to a Varn 1A on loopback while its settings are stored: six universes sent every
// 40 ms (25 fps) on the caller's thread, and on another thread storeSettings, which holds the
// device mutex through the record write the device answers 1 s late (fault late op=10).
// Counters: the longest gap between two ticks while idle and while the store waits, and
// their ratio (goal: store_gap_ratio at most 1.5). The network universes send under the
// device's DMX lock, not its mutex, so a tick does not wait for the store's late write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Qor_BenchLoopbackVarn.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Address = "127.0.81.10";
constexpr uint16_t DevicePort = 24310;

struct Rig : BenchLoopbackVarn {
    Rig() : BenchLoopbackVarn(Address, DevicePort, {{"time-limit", "600"}}) {
        if (!ready) return;
        ready = false;
        for (uint32_t u = 0; u < 6; ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            if (!universe) return;
            universes.push_back(universe);
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        ready = true;
    }
    bool tick() {
        bool ok = true;
        for (size_t u = 0; u < universes.size(); ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    // The longest gap between tick starts over `ticks` ticks paced at 40 ms.
    double longestGapMs(int ticks) {
        auto due = Clock::now();
        Clock::time_point last{};
        double longest = 0;
        for (int t = 0; t < ticks; ++t) {
            std::this_thread::sleep_until(due);
            const auto start = Clock::now();
            if (t > 0)
                longest = std::max(longest,
                                   std::chrono::duration<double, std::milli>(start - last).count());
            last = start;
            if (!tick()) return -1;
            due += std::chrono::milliseconds(40);
        }
        return longest;
    }

    std::vector<Qor_DmxUniverse*> universes;
    std::vector<Qor_DmxSecuredBuffer> frames;
};

void storeWhilePlaying(benchmark::State& state) {
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double idle = 0, storing = 0;
    for (auto _ : state) {
        idle = std::max(idle, rig.longestGapMs(25));
        if (!rig.emulator->commandOk("fault late op=10 param=1000 count=1"))
            return state.SkipWithError("no fault");
        rig.device->setConfigDirty();
        std::atomic<bool> stored{false};
        std::thread store([&] { stored = rig.device->storeSettings(true); });
        storing = std::max(storing, rig.longestGapMs(40));
        store.join();
        if (!stored) return state.SkipWithError("the store failed");
    }
    state.counters["idle_gap_ms"] = idle;
    state.counters["store_gap_ms"] = storing;
    state.counters["store_gap_ratio"] = idle > 0 ? storing / idle : 0;
}
BENCHMARK(storeWhilePlaying)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
