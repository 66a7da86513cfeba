// Live DMX to the Drune wall interfaces on the network: 16 emulated Drune3A at firmware 2.27
// (2 universes each under the agreed AES-256 link, 576-byte datagrams; direct connections) and
// 16 emulated Drune 1 in their older dialect (reverse connections; 8 Drune 1A, 8 Drune 1B, 2
// plain 528-byte universes each) on loopback, 64 universes in all, one tick every 40 ms
// (25 fps). One iteration of tickCost is one tick of the models' universes sent one by one,
// one through a batch (one sendmmsg per tick, as a sender that owns the tick can do, and as the
// app sends) and one of each floor, each timed on the sending thread's CPU clock in the same
// run. Each floor is the same 64 datagrams, formed once, the Drune3A ones enciphered afresh each
// tick as the models encipher theirs (AES-256-CBC with OpenSSL, the key's schedule made once,
// each datagram's chain started from the link's IV), sent the plainest fast way for its sender.
// The batch's floor (goal: within 1.5x) is one sendmmsg of one message per device that the
// kernel cuts into its two datagrams (UDP_SEGMENT), one pass through the stack per device, as
// the batch does. The models sent one by one must have sent each universe's datagram when its
// call returns, so theirs (goal: within 1.5x) is one sendto a datagram; against the batch's
// floor they are reported beside it (models_over_floor), and so are the same datagrams one
// message each in one sendmmsg (per_datagram_sendmmsg). The paced benchmarks report how late each
// tick starts (goal: p99 under 1 ms), the second while another Drune3A, not played, erases its show
// storage (the FAT show folder, then the show memory, each erase acknowledged 300 ms late) over and
// over on another thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1Net.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "Qor_BenchCbc.h"
#include "Qor_BenchFloor.h"
#include "Qor_BenchGsoMmsgFloor.h"
#include "Qor_BenchTicks.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

