// Port reads of a USB panel under many callers: 100 threads call readPort (each every 1 ms)
// on a Drune2A over the scripted connection for the benchmark's iterations of 200 ms.
// Counters: "usb_reads_per_s", the port reads that reached the connection per second, whose
// goal is at most 100 (one per 10 ms period whatever the number of callers), and
// "calls_per_s", the readPort calls answered.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "common/OrbDevices/OrbUsb/Drune2/Drune2Panel.h"

namespace {

void HundredReaders(benchmark::State& state) {
    Drune2Panel<Qor_Drune2A> panel;
    if (!panel.device || !panel.device->open(true)) {
        state.SkipWithError("panel did not open");
        return;
    }
    panel.transfer->script(0x08, {ScriptedUsbTransfert::Reply{{0xFE, 0xFF}}});
    uint64_t reads = 0, calls = 0, micros = 0;
    for (auto _ : state) {
        panel.transfer->clearLog();
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> answered{0};
        std::vector<std::thread> readers;
        Qor_HighResolutionTimer timer;
        for (int i = 0; i < 100; ++i)
            readers.emplace_back([&] {
                while (!stop) {
                    unsigned value = 0;
                    if (panel.device->readPort(value)) ++answered;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
        for (std::thread& reader : readers) reader.join();
        micros += timer.getElapsedMicroSeconds();
        calls += answered;
        for (const auto& control : requestsOf(*panel.transfer, 0x08))
            if (control.requestType == 0xC0) ++reads;
    }
    const double seconds = double(micros) / 1e6;
    state.counters["usb_reads_per_s"] = double(reads) / seconds;
    state.counters["calls_per_s"] = double(calls) / seconds;
}
BENCHMARK(HundredReaders)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
