// Live DMX to network devices: 64 universes of 512 channels per 40 ms tick, sent as
// OrbNet datagrams to four device emulators on loopback (16 universes each), plain
// (528 bytes) and encrypted under the agreed ECC-AES link (576 bytes). One iteration of
// the tick benchmarks is one tick over the 64 universes: its CPU time is the cost per
// tick (goal: under 1 ms encrypted). The paced benchmark sends every 40 ms and reports
// how late each tick's sends start and how long they take. `batched` sends each tick's
// datagrams through one batch (one system call per 64) instead of one call each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbDevices/TestOrbNetModel.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace {

constexpr int Devices = 4;
constexpr int UniversesPerDevice = 16;
const Qor_DmxUniverse::DongleInfo kOutput = {512, true, true, false};

// The universes of 512 channels a model would build, plain or under the link cipher.
struct PlainUniverse : Qor_OrbNetDmxUniverse {
    PlainUniverse(uint32_t index, Qor_OrbNetDevice* device)
        : Qor_Object("Qor_OrbNetDmxUniverse"), Qor_OrbNetDmxUniverse(index, device, kOutput) {}
    uint32_t getHwDmxBufferSize() const override { return 512; }
};
struct CryptUniverse : Qor_OrbNetCryptDmxUniverse {
    CryptUniverse(uint32_t index, Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher)
        : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
          Qor_OrbNetCryptDmxUniverse(index, device, cipher, kOutput) {}
    uint32_t getHwDmxBufferSize() const override { return 512; }
};

// Emulators, devices and universes for one kind of datagram.
struct Rig {
    explicit Rig(bool encrypted) {
        const auto prefix = Qor_ToolRunner::randomBytes(15, 3);
        auto ecc = Qor_ToolRunner::randomBytes(32, 5);
        ecc[0] &= 0x7F;
        const auto iv = Qor_ToolRunner::randomBytes(16, 9);
        secrets.set("login_key_prefix", prefix);
        secrets.set("orbnet_emulator.ecc_private", ecc);
        secrets.set("orbnet_emulator.link_iv", iv);
        secrets.write();
        // The plain datagrams of a family without a link, the encrypted ones of a family on
        // the plain test model with the AES-128 link (the Parvo 11 has its own benchmark).
        const auto type =
            encrypted ? Qor_OrbNetConstant::NetDevice_Varn1A : Qor_OrbNetConstant::NetDevice_Drune1;
        bus = Qor_OrbNetBus::getInstance();
        for (int d = 0; d < Devices; ++d) {
            const std::string address = "127.0.78." + std::to_string(10 + d + (encrypted ? 10 : 0));
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(
                OrbNetEmulatorProcess::Settings{{"address", address},
                                                {"family", encrypted ? "Varn__1A" : "Drune_U1"},
                                                {"cipher", encrypted ? "ecc-aes128" : "none"},
                                                {"secrets", secrets.path()},
                                                {"record-dmx", "off"},
                                                {"time-limit", "600"}}));
            if (!emulators.back()->waitReady()) return;
            if (encrypted) {
                const std::string ready = emulators.back()->readyLine();
                const size_t key = ready.find("public-key=");
                if (key == std::string::npos) return;
                secrets.set(Qor_OrbNetConstant::secretName(type, "ecc_qf"),
                            Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
                secrets.set(Qor_OrbNetConstant::secretName(type, "link_iv"), iv);
                secrets.write();
            }
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 1000001;
            record.directPort = 2431;
            auto* device = static_cast<TestOrbNetModel*>(
                TestOrbNetModel::createDiscovered(type, Qor_HostAddress::getHostByName(address),
                                                  Qor_HostAddress(255, 0, 0, 0), bus, record));
            device->setPacketWaiters(bus->getPacketWaiters());
            devices.push_back(device);
            if (!device->open(true) || !device->setDmxIoMode()) {
                error = Qor_Object::getLastErrorDescription();
                return;
            }
            if (encrypted && !device->hasAgreedKey()) return;
            for (int u = 0; u < UniversesPerDevice; ++u) {
                if (encrypted)
                    universes.push_back(std::make_unique<CryptUniverse>(
                        u, device, static_cast<Qor_OrbCryptography*>(device)));
                else
                    universes.push_back(std::make_unique<PlainUniverse>(u, device));
                universes.back()->setIoMode(Qor_DmxUniverse::IoMode_Output);
            }
        }
        for (size_t u = 0; u < universes.size(); ++u) {
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        ready = universes.size() == Devices * UniversesPerDevice;
    }
    ~Rig() {
        universes.clear();
        for (TestOrbNetModel*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }
    bool tick(bool batched) {
        if (!batched) return sendAll();
        // The tick's datagrams leave together, in one system call per 64.
        Qor_OrbNetDatagramBatch batch;
        const bool queued = sendAll();
        return batch.flush() && queued;
    }
    bool sendAll() {
        bool ok = true;
        for (size_t u = 0; u < universes.size(); ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }

    TestSecretsFile secrets;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    std::vector<TestOrbNetModel*> devices;
    std::vector<std::unique_ptr<Qor_OrbNetDmxUniverse>> universes;
    std::vector<Qor_DmxSecuredBuffer> frames;
    bool ready = false;
    std::string error = "devices could not be opened";
};

// The library lives for one benchmark: its pool and networks serve the rig.
struct Library {
    Library() { Qor_Qorstack::getInstance(); }
    ~Library() { Qor_Qorstack::destroyInstance(); }
};

void tickCost(benchmark::State& state) {
    Library library;
    Rig rig(state.range(0) != 0);
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    const bool batched = state.range(1) != 0;
    for (auto _ : state)
        if (!rig.tick(batched)) return state.SkipWithError("a send failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rig.universes.size()));
}
BENCHMARK(tickCost)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"encrypted", "batched"})
    ->Unit(benchmark::kMicrosecond);

void pacedTicks(benchmark::State& state) {
    Library library;
    Rig rig(state.range(0) != 0);
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    using Clock = std::chrono::steady_clock;
    auto due = Clock::now() + std::chrono::milliseconds(40);
    double lateMax = 0, lateSum = 0, sendMax = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        if (!rig.tick(state.range(1) != 0)) return state.SkipWithError("a send failed");
        const auto end = Clock::now();
        const double late = std::chrono::duration<double, std::micro>(start - due).count();
        lateMax = std::max(lateMax, late);
        lateSum += late;
        sendMax = std::max(sendMax, std::chrono::duration<double, std::micro>(end - start).count());
        due += std::chrono::milliseconds(40);
        ++ticks;
    }
    state.counters["late_us_max"] = lateMax;
    state.counters["late_us_mean"] = ticks ? lateSum / static_cast<double>(ticks) : 0;
    state.counters["tick_send_us_max"] = sendMax;
}
BENCHMARK(pacedTicks)
    ->Args({1, 1})
    ->ArgNames({"encrypted", "batched"})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
