// Live DMX to the Parvo 7B and 10A network models: 16 emulated 7B (3 universes each, the fixed
// AES-256 key) and 16 emulated 10A (2 each, the agreed AES-256 link) on loopback, 80 universes
// in all, one tick every 40 ms (25 fps). One benchmark iteration is one tick of the models'
// universes and one tick of the floor, both timed on the sending thread's CPU clock in the
// same run (goal: models within 1.5x of the floor). The floor is the plainest fast way to do
// the same work: AES-256-CBC over the 80 payloads with the key schedule made once at setup,
// as the models keep theirs, only the IV set afresh per datagram; then one sendmmsg of one
// message per device that the kernel cuts into its datagrams (UDP_SEGMENT), one pass
// through the stack per device. The same with one message per datagram (per_datagram_floor)
// is reported beside it. The paced benchmark reports how late each tick starts (goal: p99
// under 1 ms). The show benchmark writes a 102,400-byte image into a 10A whose chunk answers
// come 1 ms late (goal: 200 chunk requests), against 200 bare round trips of the same
// latency on loopback in the same run (goal: within 1.1x).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Parvo10/Qor_Parvo10ANet.h"
#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"
#include "Qor_BenchCbc.h"
#include "Qor_BenchFloor.h"
#include "Qor_BenchGsoMmsgFloor.h"
#include "Qor_BenchTicks.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

