// A Parvo 11A firmware update (243,228 bytes, key block, 951 blocks each followed by a status
// poll) into the scripted bootloader taking 1 ms over every request. Counters: "requests"
// sent, "ratio" = wall time / (requests x 1 ms), whose goal is at most 1.05 in an optimised
// build, and "ratio_to_sleeps" against what the fake's 1 ms sleeps really took in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MasterObject.h"
#include "support/Firmware/TestFirmwareImages.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbTransfert.h"

namespace {

double measuredSleepMicros() {
    constexpr int Count = 200;
    Qor_HighResolutionTimer timer;
    for (int i = 0; i < Count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return double(timer.getElapsedMicroSeconds()) / Count;
}

void BootloaderFlash(benchmark::State& state) {
    Qor_MasterObject::instance();
    Qor_ToolRunner::TempDir folder;
    Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    TestFirmwareImages::write(folder.path(), "Qor_Parvo11A_Firmware", 0);
    ScriptedUsbIdentity identity;
    identity.pid = Qor_Parvo11A_BL::Facts.pid;
    identity.bcd = 0x0200;  // a bootloader of the new keys: the STABLE image
    auto transfer = std::make_shared<ScriptedUsbTransfert>(identity);
    auto* device = new Qor_Parvo11A_BL(transfer, nullptr);
    if (!device->open(false)) {
        state.SkipWithError("open failed");
        return;
    }
    transfer->setLatency(std::chrono::milliseconds(1));
    const double sleepMicros = measuredSleepMicros();
    uint64_t requests = 0, micros = 0;
    for (auto _ : state) {
        transfer->clearLog();
        Qor_HighResolutionTimer timer;
        if (!device->updateFirmware(Qor_FirmwareChannel_Stable)) {
            state.SkipWithError(
                ("update failed: " + std::to_string(Qor_Object::getLastError())).c_str());
            break;
        }
        micros += timer.getElapsedMicroSeconds();
        requests += transfer->controls().size();
    }
    if (requests) {
        state.counters["requests"] = double(requests) / double(state.iterations());
        state.counters["ratio"] = double(micros) / (double(requests) * 1000.0);
        state.counters["ratio_to_sleeps"] = double(micros) / (double(requests) * sleepMicros);
    }
    Qor_Device::DeleteDeviceAndNull(device);
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
}

}  // namespace

BENCHMARK(BootloaderFlash)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
