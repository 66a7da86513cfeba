// The calendar's load of a year holding 50 every-day sunrise triggers, against
// as many plain sunrise calls. The load asks the sun once per day it shows
// (cached, whatever the number of triggers); the same load with a sun that
// costs nothing shows how much of it is the walk over each trigger's days.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor.h"
#include "Store/ProjectManager.h"

namespace {

using namespace Plendra;

// The calendar over a store in a folder of its own and a play and write model it never plays.
struct Calendar {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = std::filesystem::temp_directory_path() / "plendra-bench-XXXXXX";
            path = mkdtemp(pattern.data());
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    ProjectManager pm{(folder.path / "Tessaro.sqlite").string()};
    EffectEngine engine{pm};
    // No device: the calendar takes the default place.
    struct : DeviceChoice {
        std::shared_ptr<Qorvane::Qor_Device> currentDevice() const override { return nullptr; }
    } none;
    const PlayWriteViewModel::ChosenDevice device{none};
    QorStandAloneManager writer{none};
    NSADataCreator creator{engine, writer, Platform::DispatchQueue::makeSerial("bench-main")};
    PlayWriteViewModel playWrite{pm, engine, creator, writer, device};
    CalendarViewModel model{pm, playWrite, engine.timeViewModel, none};
};

std::vector<Plendra::CalendarViewModel::SceneTriggers> fiftySunriseTriggers() {
    Plendra::CalendarViewModel::SceneTriggers scene;
    for (int i = 0; i < 50; ++i) {
        Plendra::CalendarTriggerRule rule;
        rule.triggerTimeType = 1;  // sunrise, every day
        rule.triggerTime = int64_t(i) * 60'000;
        scene.rules.push_back(rule);
    }
    return {scene};
}

// Loads of another year each time, so no day is cached from before.
void loadYears(benchmark::State& state, Plendra::CalendarViewModel& model) {
    const auto triggers = fiftySunriseTriggers();
    model.triggerSource = [&] { return triggers; };
    model.currentMonth = 6;
    int64_t year = 2024;
    for (auto _ : state) {
        model.currentYear = year++;
        model.loadCalendarTriggers();
        benchmark::DoNotOptimize(model.timeTriggerArray.size());
    }
}

void BM_CalendarLoad(benchmark::State& state) {
    Calendar calendar;
    loadYears(state, calendar.model);
}
BENCHMARK(BM_CalendarLoad);

// The same load, the sun answered at once.
void BM_CalendarLoadNoSun(benchmark::State& state) {
    Calendar calendar;
    CalendarViewModel& model = calendar.model;
    model.sunTimes = [](int32_t, int32_t, int32_t, double, double, int32_t) {
        return std::pair<int64_t, int64_t>{21'600'000, 64'800'000};
    };
    loadYears(state, model);
}
BENCHMARK(BM_CalendarLoadNoSun);

void BM_PlainSunrise(benchmark::State& state) {
    int32_t day = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            const auto sun = Qorvane::Qor::getSunriseAndSunsetAtPos(
                2024, 6, 1 + (day++ % 30), Plendra::CalendarViewModel::defaultLongitude,
                Plendra::CalendarViewModel::defaultLatitude, 0);
            benchmark::DoNotOptimize(sun);
        }
    }
}
BENCHMARK(BM_PlainSunrise);

}  // namespace
