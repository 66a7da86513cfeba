// Patching 100 selected of 1,000 one-channel fixtures and the grid's taken channels,
// which must fit a 16 ms frame, beside a plain bitset pass over the same fixtures.
#include <benchmark/benchmark.h>

#include <bitset>
#include <memory>
#include <vector>

#include "Patch/PatchAddressing.h"
#include "Store/Channel.h"
#include "Store/TessaroFixture.h"

using namespace Plendra;

namespace {

struct Rig {
    std::vector<std::unique_ptr<StoreObject>> owned;
    std::vector<TessaroFixture*> all, selected;
    Rig() {
        for (int i = 0; i < 1000; ++i) {
            auto f = std::make_unique<TessaroFixture>();
            f->setAddress(int16_t(i));
            f->setUniverse(int16_t(i / 512 + 1));
            f->setPatching(true);
            f->setRows(1), f->setColumns(1);
            auto c = std::make_unique<Channel>();
            f->addChannelObject(c.get());
            owned.push_back(std::move(c));
            all.push_back(f.get());
            if (i % 10 == 0) selected.push_back(f.get());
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

}  // namespace
