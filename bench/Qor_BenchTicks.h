#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"

// The library lives for one benchmark: its pool and networks serve that benchmark's rig.
struct BenchLibrary {
    BenchLibrary() { Qor_Qorstack::getInstance(); }
    ~BenchLibrary() { Qor_Qorstack::destroyInstance(); }
    BenchLibrary(const BenchLibrary&) = delete;
    BenchLibrary& operator=(const BenchLibrary&) = delete;
};

// The sending thread's CPU time, for costs measured side by side in one run.
inline double benchThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One tick every 40 ms (25 fps) for the benchmark's iterations: how late each tick starts
// (late_us_p99, late_us_max). The tick returns false on a failed send.
template <typename Tick>
void benchPacedTicks(benchmark::State& state, Tick tick) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> late;
    auto due = Clock::now() + std::chrono::milliseconds(40);
    for (auto _ : state) {
        std::this_thread::sleep_until(due);
        late.push_back(std::chrono::duration<double, std::micro>(Clock::now() - due).count());
        if (!tick()) return state.SkipWithError("a send failed");
        due += std::chrono::milliseconds(40);
    }
    std::sort(late.begin(), late.end());
    state.counters["late_us_p99"] = late.empty() ? 0 : late[(late.size() * 99) / 100];
    state.counters["late_us_max"] = late.empty() ? 0 : late.back();
}
