// Storage of USB devices against the scripted connection, the device taking 1 ms over each
// request as one busy with its card does (each drive packet; each control request of the
// file store): 1 MiB through one drive of a high-speed device (2048-byte sectors, raw
// sectors) and through the vendor-request file store. Counters: "requests" sent and the
// "ideal" count (3 chunks per 2048-byte sector written, one request per sector read;
// 512-byte blocks written and 64-byte blocks read, plus opening and closing), and "ratio" =
// wall time / (requests x 1 ms), whose goal is at most 1.05 in an optimised build;
// "ratio_to_sleeps" divides by what the fake's 1 ms sleeps really took in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/TestHsFeatureModel.h"
#include "support/Usb/TestUsbModel.h"
#include "support/Usb/UsbStoragePeers.h"

namespace {

constexpr uint64_t Bytes1MiB = 1 << 20;
constexpr uint32_t SectorSize = 2048;
constexpr uint64_t Sectors = Bytes1MiB / SectorSize;

// What a 1 ms sleep of the fake really takes on this machine now, in microseconds.
double measuredSleepMicros() {
    constexpr int Count = 200;
    Qor_HighResolutionTimer timer;
    for (int i = 0; i < Count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return double(timer.getElapsedMicroSeconds()) / Count;
}

void report(benchmark::State& state, uint64_t requests, uint64_t ideal, uint64_t micros,
            double sleepMicros) {
    state.counters["requests"] = double(requests);
    state.counters["ideal"] = double(ideal);
    state.counters["ratio"] = double(micros) / (double(requests) * 1000.0);
    // The same against the sleeps as they last, which overshoot 1 ms on a busy machine.
    state.counters["ratio_to_sleeps"] = double(micros) / (double(requests) * sleepMicros);
}

void MultiDrive(benchmark::State& state, bool write) {
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("drive.img");
    if (!Qor_FatImage::blank(image, 4)) {
        state.SkipWithError("no image");
        return;
    }
    auto transfer = scriptedHsDevice();
    HsDrivePeer peer(*transfer);
    peer.addDrive(0, image, SectorSize);
    auto* device = new TestHsFeatureModel(transfer, {0});
    if (!device->open(true) || device->disk(0)->sectorSize() != SectorSize) {
        state.SkipWithError("device did not open");
        Qor_Device::DeleteDeviceAndNull(device);
        return;
    }
    Qor_IoDiskInterface* disk = device->disk(0);
    const auto data = Qor_ToolRunner::randomBytes(Bytes1MiB, 3);
    std::vector<uint8_t> back(Bytes1MiB);
    // 1 ms per request: the device's time per drive packet, not per USB transfer.
    peer.latencyMs = 1;
    const double sleepMicros = measuredSleepMicros();
    for (auto _ : state) {
        transfer->clearLog();
        Qor_HighResolutionTimer timer;
        const auto result = write ? disk->p_diskWrite(data.data(), 0, Sectors)
                                  : disk->p_diskRead(back.data(), 0, Sectors);
        const uint64_t micros = timer.getElapsedMicroSeconds();
        if (result != RES_OK) state.SkipWithError("transfer failed");
        uint64_t requests = 0;
        for (const auto& bulk : transfer->bulks()) requests += bulk.endpoint == 0x01;
        report(state, requests, write ? 3 * Sectors : Sectors, micros, sleepMicros);
    }
    Qor_Device::DeleteDeviceAndNull(device);
}

void BM_MultiDriveWrite1MiB(benchmark::State& state) { MultiDrive(state, true); }
void BM_MultiDriveRead1MiB(benchmark::State& state) { MultiDrive(state, false); }

class SizedUsbModel : public TestUsbModel {
public:
    using Qor_OrbUsbDevice::setDeviceMemorySize;
    using TestUsbModel::TestUsbModel;
};

void VendorFiles(benchmark::State& state, bool write) {
    auto transfer = TestUsbModel::scripted(0x1A2B, "3-1");
    VrFileStorePeer peer(*transfer);
    auto* device = new SizedUsbModel(transfer, nullptr);
    if (!device->open(true)) {
        state.SkipWithError("device did not open");
        Qor_Device::DeleteDeviceAndNull(device);
        return;
    }
    device->setDeviceMemorySize(64 << 20);
    Qor_OrbUsbVrFileManagerInterface store(true, device);
    const auto data = Qor_ToolRunner::randomBytes(Bytes1MiB, 5);
    peer.setFile("BENCH.BIN", data);
    const double sleepMicros = measuredSleepMicros();
    for (auto _ : state) {
        // The memory-size check re-reads the configuration: not part of the transfer.
        transfer->setLatency(std::chrono::milliseconds(0));
        if (store.getMemorySize() == 0) state.SkipWithError("no memory size");
        transfer->setLatency(std::chrono::milliseconds(1));
        transfer->clearLog();
        Qor_HighResolutionTimer timer;
        std::vector<unsigned char> back;
        const bool ok =
            write ? store.writeFile("BENCH.BIN", data) : store.readFile("BENCH.BIN", back, false);
        const uint64_t micros = timer.getElapsedMicroSeconds();
        if (!ok) state.SkipWithError("transfer failed");
        uint64_t requests = 0;
        for (const auto& control : transfer->controls())
            requests += control.request == 0x03 || control.request == 0x04;
        // Opening and closing; a read ends on the stall after its last whole block.
        const uint64_t ideal = write ? Bytes1MiB / 512 + 2 : Bytes1MiB / 64 + 2;
        // The configuration read that getMemorySize makes is not counted.
        report(state, requests, ideal, micros, sleepMicros);
    }
    Qor_Device::DeleteDeviceAndNull(device);
}

void BM_VendorFileWrite1MiB(benchmark::State& state) { VendorFiles(state, true); }
void BM_VendorFileRead1MiB(benchmark::State& state) { VendorFiles(state, false); }

}  // namespace

BENCHMARK(BM_MultiDriveWrite1MiB)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MultiDriveRead1MiB)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VendorFileWrite1MiB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VendorFileRead1MiB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
