// Live DMX to Parvo 11 network devices: 64 universes to 16 emulated Parvo 11 A (4 each) on
// loopback, one tick every 40 ms (25 fps). One benchmark iteration is one tick of each of
// three senders, timed on the sending thread's CPU clock, so the ratios come from one run:
//   aes128  - the devices' own universes: 576-byte datagrams under the agreed AES-128 link
//             (goal: under 0.5 ms per tick);
//   aes128_batched - the same, the tick's datagrams leaving through one batch (one
//             sendmmsg per 64) as a sender that owns the tick can do;
//   plain   - plain 528-byte universes on the same devices;
//   floor   - 64 already-encrypted 576-byte datagrams sent the plainest fast way: one
//             sendmmsg of one message per device that the kernel cuts into its 4 datagrams
//             (UDP_SEGMENT), one pass through the stack per device, what the kernel costs at
//             least (goal: aes128 within 1.5x of it);
//   per_datagram_sendmmsg - the same datagrams, one message each, reported beside it.
// The paced benchmark sends the devices' universes every 40 ms and reports how late each
// tick starts (goal: p99 under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "Qor_BenchFloor.h"
#include "Qor_BenchGsoMmsgFloor.h"
#include "Qor_BenchLoopbackVarn.h"
#include "Qor_BenchTicks.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace {

constexpr int Devices = 16;
constexpr uint32_t UniversesPerDevice = 4;
constexpr uint16_t DevicePort = 2430;
const Qor_DmxUniverse::DongleInfo kOutput = {512, true, true, false};

struct PlainUniverse : Qor_OrbNetDmxUniverse {
    PlainUniverse(uint32_t index, Qor_OrbNetDevice* device)
        : Qor_Object("Qor_OrbNetDmxUniverse"), Qor_OrbNetDmxUniverse(index, device, kOutput) {}
    uint32_t getHwDmxBufferSize() const override { return 512; }
};

std::string deviceAddress(int d) { return "127.0.79." + std::to_string(10 + d); }