namespace {

constexpr int Devices = 16;
constexpr uint16_t DevicePort = 2430;
constexpr uint32_t Drune3ASerial = 650100;

std::string address3A(int d) { return "127.0.85." + std::to_string(10 + d); }
std::string addressDrune1(int d) { return "127.0.86." + std::to_string(10 + d); }
// Even ones are 1A, odd ones 1B: the bus chooses the model by serial.
uint32_t serialDrune1(int d) { return d % 2 ? 20001 + d : 1001 + d; }

// The emulators, the opened models, their universes and the floors' datagrams.
struct Rig {
    explicit Rig(bool eraser = false) {
        auto ecc = Qor_ToolRunner::randomBytes(32, 5);
        ecc[0] &= 0x7F;
        iv = Qor_ToolRunner::randomBytes(16, 9);
        secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
        secrets.set("orbnet_emulator.ecc_private", ecc);
        secrets.set("orbnet_emulator.link_iv", iv);
        secrets.set("drune3a.link_iv", iv);
        secrets.set("drune3a.ecc_cloud", Qor_ToolRunner::randomBytes(33, 23));
        secrets.write();
        bus = Qor_OrbNetBus::getInstance();
        const int drune3A = Devices + (eraser ? 1 : 0);
        for (int d = 0; d < drune3A; ++d) {
            OrbNetEmulatorProcess::Settings settings = common(address3A(d));
            settings.insert(settings.end(), {{"family", "Drune_3A"},
                                             {"cipher", "ecc-aes256"},
                                             {"login", "software"},
                                             {"tcp-port", std::to_string(DevicePort)},
                                             {"record-port", std::to_string(DevicePort)},
                                             {"firmware", "227"},
                                             {"memory-kib", "16384"},
                                             {"serial", std::to_string(Drune3ASerial + d)},
                                             {"config-data", drune3ARecord(Drune3ASerial + d)}});
            if (d == Devices) {
                card = temp.file("sd.img");
                if (!Qor_FatImage::make(card, 16, 16, 512)) return;
                settings.insert(
                    settings.end(),
                    {{"disk-image", card}, {"disk-record", "0"}, {"erase-delay-ms", "300"}});
            }
            if (!start(settings)) return;
        }
        // One fixed key for all: the emulators share the private key.
        const std::string line = emulators.back()->readyLine();
        const size_t at = line.find("public-key=");
        if (at == std::string::npos) return;
        secrets.set("drune3a.ecc_qf", Qor_ToolRunner::fromHex(line.substr(at + 11, 66)));
        secrets.write();
        for (int d = 0; d < Devices; ++d) {
            OrbNetEmulatorProcess::Settings settings = common(addressDrune1(d));
            settings.insert(settings.end(), {{"family", "Drune_U1"},
                                             {"dialect", "drune1"},
                                             {"firmware", "121"},
                                             {"memory-kib", "4096"},
                                             {"serial", std::to_string(serialDrune1(d))}});
            if (!start(settings)) return;
        }
        for (int d = 0; d < drune3A; ++d) {
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = Drune3ASerial + d;
            record.directPort = DevicePort;
            record.firmwareVersion = 227;
            record.memorySizeKiB = 16384;
            Qor_OrbNetDevice* device = Qor_Drune3ANet::createDiscovered(
                Qor_OrbNetConstant::NetDevice_Drune3A, Qor_HostAddress::getHostByName(address3A(d)),
                Qor_HostAddress(255, 0, 0, 0), bus, record);
            if (!open(device, d < Devices)) return;
            if (d == Devices) erasing = dynamic_cast<Qor_Drune3ANet*>(device);
        }
        for (int d = 0; d < Devices; ++d) {
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = serialDrune1(d);
            record.firmwareVersion = 121;
            record.memorySizeKiB = 4096;
            if (!open(Qor_Drune1Net::createDiscovered(
                          Qor_OrbNetConstant::NetDevice_Drune1,
                          Qor_HostAddress::getHostByName(addressDrune1(d)),
                          Qor_HostAddress(255, 0, 0, 0), bus, record),
                      true))
                return;
        }
        for (size_t u = 0; u < universes.size(); ++u) {
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        // The first frames wait for the Drune3A links to switch on.
        for (size_t u = 0; u < universes.size(); ++u)
            if (!universes[u]->sendDmx(frames[u])) {
                error = owners[u]->getClassName() + std::string(" at ") +
                        owners[u]->getLocalNetworkAddress().toString() +
                        " did not take its first frame: " + Qor_Object::getLastErrorDescription();
                return;
            }
        error = "the floor's datagrams could not be formed";
        ready = prepareFloor() && (!eraser || erasing);
    }
    ~Rig() {
        for (Qor_OrbNetDevice*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }

    OrbNetEmulatorProcess::Settings common(const std::string& address) const {
        return {{"address", address},
                {"secrets", secrets.path()},
                {"record-dmx", "off"},
                {"time-limit", "900"}};
    }
    static std::string drune3ARecord(uint32_t serial) {
        Qor_Drune3A::GeneralConf record = Qor_Drune3A::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000000u | 41;
        std::vector<uint8_t> bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        return Qor_ToolRunner::toHex(bytes);
    }
    bool start(const OrbNetEmulatorProcess::Settings& settings) {
        emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(settings));
        if (emulators.back()->waitReady()) return true;
        error = "an emulator did not start: " + emulators.back()->errors();
        return false;
    }
    bool open(Qor_OrbNetDevice* device, bool played) {
        if (!device) return false;
        device->setPacketWaiters(bus->getPacketWaiters());
        devices.push_back(device);
        if (!device->open(true)) {
            error =
                device->getClassName() + std::string(": ") + Qor_Object::getLastErrorDescription();
            return false;
        }
        for (uint32_t u = 0; played && u < device->getUniversesCount(); ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            if (!universe || !universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) {
                error = device->getClassName() + std::string(": no output universe");
                return false;
            }
            universes.push_back(universe);
            owners.push_back(device);
        }
        return true;
    }
    bool tick() {
        bool ok = true;
        for (size_t u = 0; u < universes.size(); ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    bool tickBatched() {
        Qor_OrbNetDatagramBatch batch;
        const bool queued = tick();
        return batch.flush() && queued;
    }
    // The datagrams the models send, formed once: encrypted under each Drune3A's own link. The
    // floors encipher the Drune3A ones again each tick, under a key of their own.
    bool prepareFloor() {
        const std::vector<uint8_t> key = Qor_ToolRunner::randomBytes(32, 29);
        if (!cipher.start(EVP_aes_256_cbc(), key, iv)) return false;
        for (size_t u = 0; u < universes.size(); ++u) {
            Qor_OrbNetDevice* device = owners[u];
            const auto index = static_cast<uint16_t>(universes[u]->getUniverseNumber());
            std::vector<uint8_t> values(512, static_cast<uint8_t>(u));
            std::vector<uint8_t> bytes;
            if (auto* drune3A = dynamic_cast<Qor_Drune3ANet*>(device)) {
                uint8_t counter = 0;
                Qor_OrbNetConstant::DatagramSendCryptDmx datagram(
                    Qor_OrbNetConstant::NetDevice_Drune3A, u + 1, index, 100, counter, 0,
                    values.data(), values.size(), 0x1122334455667788ull + u);
                if (!datagram.encrypt(static_cast<Qor_OrbNetEccAesCryptography*>(drune3A)))
                    return false;
                const auto* raw = reinterpret_cast<const uint8_t*>(&datagram);
                bytes.assign(raw, raw + sizeof(datagram));
            } else {
                const Qor_OrbNetConstant::KemDmx2 datagram(Qor_OrbNetConstant::NetDevice_Drune1, 23,
                                                           index, values.data(), values.size());
                const auto* raw = reinterpret_cast<const uint8_t*>(&datagram);
                bytes.assign(raw, raw + sizeof(datagram));
            }
            if (dynamic_cast<Qor_Drune3ANet*>(device)) enciphered.push_back(u);
            const std::string address = device->getLocalNetworkAddress().toString();
            if (!floor.add(address, DevicePort, bytes) ||
                !perDatagram.add(address, DevicePort, bytes) ||
                !perCall.add(address, DevicePort, std::move(bytes)))
                return false;
        }
        return floor.size() == 4u * Devices && floor.datagramSize(0) == 576 &&
               floor.datagramSize(floor.size() - 1) == 528 && perDatagram.size() == floor.size() &&
               perCall.size() == floor.size();
    }
    bool encipher(uint8_t* datagram) {
        using Crypt = Qor_OrbNetConstant::DatagramSendCryptDmx;
        return cipher.encipher(datagram + Crypt::EncryptedOffset, Crypt::EncryptedSize);
    }
    bool tickFloor() {
        for (const size_t d : enciphered)
            if (!encipher(floor.datagram(d))) return false;
        return floor.send();
    }
    bool tickPerDatagram() {
        for (const size_t d : enciphered)
            if (!encipher(perDatagram.datagrams()[d].data())) return false;
        return perDatagram.send();
    }
    bool tickPerCall() {
        for (const size_t d : enciphered)
            if (!encipher(perCall.datagrams()[d].data())) return false;
        return perCall.send();
    }

    TestSecretsFile secrets;
    Qor_ToolRunner::TempDir temp;
    std::string card;
    std::vector<uint8_t> iv;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    std::vector<Qor_OrbNetDevice*> devices;
    std::vector<Qor_DmxUniverse*> universes;
    std::vector<Qor_OrbNetDevice*> owners;
    std::vector<Qor_DmxSecuredBuffer> frames;
    Qor_Drune3ANet* erasing = nullptr;
    BenchCbc cipher;
    std::vector<size_t> enciphered;
    BenchGsoMmsgFloor floor;
    BenchSendmmsgFloor perDatagram;
    BenchSendtoFloor perCall;
    bool ready = false;
    std::string error = "devices could not be opened";
};

void tickCost(benchmark::State& state) {
    BenchLibrary library;
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double models = 0, batched = 0, floor = 0, perDatagram = 0, perCall = 0;
    for (auto _ : state) {
        double start = benchThreadCpuMicroseconds();
        if (!rig.tick()) return state.SkipWithError("a send failed");
        double end = benchThreadCpuMicroseconds();
        models += end - start;
        start = end;
        if (!rig.tickBatched()) return state.SkipWithError("a batched send failed");
        end = benchThreadCpuMicroseconds();
        batched += end - start;
        start = end;
        if (!rig.tickFloor()) return state.SkipWithError("the floor's sendmmsg failed");
        end = benchThreadCpuMicroseconds();
        floor += end - start;
        start = end;
        if (!rig.tickPerDatagram()) return state.SkipWithError("a sendmmsg failed");
        end = benchThreadCpuMicroseconds();
        perDatagram += end - start;
        start = end;
        if (!rig.tickPerCall()) return state.SkipWithError("a sendto failed");
        perCall += benchThreadCpuMicroseconds() - start;
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["models_us_per_tick"] = models / ticks;
    state.counters["batched_us_per_tick"] = batched / ticks;
    state.counters["floor_us_per_tick"] = floor / ticks;
    state.counters["per_datagram_sendmmsg_us_per_tick"] = perDatagram / ticks;
    state.counters["per_call_floor_us_per_tick"] = perCall / ticks;
    state.counters["models_over_per_call_floor"] = perCall > 0 ? models / perCall : 0;
    state.counters["models_over_floor"] = floor > 0 ? models / floor : 0;
    state.counters["batched_over_floor"] = floor > 0 ? batched / floor : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rig.universes.size()));
}
BENCHMARK(tickCost)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void pacedTicks(benchmark::State& state) {
    BenchLibrary library;
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    benchPacedTicks(state, [&rig] { return rig.tick(); });
}
BENCHMARK(pacedTicks)->Iterations(250)->Unit(benchmark::kMillisecond);

void pacedTicksWhileErasing(benchmark::State& state) {
    BenchLibrary library;
    Rig rig(true);
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    std::atomic<bool> stop{false};
    std::atomic<int> erased{0}, failed{0};
    std::thread eraser([&] {
        // Bounded: the paced ticks last 10 s, each erase at least 300 ms.
        for (int e = 0; e < 100 && !stop; ++e) ++(rig.erasing->eraseShow() ? erased : failed);
    });
    benchPacedTicks(state, [&rig] { return rig.tick(); });
    stop = true;
    eraser.join();
    state.counters["erases"] = erased.load();
    state.counters["erases_failed"] = failed.load();
}
BENCHMARK(pacedTicksWhileErasing)->Iterations(250)->Unit(benchmark::kMillisecond);

}  // namespace
