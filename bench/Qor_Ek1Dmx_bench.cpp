// Live DMX to an Ek1 node: one universe of 512 channels sent as the 526-byte sequenced
// datagram to an emulated node on loopback, against a bare sendto of the same datagram
// from a plain socket, alternated in the same run. Counters: the mean time of each and
// their ratio (goal: at most 1.3). The send builds its datagram on the stack.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"

namespace {

constexpr const char* Address = "127.0.79.10";

struct Library {
    Library() { Qor_Qorstack::getInstance(); }
    ~Library() { Qor_Qorstack::destroyInstance(); }
};

void sendDmxAgainstSendto(benchmark::State& state) {
    Library library;
    OrbNetEmulatorProcess emulator({{"address", Address},
                                    {"family", "Ostrel__"},
                                    {"serial", "3520"},
                                    {"memory-kib", "128"},
                                    {"record-version", "1"},
                                    {"poll-reply-size", "42"},
                                    {"mode-ack", "0"},
                                    {"record-dmx", "off"},
                                    {"time-limit", "600"}});
    if (!emulator.waitReady()) return state.SkipWithError("the emulator did not start");
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 3520;
    record.memorySizeKiB = 128;
    record.firmwareVersion = 134;
    Qor_OrbNetDevice* made = Qor_Ek1::createDiscovered(Qor_OrbNetConstant::NetDevice_Ek1,
                                                       Qor_HostAddress::getHostByName(Address),
                                                       Qor_HostAddress(255, 0, 0, 0), bus, record);
    auto* device = dynamic_cast<Qor_Ek1*>(made);
    if (!device) return state.SkipWithError("no device");
    device->setPacketWaiters(bus->getPacketWaiters());
    if (!device->open(true)) {
        Qor_Device::DeleteDeviceAndNull(made);
        Qor_OrbNetBus::destroyInstance();
        return state.SkipWithError("the Ek1 did not open (TCP port 2430 taken?)");
    }
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, c * 3);

    const int bare = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(2430);
    inet_pton(AF_INET, Address, &to.sin_addr);
    uint8_t values[512];
    frame.copyTo(values, 512);
    uint16_t sequence = 0;

    using Clock = std::chrono::steady_clock;
    Clock::duration ek1{}, plain{};
    bool ok = universe != nullptr && bare >= 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ok = universe->sendDmx(frame) && ok;
        const auto middle = Clock::now();
        const Qor_OrbNetConstant::KemSequencedDmx datagram(
            Qor_OrbNetConstant::NetDevice_Ek1,
            Qor_OrbNetConstant::KemSequencedDmx::takeSequence(sequence), 512, values, 512);
        ok = ::sendto(bare, &datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&to),
                      sizeof to) == static_cast<ssize_t>(sizeof datagram) &&
             ok;
        const auto end = Clock::now();
        ek1 += middle - start;
        plain += end - middle;
    }
    if (bare >= 0) ::close(bare);
    const double n = static_cast<double>(state.iterations());
    const double ek1Ns = std::chrono::duration<double, std::nano>(ek1).count() / n;
    const double plainNs = std::chrono::duration<double, std::nano>(plain).count() / n;
    state.counters["sendDmx_ns"] = ek1Ns;
    state.counters["sendto_ns"] = plainNs;
    state.counters["ratio"] = plainNs > 0 ? ek1Ns / plainNs : 0;
    Qor_Device::DeleteDeviceAndNull(made);
    Qor_OrbNetBus::destroyInstance();
    if (!ok) state.SkipWithError("a send failed");
}

}  // namespace

BENCHMARK(sendDmxAgainstSendto)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