namespace {

constexpr int Devices = 16;
constexpr uint16_t DevicePort = 2430;

std::string address7B(int d) { return "127.0.81." + std::to_string(10 + d); }
std::string address10A(int d) { return "127.0.82." + std::to_string(10 + d); }

OrbNetEmulatorProcess::Settings common(const std::string& address, const std::string& path) {
    return {{"address", address}, {"secrets", path}, {"record-dmx", "off"}, {"time-limit", "900"}};
}

// The emulators, the opened models, their universes and the floors' datagrams.
struct Rig {
    explicit Rig(int devices7B = Devices, int devices10A = Devices) {
        auto ecc = Qor_ToolRunner::randomBytes(32, 5);
        ecc[0] &= 0x7F;
        iv = Qor_ToolRunner::randomBytes(16, 9);
        key = Qor_ToolRunner::randomBytes(32, 7);
        secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
        secrets.set("orbnet_emulator.ecc_private", ecc);
        secrets.set("orbnet_emulator.link_iv", iv);
        secrets.set("orbnet_emulator.aes_key", key);
        secrets.set("parvo7b.aes_key", key);
        secrets.set("parvo7b.aes_iv", iv);
        secrets.set("parvo10a.link_iv", iv);
        secrets.write();
        bus = Qor_OrbNetBus::getInstance();
        for (int d = 0; d < devices7B; ++d) {
            auto settings = common(address7B(d), secrets.path());
            settings.insert(settings.end(), {{"family", "Parvo_7B"},
                                             {"cipher", "simple-aes"},
                                             {"mode-ack", "0"},
                                             {"erase-ack", "none"},
                                             {"firmware", "124"},
                                             {"serial", std::to_string(107100 + d)}});
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(settings));
            if (!emulators.back()->waitReady()) return;
        }
        for (int d = 0; d < devices10A; ++d) {
            auto settings = common(address10A(d), secrets.path());
            settings.insert(settings.end(), {{"family", "PARVO10A"},
                                             {"cipher", "ecc-aes256"},
                                             {"login", "software"},
                                             {"tcp-port", std::to_string(DevicePort)},
                                             {"record-port", std::to_string(DevicePort)},
                                             {"firmware", "26"},
                                             {"memory-kib", "102400"},
                                             {"show-memory", "102400"},
                                             {"serial", std::to_string(175100 + d)}});
            emulators.push_back(std::make_unique<OrbNetEmulatorProcess>(settings));
            if (!emulators.back()->waitReady()) return;
        }
        if (devices10A > 0) {
            // One fixed key for all: the emulators share the private key.
            const std::string line = emulators.back()->readyLine();
            const size_t at = line.find("public-key=");
            if (at == std::string::npos) return;
            secrets.set("parvo10a.ecc_qf", Qor_ToolRunner::fromHex(line.substr(at + 11, 66)));
            secrets.write();
        }
        for (int d = 0; d < devices7B; ++d) {
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 107100 + d;
            record.firmwareVersion = 124;
            if (!open(Qor_Parvo7BNet::createDiscovered(Qor_OrbNetConstant::NetDevice_Parvo7B,
                                                       Qor_HostAddress::getHostByName(address7B(d)),
                                                       Qor_HostAddress(255, 0, 0, 0), bus, record)))
                return;
        }
        for (int d = 0; d < devices10A; ++d) {
            Qor_OrbNetConstant::DeviceInfo4 record{};
            record.serialNumber = 175100 + d;
            record.directPort = DevicePort;
            record.firmwareVersion = 26;
            record.memorySizeKiB = 102400;
            record.hwProductCode = 0x80000005u;
            if (!open(
                    Qor_Parvo10ANet::createDiscovered(Qor_OrbNetConstant::NetDevice_Parvo10A,
                                                      Qor_HostAddress::getHostByName(address10A(d)),
                                                      Qor_HostAddress(255, 0, 0, 0), bus, record)))
                return;
        }
        for (size_t u = 0; u < universes.size(); ++u) {
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        // The first tick waits for the 10A links to switch on.
        if (!tick()) return;
        ready = prepareFloor();
    }
    ~Rig() {
        for (Qor_OrbNetDevice*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }

    bool open(Qor_OrbNetDevice* device) {
        if (!device) return false;
        device->setPacketWaiters(bus->getPacketWaiters());
        devices.push_back(device);
        if (!device->open(true)) {
            error = Qor_Object::getLastErrorDescription();
            return false;
        }
        for (uint32_t u = 0; u < device->getUniversesCount(); ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            if (!universe || !universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) return false;
            universes.push_back(universe);
            targets.push_back(device->getLocalNetworkAddress().toString());
        }
        return true;
    }
    bool tick() {
        bool ok = true;
        for (size_t u = 0; u < universes.size(); ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }
    // 576-byte datagrams whose last 544 bytes are encrypted afresh on every tick.
    bool prepareFloor() {
        if (!cipher.start(EVP_aes_256_cbc(), key, iv)) return false;
        const std::vector<uint8_t> bytes(576, 0x5A);
        for (const std::string& target : targets)
            if (!floor.add(target, DevicePort, bytes) ||
                !perDatagram.add(target, DevicePort, bytes))
                return false;
        return floor.size() > 0 && floor.size() == universes.size();
    }
    // The key schedule stays; only the IV starts each datagram's chain again.
    bool encrypt(uint8_t* datagram) { return cipher.encipher(datagram + 32, 544); }
    bool tickFloor() {
        for (size_t d = 0; d < floor.size(); ++d)
            if (!encrypt(floor.datagram(d))) return false;
        return floor.send();
    }
    bool tickPerDatagramFloor() {
        for (std::vector<uint8_t>& datagram : perDatagram.datagrams())
            if (!encrypt(datagram.data())) return false;
        return perDatagram.send();
    }

    TestSecretsFile secrets;
    std::vector<uint8_t> iv, key;
    Qor_OrbNetBus* bus = nullptr;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
    std::vector<Qor_OrbNetDevice*> devices;
    std::vector<Qor_DmxUniverse*> universes;
    std::vector<std::string> targets;
    std::vector<Qor_DmxSecuredBuffer> frames;
    BenchCbc cipher;
    BenchGsoMmsgFloor floor;
    BenchSendmmsgFloor perDatagram;
    bool ready = false;
    std::string error = "devices could not be opened";
};

void tickCost(benchmark::State& state) {
    BenchLibrary library;
    Rig rig;
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    double models = 0, floor = 0, perDatagram = 0;
    for (auto _ : state) {
        double start = benchThreadCpuMicroseconds();
        if (!rig.tick()) return state.SkipWithError("a send failed");
        double end = benchThreadCpuMicroseconds();
        models += end - start;
        start = end;
        if (!rig.tickFloor()) return state.SkipWithError("the floor failed");
        end = benchThreadCpuMicroseconds();
        floor += end - start;
        start = end;
        if (!rig.tickPerDatagramFloor()) return state.SkipWithError("a per-datagram send failed");
        perDatagram += benchThreadCpuMicroseconds() - start;
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["models_us_per_tick"] = models / ticks;
    state.counters["floor_us_per_tick"] = floor / ticks;
    state.counters["per_datagram_floor_us_per_tick"] = perDatagram / ticks;
    state.counters["models_over_floor"] = floor > 0 ? models / floor : 0;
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

// `count` bare request and answer exchanges on loopback with a peer of ours that answers
// each 536-byte request with 22 bytes 1 ms after it arrives.
double bareRoundTripsMs(int count) {
    const int peer = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int link = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.82.200", &target.sin_addr);
    socklen_t length = sizeof target;
    const timeval wait{1, 0};
    bool ok = peer >= 0 && link >= 0 &&
              bind(peer, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 &&
              getsockname(peer, reinterpret_cast<sockaddr*>(&target), &length) == 0 &&
              setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0 &&
              setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0;
    std::thread answering([&] {
        // The emulator polls until a late answer is due, so it is never late by a timer's
        // slack; the default 50 us here would make every round trip longer than the device's.
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        uint8_t request[600];
        for (int r = 0; ok && r < count; ++r) {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            if (recvfrom(peer, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from),
                         &size) <= 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sendto(peer, request, 22, 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    });
    std::vector<uint8_t> request(536, 0x11);
    uint8_t answer[64];
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; ok && r < count; ++r)
        ok = sendto(link, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&target),
                    sizeof target) == static_cast<ssize_t>(request.size()) &&
             recv(link, answer, sizeof answer, 0) > 0;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    answering.join();
    if (peer >= 0) close(peer);
    if (link >= 0) close(link);
    return ok ? ms : -1;
}

long countOf(OrbNetEmulatorProcess& emulator, const std::string& what) {
    const std::string answer = emulator.command("count " + what);
    return answer.rfind("ok ", 0) == 0 ? std::stol(answer.substr(3)) : -1;
}

// A 102,400-byte show image into one 10A whose every chunk is answered 1 ms late, against
// 200 bare round trips of the same latency, in turn.
void showWrite(benchmark::State& state) {
    BenchLibrary library;
    Rig rig(0, 1);
    if (!rig.ready) return state.SkipWithError(rig.error.c_str());
    auto* device = dynamic_cast<Qor_Parvo10ANet*>(rig.devices.front());
    OrbNetEmulatorProcess& emulator = *rig.emulators.front();
    if (!device || !emulator.commandOk("fault late op=114 param=1"))
        return state.SkipWithError("no delayed device");
    std::vector<uint8_t> image(102400, 0x11);
    image[0] = 3;
    const uint32_t size = static_cast<uint32_t>(image.size());
    std::memcpy(&image[4], &size, 4);
    double wallMs = 0, bareMs = 0;
    const long chunksBefore = countOf(emulator, "tcp 114");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!device->writeBinaryShow(image)) return state.SkipWithError("the write failed");
        wallMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double bare = bareRoundTripsMs(200);
        if (bare < 0) return state.SkipWithError("the bare round trips failed");
        bareMs += bare;
    }
    const double writes = static_cast<double>(state.iterations());
    state.counters["write_ms"] = wallMs / writes;
    state.counters["bare_200_round_trips_ms"] = bareMs / writes;
    state.counters["write_over_bare"] = bareMs > 0 ? wallMs / bareMs : 0;
    state.counters["chunk_requests_per_write"] =
        static_cast<double>(countOf(emulator, "tcp 114") - chunksBefore) / writes;
}
BENCHMARK(showWrite)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
