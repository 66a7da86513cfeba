#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "../tests/support/PlainNsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaCompressTarget.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Qor_SamplingCache.h"

namespace {

struct BenchSpecification : PlainNsaSpecification {
    uint32_t getMaxChannelCount() const override { return 512; }
    unsigned getMaxPortTriggerCount() const override { return 8; }
    unsigned getMaxTimeTriggerCount() const override { return 8; }
    uint16_t getNsaButtonCount() const override { return 10; }
    std::vector<uint16_t> getAvailableConditions() const override {
        std::vector<uint16_t> types = Qor_NsaSpecification::getAvailableConditions();
        types.push_back(Qor_NsaTcaCondition::SpecificDeviceButtonRiseDown);
        return types;
    }
    bool checkNsaShow(const Qor_NsaShow& show) const override { return checkTcaVector(show); }
};

// Rules of every trigger family, each starting a scene and some blacking out too.
void addRules(Qor_NsaShow& show, unsigned count, unsigned scenes) {
    for (unsigned r = 0; r < count; ++r) {
        Qor_NsaTca* tca = show.addNewTca();
        switch (r % 4) {
            case 0: {
                auto* port = new Qor_NsaTcaConditionPortRiseDown(tca);
                port->setPort(uint16_t(r % 8));
                tca->addTrigger(port);
                break;
            }
            case 1: {
                auto* time = new Qor_NsaTcaConditionTimeEveryDaySpecificHour(tca);
                time->setTriggerHour(r % 24, r % 60);
                tca->addTrigger(time);
                break;
            }
            case 2:
                tca->addTrigger(new Qor_NsaTcaConditionNsaStateIsBlackoutOn(tca));
                break;
            default: {
                auto* button = new Qor_NsaTcaConditionSpecificDeviceButtonRiseDown(tca);
                button->addButton(uint16_t(r % 10));
                tca->addTrigger(button);
            }
        }
        auto* start = new Qor_NsaTcaActionStartScene(tca);
        start->setSceneIndex(Qor_NsaTcaVariable(r % scenes));
        tca->addAction(start);
        if (r % 3 == 0) tca->addAction(new Qor_NsaTcaActionBlackOutOff(tca));
    }
}

Qor_NsaScene* buildScene(Qor_NsaShow& show, Qor_NsaZone* zone, int steps) {
    auto* scene = new Qor_NsaScene(&show, zone);
    for (int k = 0; k < steps; ++k) {
        auto* step = new Qor_NsaStep(&show);
        step->setFadeTime(uint32_t(k % 4 * 40));
        step->setWaitTime(uint32_t(40 + k % 7 * 40));
        for (unsigned c = 0; c < show.getChannelsCount(); c += 3) step->setValue(c, uint8_t(k + c));
        scene->addNsaStep(step);
    }
    return scene;
}

Qor_NsaShow* fadingShow() {
    auto* show = new Qor_NsaShow(512);
    for (unsigned c = 0; c < 512; ++c) show->channelSetting(c).setFadeFlag(true);
    return show;
}

void destroy(Qor_NsaShow* show) {
    show->deleteAndCleanContents();
    delete show;
}

// Samples every 40 ms over one cycle; time per sample should not grow with the step count.
void BM_SampleScene(benchmark::State& state) {
    Qor_NsaShow* show = fadingShow();
    Qor_NsaScene* scene = buildScene(*show, nullptr, int(state.range(0)));
    show->setScene(0, scene);
    const bool cached = state.range(1) != 0;
    std::vector<unsigned char> values(512);
    const uint64_t cycle = scene->getDurationCycle();
    uint64_t samples = 0;
    for (auto _ : state) {
        Qor_SamplingCache* cache = nullptr;
        for (uint64_t t = 0; t < cycle; t += 40, ++samples) {
            if (cached)
                scene->getValuesAt(values.data(), t, cache);
            else
                scene->getValuesAt(values.data(), t);
        }
        Qor_Object::SafeDeleteAndNull(cache);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_sample"] = benchmark::Counter(
        double(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    destroy(show);
}
BENCHMARK(BM_SampleScene)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_CompressTolerance0(benchmark::State& state) {
    Qor_NsaShow* show = fadingShow();
    Qor_NsaScene* scene = buildScene(*show, nullptr, int(state.range(0)));
    show->setScene(0, scene);
    Qor_NsaCompressTarget target(show, 0);
    for (auto _ : state) {
        Qor_NsaScene* reduced = scene->compress(target);
        benchmark::DoNotOptimize(reduced);
        reduced->deleteAndCleanContents();
        delete reduced;
    }
    destroy(show);
}
BENCHMARK(BM_CompressTolerance0)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_WriteShow(benchmark::State& state) {
    Qor_NsaShow* show = fadingShow();
    auto* zone = new Qor_NsaZone(show, true);
    show->addZone(zone);
    for (unsigned n = 0; n < 1000; ++n) show->setScene(n, buildScene(*show, zone, 100));
    addRules(*show, 200, 1000);
    BenchSpecification specification;
    size_t bytes = 0;
    for (auto _ : state) {
        Qor_MemoryWriter writer;
        if (!show->writeShow(writer, &specification)) state.SkipWithError("write failed");
        bytes = 0;
        for (const auto& [name, file] : writer.getFiles()) bytes += file.size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes"] = double(bytes);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    destroy(show);
}
BENCHMARK(BM_WriteShow)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
