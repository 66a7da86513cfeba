// What the exported interface adds to a call: look-up and pin of the handle against
// the direct C++ call, with 1, 10,000 and 100,000 live handles, on 1 and 8 threads.
#include <benchmark/benchmark.h>

#include <map>
#include <mutex>
#include <set>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

class BenchUniverse : public Qor_DmxUniverse {
public:
    BenchUniverse() : Qor_DmxUniverse(nullptr, nullptr, 3, false) {}
    bool sendDmx(const Qor_DmxSecuredBuffer&) override { return true; }
    std::set<Qor_IoGender> getIoGenders() const override { return {}; }
    uint32_t getHwDmxBufferSize() const override { return 512; }
};

struct Population {
    Qor_HandleManager* table = nullptr;
    Qor_DmxSecuredBuffer* buffer = nullptr;
    BenchUniverse* universe = nullptr;
    uint64_t bufferHandle = 0;
    uint64_t universeHandle = 0;
};

// One table per population size, filled once and kept for the whole run.
const Population& population(int64_t liveHandles) {
    static std::mutex mutex;
    static std::map<int64_t, Population> made;
    std::lock_guard<std::mutex> locker(mutex);
    auto found = made.find(liveHandles);
    // A second start keeps the earlier tables alive: each size is made current again.
    if (found != made.end()) {
        cWrapperHandleManger = found->second.table;
        return found->second;
    }
    Qor_initCWrapper();
    for (int64_t i = 2; i < liveHandles; ++i) Qor_DmxSecuredBuffer_init(1);
    Population p;
    p.table = cWrapperHandleManger;
    p.bufferHandle = Qor_DmxSecuredBuffer_init(512);
    p.buffer = cWrapperHandleManger.load()->getObjectFor<Qor_DmxSecuredBuffer>(p.bufferHandle);
    p.universe = new BenchUniverse();
    p.universeHandle = Qor_CWrapper::handleFor(p.universe);
    return made.emplace(liveHandles, p).first->second;
}

void BM_GetSize_Exported(benchmark::State& state) {
    const Population& p = population(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Qor_DmxSecuredBuffer_getSize(p.bufferHandle));
}

void BM_GetSize_Direct(benchmark::State& state) {
    const Population& p = population(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(p.buffer->getSize());
}

void BM_GetIndexInDevice_Exported(benchmark::State& state) {
    const Population& p = population(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Qor_DmxUniverse_getIndexInDevice(p.universeHandle));
}

void BM_GetIndexInDevice_Direct(benchmark::State& state) {
    const Population& p = population(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(p.universe->getIndexInDevice());
}

// Each population has its own table; the runs of one size follow each other.
#define QOR_CW_BENCH(name) BENCHMARK(name)->Arg(1)->Arg(10000)->Arg(100000)->Threads(1)->Threads(8)

QOR_CW_BENCH(BM_GetSize_Exported);
QOR_CW_BENCH(BM_GetSize_Direct);
QOR_CW_BENCH(BM_GetIndexInDevice_Exported);
QOR_CW_BENCH(BM_GetIndexInDevice_Direct);

}  // namespace
