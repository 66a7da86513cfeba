// Building a stand-alone show in the library from generated show data: 200
// scenes of 2 s (50 steps of 40 ms) over 170 RGB fixtures in two areas, with the
// channel settings and a port rule a scene. No device is asked: the attempt ends
// at the device check, after the whole show was built and deleted again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "HardwareLink/NSAArea.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace {

using namespace Plendra;

constexpr int64_t kChannels = 170 * 3;

std::vector<NSAArea::Ref> showData(int scenes) {
    std::vector<NSAArea::Ref> areas;
    for (int a = 0; a < 2; ++a) {
        auto area = std::make_shared<NSAArea>(a ? "Back" : "Front", a);
        area->affectedChannels.assign(kChannels, a == 0);
        for (int64_t c = a ? kChannels / 2 : 0; c < kChannels; ++c)
            area->affectedChannels[size_t(c)] = true;
        for (int s = 0; s < scenes / 2; ++s) {
            auto scene = std::make_shared<NSAScene>("Scene " + std::to_string(s), s, 2000);
            for (int k = 0; k < 50; ++k)
                scene->generatedSceneData.emplace_back(kChannels, uint8_t(k + s));
            scene->settings.port = 1 + s % 12;
            area->scenes.push_back(scene);
        }
        areas.push_back(area);
    }
    return areas;
}

void BM_BuildShowOf200Scenes(benchmark::State& state) {
    Qor_initCWrapper();
    const auto areas = showData(200);
    // Built only: no device to write into.
    struct : DeviceChoice {
        std::shared_ptr<Qorvane::Qor_Device> currentDevice() const override { return nullptr; }
    } none;
    QorStandAloneManager writer{none};
    writer.logSink = [](const std::string&) {};
    std::vector<std::string> letters;
    for (int f = 0; f < 170; ++f) letters.insert(letters.end(), {"R", "G", "B"});
    writer.settingChannelArray = NSAChannelCreator::channelSettings(letters);
    for (auto _ : state) {
        writer.resetProgress();
        writer.buildAndWriteShow("Amazing Show", areas, kChannels, 25.0 / 10000);
        writer.waitForWrite();
    }
    state.counters["steps_per_s"] = benchmark::Counter(
        double(200 * 50) * double(state.iterations()), benchmark::Counter::kIsRate);
    Qor_finalizeCWrapper();
}
BENCHMARK(BM_BuildShowOf200Scenes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
