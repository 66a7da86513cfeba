// Patching 100 selected of 1,000 one-channel fixtures and the grid's taken channels,
// which must fit a 16 ms frame, beside a plain bitset pass over the same fixtures. And the
// patch screen's tap patching a whole selection of 1,024 unpatched one-channel fixtures (all
// both universes hold) from the first channel, which looks for free starts again for each
// fixture, beside the same bitset pass over its 1,024 fixtures once each fixture has its
// channel: "vs_bitset" is the tap's time over the pass's, measured in the same run.
#include <benchmark/benchmark.h>

#include <bitset>
#include <chrono>
#include <memory>
#include <vector>

#include "Patch/PatchAddressing.h"
#include "Patch/PatchViewModel.h"
#include "Plendra_BenchFolder.h"
#include "Store/Channel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFixture.h"

using namespace Plendra;

namespace {

// One-channel fixtures, each at the channel of its number when patched; every `selectEvery`th
// selected.
struct Rig {
    std::vector<std::unique_ptr<StoreObject>> owned;
    std::vector<TessaroFixture*> all, selected;
    explicit Rig(int count = 1000, int selectEvery = 10, bool patched = true) {
        for (int i = 0; i < count; ++i) {
            auto f = std::make_unique<TessaroFixture>();
            f->setAddress(int16_t(patched ? i : 0));
            f->setUniverse(int16_t(patched ? i / 512 + 1 : 1));
            f->setPatching(patched);
            f->setRows(1), f->setColumns(1);
            auto c = std::make_unique<Channel>();
            f->addChannelObject(c.get());
            owned.push_back(std::move(c));
            all.push_back(f.get());
            if (i % selectEvery == 0) selected.push_back(f.get());
            owned.push_back(std::move(f));
        }
    }
};

void BM_PatchSelectionAndGrid(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        auto free = findFreePatchAddressesAmong(rig.selected, 0, true, rig.all);
        int64_t start = free.empty() ? 0 : free.front();
        firstOverflowPatch = true;
        overflowPatchOffset = 0;
        for (auto* f : rig.selected) {
            auto placed = nextPatchAddressAndUniverse(start, patchFootprint(*f), 1, free);
            if (placed) start = placed->first + 1;
        }
        auto grid1 = occupiedPatchChannels(rig.selected, 1, rig.all);
        auto grid2 = occupiedPatchChannels(rig.selected, 2, rig.all);
        benchmark::DoNotOptimize(grid1.data());
        benchmark::DoNotOptimize(grid2.data());
    }
}
BENCHMARK(BM_PatchSelectionAndGrid)->Unit(benchmark::kMicrosecond);

// The floor: one pass marking each fixture's channels in a bitset, each fixture's footprint
// and address asked for once (asking each channel again calls out of line every time).
void BM_PlainBitsetPass(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        std::bitset<1024> taken;
        for (auto* f : rig.all) {
            const int64_t footprint = patchFootprint(*f), at = f->address();
            for (int64_t k = 0; k < footprint; ++k) taken.set(size_t(at + k));
        }
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_PlainBitsetPass)->Unit(benchmark::kMicrosecond);

// The patch screen over every fixture, all selected and unpatched; its store is not opened.
struct WholeSelection {
    Rig rig{int(kPatchAddressCount), 1, false};
    PlendraBench::Folder folder{"plendra-patch-bench"};
    ProjectManager pm{(folder.path / "Tessaro.sqlite").string()};
    PatchViewModel model{
        pm,
        {nullptr, nullptr, nullptr},
        {.reloadGrid = nullptr, .showClearPatchButton = nullptr, .showWarning = nullptr}};
    void unpatch() {
        for (auto* f : rig.all) f->setPatching(false), f->setAddress(0), f->setUniverse(1);
        model.selectedFixtures = model.currentFixtures = rig.all;
        model.collectSelectedChannels();
        model.refreshChannelAvailability(0);
    }
};

void BM_PatchWholeSelection(benchmark::State& state) {
    WholeSelection screen;
    double tap = 0, pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.unpatch();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        if (!screen.model.tapRow(0)) state.SkipWithError("the tap patched nothing");
        auto t1 = std::chrono::steady_clock::now();
        std::bitset<1024> taken;
        for (auto* f : screen.rig.all) {
            const int64_t footprint = patchFootprint(*f), at = f->address();
            for (int64_t k = 0; k < footprint; ++k) taken.set(size_t(at + k));
        }
        benchmark::DoNotOptimize(taken);
        auto t2 = std::chrono::steady_clock::now();
        tap += PlendraBench::seconds(t1 - t0);
        pass += PlendraBench::seconds(t2 - t1);
    }
    state.counters["tap_us"] = tap * 1e6 / double(state.iterations());
    state.counters["vs_bitset"] = pass > 0 ? tap / pass : 0;
}
BENCHMARK(BM_PatchWholeSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
