// The design app's DMX tick through the app-facing objects against the library's own
// batched tick, in one run: four device emulators on loopback with 16 encrypted universes
// each (576-byte datagrams). The library's tick fills each universe's frame and sends the
// 64 datagrams through one batch. The app's tick asks each universe of its DMX interface,
// sets its 512 values in one call, adds the frame to a batch and sends the batch once.
// Goal: the app's tick within 1.5 times the library's CPU time (`app_over_library`). The
// app's tick by values (`Qor_DmxValueFrames`: the frames given as they are, no library buffer
// each, as the hardware link sends them) is `values_over_library`. The older road, 512 values
// set one by one and a send per universe, is measured beside them (`per_value_over_library`).
#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "Qor_BenchOrbNetRack.h"
#include "Qorvane/Interfaces/Qor_DmxFrameBatch.h"
#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Interfaces/Qor_DmxValueFrames.h"
#include "Qorvane/Qor_Device.h"

namespace {

constexpr int Devices = 4;
constexpr int UniversesPerDevice = 16;

struct Rig {
    Rig() {
        if (!rack.ready) {
            error = rack.error;
            return;
        }
        for (const auto& wrapper : rack.wrappers) {
            auto dmx = wrapper->getInterface<Qorvane::Qor_DmxIoInterface>(
                Qorvane::Qor_InterfaceType::DmxIo);
            if (!dmx || !dmx->setDmxIoMode()) return;
            dmxObjects.push_back(dmx);
            for (int u = 0; u < UniversesPerDevice; ++u)
                if (!dmx->getDmxUniverse(u)->setIoMode(
                        Qorvane::Qor_DmxUniverse::Qor_IoMode::qor_Output))
                    return;
        }
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            buffers.push_back(std::make_unique<Qorvane::Qor_DmxSecurisedBuffer>(512));
            Qor_DmxUniverse* universe =
                rack.devices[u / UniversesPerDevice]->getDmxUniverse(u % UniversesPerDevice);
            if (!universe) return;
            libraryUniverses.push_back(universe);
            frames.emplace_back(512);
        }
        ready = true;
    }
    ~Rig() {
        buffers.clear();
        dmxObjects.clear();
    }

    void fillValues(uint8_t value) {
        for (int c = 0; c < 512; ++c) values[c] = static_cast<uint8_t>(value + c);
    }
    // The library's own tick: each frame filled, all datagrams through one batch.
    bool libraryTick(uint8_t value) {
        fillValues(value);
        bool ok = true;
        Qor_OrbNetDatagramBatch batch;
        for (size_t u = 0; u < libraryUniverses.size(); ++u) {
            frames[u].copyFrom(values.data(), 512);
            ok = libraryUniverses[u]->sendDmx(frames[u]) && ok;
        }
        return batch.flush() && ok;
    }
    // The design app's tick through the objects: whole frames, one batch.
    bool appTick(uint8_t value) {
        fillValues(value);
        batch.clear();
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            Qorvane::Qor_DmxSecurisedBuffer& buffer = *buffers[u];
            buffer.setValues(0, values);
            batch.add(*dmxObjects[u / UniversesPerDevice]->getDmxUniverse(u % UniversesPerDevice),
                      buffer);
        }
        return batch.send();
    }
    // The app's tick by values: the frames as they are, no buffer each.
    bool valuesTick(uint8_t value) {
        fillValues(value);
        valueFrames.clear();
        for (int u = 0; u < Devices * UniversesPerDevice; ++u)
            valueFrames.add(
                *dmxObjects[u / UniversesPerDevice]->getDmxUniverse(u % UniversesPerDevice),
                values);
        return valueFrames.send();
    }
    // The older road: values one by one, a send per universe.
    bool perValueTick(uint8_t value) {
        bool ok = true;
        for (int u = 0; u < Devices * UniversesPerDevice; ++u) {
            Qorvane::Qor_DmxSecurisedBuffer& buffer = *buffers[u];
            for (int c = 0; c < 512; ++c) buffer.setValue(c, static_cast<uint8_t>(value + c));
            ok = dmxObjects[u / UniversesPerDevice]
                     ->getDmxUniverse(u % UniversesPerDevice)
                     ->sendDMX(buffer) &&
                 ok;
        }
        return ok;
    }

    BenchOrbNetRack rack{Devices, UniversesPerDevice, "127.0.79."};
    std::vector<std::shared_ptr<Qorvane::Qor_DmxIoInterface>> dmxObjects;
    std::vector<std::unique_ptr<Qorvane::Qor_DmxSecurisedBuffer>> buffers;
    Qorvane::Qor_DmxFrameBatch batch;
    Qorvane::Qor_DmxValueFrames valueFrames;
    std::vector<Qor_DmxUniverse*> libraryUniverses;
    std::vector<Qor_DmxSecuredBuffer> frames;
    std::array<uint8_t, 512> values{};
    bool ready = false;
    std::string error = "devices could not be opened";
};

double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One iteration is one tick of each road, in turn, so all see the same load.
void tickAppAgainstLibrary(benchmark::State& state) {
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double library = 0, app = 0, byValues = 0, perValue = 0;
    uint8_t value = 0;
    for (auto _ : state) {
        const double start = threadCpuUs();
        if (!rig.libraryTick(++value)) return state.SkipWithError("a library send failed");
        const double libraryEnd = threadCpuUs();
        if (!rig.appTick(++value)) return state.SkipWithError("a batch through the objects failed");
        const double appEnd = threadCpuUs();
        if (!rig.valuesTick(++value)) return state.SkipWithError("a batch by values failed");
        const double valuesEnd = threadCpuUs();
        if (!rig.perValueTick(++value))
            return state.SkipWithError("a send through the objects failed");
        library += libraryEnd - start;
        app += appEnd - libraryEnd;
        byValues += valuesEnd - appEnd;
        perValue += threadCpuUs() - valuesEnd;
    }
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["library_tick_cpu_us"] = library / ticks;
    state.counters["app_tick_cpu_us"] = app / ticks;
    state.counters["values_tick_cpu_us"] = byValues / ticks;
    state.counters["per_value_tick_cpu_us"] = perValue / ticks;
    state.counters["app_over_library"] = library > 0 ? app / library : 0;
    state.counters["values_over_library"] = library > 0 ? byValues / library : 0;
    state.counters["per_value_over_library"] = library > 0 ? perValue / library : 0;
    state.SetItemsProcessed(state.iterations() * 4 * Devices * UniversesPerDevice);
}
BENCHMARK(tickAppAgainstLibrary)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