// The emulators, the opened leaves, their universes and those of the two comparisons.
struct Rig {
    Rig() {
        benchLinkSecrets(secrets, "parvo11a");
        bus = Qor_OrbNetBus::getInstance();
        for (int d = 0; d < Devices; ++d) {
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(
                OrbNetEmulatorProcess::Settings{{"address", deviceAddress(d)},
                                                {"family", "Parvo11A"},
                                                {"cipher", "ecc-aes128"},
                                                {"login", "software"},
                                                {"tcp-port", std::to_string(DevicePort)},
                                                {"record-port", std::to_string(DevicePort)},
                                                {"firmware", "200"},
                                                {"serial", std::to_string(1000100 + d)},
                                                {"secrets", secrets.path()},
                                                {"record-dmx", "off"},
                                                {"time-limit", "900"}}));
            if (!emulators.back()->waitReady()) return;
        }
        // One fixed key for all: the emulators share the private key.
        if (!benchModelPublicKey(secrets, *emulators.front(), "parvo11a")) return;
        for (int d = 0; d < Devices; ++d) {
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 1000100 + d;
            record.directPort = DevicePort;
            record.firmwareVersion = 200;
            record.hwProductCode = 0x80000005u;
            auto* device = dynamic_cast<Qor_Parvo11ANet*>(
                Qor_Parvo11ANet::createDiscovered(Qor_OrbNetConstant::NetDevice_Parvo11A,
                                                  Qor_HostAddress::getHostByName(deviceAddress(d)),
                                                  Qor_HostAddress(255, 0, 0, 0), bus, record));
            if (device) device->setPacketWaiters(bus->getPacketWaiters());
            devices.push_back(device);
            if (!device || !device->open(true)) {
                error = Qor_Object::getLastErrorDescription();
                return;
            }
            for (uint32_t u = 0; u < UniversesPerDevice; ++u) {
                Qor_DmxUniverse* universe = device->getDmxUniverse(u);
                if (!universe) return;
                crypt.push_back(universe);
                plain.push_back(std::make_unique<PlainUniverse>(u, device));
                plain.back()->setIoMode(Qor_DmxUniverse::IoMode_Output);
            }
        }
        for (size_t u = 0; u < crypt.size(); ++u) {
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        // The first encrypted tick waits for the devices to switch their links on.
        if (!tickEncrypted()) return;
        ready = prepareFloor();
    }
    ~Rig() {
        plain.clear();
        for (Qor_Parvo11ANet*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }

    bool tickEncrypted() {
        bool ok = true;
        for (size_t u = 0; u < crypt.size(); ++u) ok = crypt[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    bool tickEncryptedBatched() {
        Qor_OrbNetDatagramBatch batch;
        const bool queued = tickEncrypted();
        return batch.flush() && queued;
    }
    bool tickPlain() {
        bool ok = true;
        for (size_t u = 0; u < plain.size(); ++u) ok = plain[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    // 64 datagrams of the encrypted size, encrypted once under the first device's link.
    bool prepareFloor() {
        for (size_t u = 0; u < crypt.size(); ++u) {
            std::vector<uint8_t> values(512, static_cast<uint8_t>(u));
            uint8_t counter = 0;
            Qor_OrbNetConstant::DatagramSendCryptDmx datagram(
                Qor_OrbNetConstant::NetDevice_Parvo11A, u + 1, static_cast<uint16_t>(u % 4), 100,
                counter, 0, values.data(), values.size(), 0x1122334455667788ull + u);
            if (!datagram.encrypt(static_cast<Qor_OrbCryptography*>(devices.front()))) return false;
            const auto* raw = reinterpret_cast<const uint8_t*>(&datagram);
            const std::vector<uint8_t> bytes(raw, raw + sizeof(datagram));
            const std::string address = deviceAddress(static_cast<int>(u / UniversesPerDevice));
            if (!floor.add(address, DevicePort, bytes) ||
                !perDatagram.add(address, DevicePort, bytes))
                return false;
        }
        return floor.size() == crypt.size() && floor.datagramSize(0) == 576;
    }

    TestSecretsFile secrets;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    std::vector<Qor_Parvo11ANet*> devices;
    std::vector<Qor_DmxUniverse*> crypt;
    std::vector<std::unique_ptr<Qor_OrbNetDmxUniverse>> plain;
    std::vector<Qor_DmxSecuredBuffer> frames;
    BenchGsoMmsgFloor floor;
    BenchSendmmsgFloor perDatagram;
    bool ready = false;
    std::string error = "devices could not be opened";
};

// Each iteration: one tick of each sender, 40 ms apart in total, each timed on the CPU.
void tickCost(benchmark::State& state) {
    BenchLibrary library;
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double aes = 0, batched = 0, plain = 0, floor = 0, perDatagram = 0;
    for (auto _ : state) {
        double start = benchThreadCpuMicroseconds();
        if (!rig.tickEncrypted()) return state.SkipWithError("an encrypted send failed");
        double end = benchThreadCpuMicroseconds();
        aes += end - start;
        start = end;
        if (!rig.tickEncryptedBatched()) return state.SkipWithError("a batched send failed");
        end = benchThreadCpuMicroseconds();
        batched += end - start;
        start = end;
        if (!rig.tickPlain()) return state.SkipWithError("a plain send failed");
        end = benchThreadCpuMicroseconds();
        plain += end - start;
        start = end;
        if (!rig.floor.send()) return state.SkipWithError("the floor's sendmmsg failed");
        end = benchThreadCpuMicroseconds();
        floor += end - start;
        start = end;
        if (!rig.perDatagram.send()) return state.SkipWithError("sendmmsg failed");
        perDatagram += benchThreadCpuMicroseconds() - start;
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["aes128_us_per_tick"] = aes / ticks;
    state.counters["aes128_batched_us_per_tick"] = batched / ticks;
    state.counters["aes128_batched_over_floor"] = floor > 0 ? batched / floor : 0;
    state.counters["plain_us_per_tick"] = plain / ticks;
    state.counters["floor_us_per_tick"] = floor / ticks;
    state.counters["per_datagram_sendmmsg_us_per_tick"] = perDatagram / ticks;
    state.counters["aes128_over_plain"] = plain > 0 ? aes / plain : 0;
    state.counters["aes128_over_floor"] = floor > 0 ? aes / floor : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rig.crypt.size()));
}
BENCHMARK(tickCost)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// 25 ticks a second of the devices' universes: how late each tick's sends start.
void pacedTicks(benchmark::State& state) {
    BenchLibrary library;
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    benchPacedTicks(state, [&rig] { return rig.tickEncrypted(); });
}
BENCHMARK(pacedTicks)->Iterations(250)->Unit(benchmark::kMillisecond);

}  // namespace
