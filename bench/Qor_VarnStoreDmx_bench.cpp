// Live DMX to a Varn 1A on loopback while its settings are stored: six universes sent every
// 40 ms (25 fps) on the caller's thread, and on another thread storeSettings, which holds the
// device mutex through the record write the device answers 1 s late (fault late op=10).
// Counters: the longest gap between two ticks while idle and while the store waits, and
// their ratio (goal: store_gap_ratio at most 1.5). The network universes send under the
// device's DMX lock, not its mutex, so a tick does not wait for the store's late write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OrbDevices/OrbNet/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "Qor_DmxSecuredBuffer.h"
#include "Qor_Qorstack.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Address = "127.0.81.10";
constexpr uint16_t DevicePort = 24310;

struct Rig {
    Rig() {
        Qor_Qorstack::getInstance();
        auto ecc = Qor_ToolRunner::randomBytes(32, 5);
        ecc[0] &= 0x7F;
        const auto iv = Qor_ToolRunner::randomBytes(16, 9);
        secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
        secrets.set("orbnet_emulator.ecc_private", ecc);
        secrets.set("orbnet_emulator.link_iv", iv);
        secrets.set("varn1a.link_iv", iv);
        secrets.write();
        emulator = std::make_unique<OrbNetEmulatorProcess>(
            OrbNetEmulatorProcess::Settings{{"address", Address},
                                            {"family", "Varn__1A"},
                                            {"cipher", "ecc-aes128"},
                                            {"login", "software"},
                                            {"tcp-port", std::to_string(DevicePort)},
                                            {"udp-port", std::to_string(DevicePort)},
                                            {"firmware", "200"},
                                            {"serial", "470005"},
                                            {"secrets", secrets.path()},
                                            {"record-dmx", "off"},
                                            {"time-limit", "600"}});
        if (!emulator->waitReady()) return;
        const std::string line = emulator->readyLine();
        const size_t key = line.find("public-key=");
        if (key == std::string::npos) return;
        secrets.set("varn1a.ecc_qf", Qor_ToolRunner::fromHex(line.substr(key + 11, 66)));
        secrets.write();
        bus = Qor_OrbNetBus::getInstance();
        Qor_OrbNetConstant::DeviceInfo4 record{};
        record.serialNumber = 470005;
        record.directPort = DevicePort;
        record.firmwareVersion = 200;
        record.hwProductCode = 0x80000005u;
        device = dynamic_cast<Qor_Varn1ANet*>(Qor_Varn1ANet::createDiscovered(
            Qor_OrbNetConstant::NetDevice_Varn1A, Qor_HostAddress::getHostByName(Address),
            Qor_HostAddress(255, 0, 0, 0), bus, record));
        if (!device) return;
        device->setPacketWaiters(bus->getPacketWaiters());
        if (!device->open(true)) {
            error = Qor_Object::getLastErrorDescription();
            return;
        }
        for (uint32_t u = 0; u < 6; ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            if (!universe) return;
            universes.push_back(universe);
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        ready = true;
    }
    ~Rig() {
        if (device) {
            Qor_OrbNetDevice* owned = device;
            Qor_Device::DeleteDeviceAndNull(owned);
        }
        Qor_OrbNetBus::destroyInstance();
        Qor_Qorstack::destroyInstance();
    }
    bool tick() {
        bool ok = true;
        for (size_t u = 0; u < universes.size(); ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    // The longest gap between tick starts over `ticks` ticks paced at 40 ms.
    double longestGapMs(int ticks) {
        auto due = Clock::now();
        Clock::time_point last{};
        double longest = 0;
        for (int t = 0; t < ticks; ++t) {
            std::this_thread::sleep_until(due);
            const auto start = Clock::now();
            if (t > 0)
                longest = std::max(longest,
                                   std::chrono::duration<double, std::milli>(start - last).count());
            last = start;
            if (!tick()) return -1;
            due += std::chrono::milliseconds(40);
        }
        return longest;
    }

    TestSecretsFile secrets;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_OrbNetBus* bus = nullptr;
    Qor_Varn1ANet* device = nullptr;
    std::vector<Qor_DmxUniverse*> universes;
    std::vector<Qor_DmxSecuredBuffer> frames;
    bool ready = false;
    std::string error = "the device could not be opened";
};

void storeWhilePlaying(benchmark::State& state) {
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double idle = 0, storing = 0;
    for (auto _ : state) {
        idle = std::max(idle, rig.longestGapMs(25));
        if (!rig.emulator->commandOk("fault late op=10 param=1000 count=1"))
            return state.SkipWithError("no fault");
        rig.device->setConfigDirty();
        std::atomic<bool> stored{false};
        std::thread store([&] { stored = rig.device->storeSettings(true); });
        storing = std::max(storing, rig.longestGapMs(40));
        store.join();
        if (!stored) return state.SkipWithError("the store failed");
    }
    state.counters["idle_gap_ms"] = idle;
    state.counters["store_gap_ms"] = storing;
    state.counters["store_gap_ratio"] = idle > 0 ? storing / idle : 0;
}
BENCHMARK(storeWhilePlaying)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
