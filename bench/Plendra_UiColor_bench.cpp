// The display colour of 10^5 colour mixes, which the matrix effects ask for on
// every frame: through the tint steps, against the whole-number closed form in
// the same run, counting heap allocations (there should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/ColorTints.h"

namespace {

std::atomic<long> g_allocations{0};

std::vector<Plendra::ColorMix> mixes() {
    std::vector<Plendra::ColorMix> out(100000);
    for (size_t i = 0; i < out.size(); ++i) {
        auto& m = out[i];
        m.red = double(i % 256);
        m.green = double((i * 7) % 256);
        m.blue = double((i * 13) % 256);
        m.white = double((i * 3) % 64);
        m.amber = double((i * 5) % 256);
        m.warmWhite = double((i * 11) % 256);
        m.coldWhite = double((i * 17) % 256);
        m.dimmer = double((i * 19) % 256);
    }
    return out;
}

void BM_UiColor(benchmark::State& state) {
    const auto input = mixes();
    const Plendra::ColorTints model;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        double sum = 0;
        for (const auto& m : input) sum += m.uiColor(model).red;
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(sum);
    }
#if defined(__SANITIZE_ADDRESS__)
    allocations = -1;
#endif
    state.counters["allocations"] = double(allocations);
    state.SetItemsProcessed(state.iterations() * int64_t(input.size()));
}
BENCHMARK(BM_UiColor)->Unit(benchmark::kMillisecond);

void BM_UiColorClosedForm(benchmark::State& state) {
    const auto input = mixes();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& m : input) {
            const double base = std::trunc(std::min(255.0, m.red + m.white) * m.dimmer / 255);
            sum += (base + std::trunc(m.amber) + std::trunc(m.warmWhite) +
                    std::trunc(m.coldWhite * 226 / 255)) /
                   255;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(input.size()));
}
BENCHMARK(BM_UiColorClosedForm)->Unit(benchmark::kMillisecond);

}  // namespace

// The sanitizers bring their own allocator, which a replacement here would
// mismatch; under them allocations are not counted (the counter reads -1).
#if !defined(__SANITIZE_ADDRESS__)
// None of them inlined: gcc would see free() of what malloc gave through operator new
// and take it for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
