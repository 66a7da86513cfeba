// Discovery against a hostile host: the library and one emulated Varn 1A in network namespaces
// of their own, and a sender of forged discovery replies (one for each free address of the
// /24, each with a serial of its own) beside the host. Each run is timed beside a baseline run
// without forged replies. Goals: the real device listed within 2 s of the enumeration's start
// under 250 forged replies a second (counter "discovery_ms"), getDeviceCount answering at once
// ("count_ms_max"), exit not waiting for the checks ("exit_ms"), and memory flat within 16 MB
// over a flood of 10,000 datagrams a second ("rss_growth_mb"; the flood is scaled to a few
// seconds for CI, and its figure is reported beside the same time without a flood).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "Qor_BenchLoopbackVarn.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Network/ForgedOrbNetReplies.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

#if defined(__SANITIZE_ADDRESS__)
// The growth measured is the program's own: AddressSanitizer's quarantine of freed blocks
// (256 MB by default) would otherwise count every allocation made during the flood.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
}
#endif

namespace {

constexpr const char* Host = "10.77.0.1";
constexpr const char* Forger = "10.77.0.6";
constexpr const char* DeviceAddress = "10.77.0.5";

double residentMb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The host side in a namespace the benchmark's thread enters, the device in another one
// behind the veth; the library with its OrbNet bus enabled. Left and removed at the end.
class Rig {
public:
    Rig() {
        const std::string reason = TestNetNamespace::unavailableReason();
        if (!reason.empty()) {
            error = reason;
            return;
        }
        if (OrbNetEmulatorProcess::programPath().empty()) {
            error = "no emulator program";
            return;
        }
        host = std::make_unique<TestNetNamespace>();
        side = std::make_unique<TestNetNamespace>();
        if (!host->isReady() || !side->isReady() ||
            !host->addVethPair({"10.77.0.1/24", "10.77.0.6/24"}, true) ||
            !host->ip("link set vb netns " + side->name()) ||
            !side->ip("addr add 10.77.0.5/24 dev vb") || !side->ip("link set vb up")) {
            error = "namespaces could not be made";
            return;
        }
        original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + host->name()).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = original >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
        if (target >= 0) close(target);
        if (!entered) {
            error = "could not enter the namespace";
            return;
        }
        benchLinkSecrets(secrets, "varn1a");
        emulator = std::make_unique<OrbNetEmulatorProcess>(
            OrbNetEmulatorProcess::Settings{{"address", DeviceAddress},
                                            {"family", "Varn__1A"},
                                            {"cipher", "ecc-aes128"},
                                            {"broadcast", "255.255.255.255"},
                                            {"broadcast", "10.77.0.255"},
                                            {"peer-net", "10.77.0.0/24"},
                                            {"login", "software"},
                                            {"tcp-port", "24310"},
                                            {"record-port", "24310"},
                                            {"serial", "470005"},
                                            {"firmware", "200"},
                                            {"secrets", secrets.path()},
                                            {"time-limit", "300"}},
            side->name());
        if (!emulator->waitReady()) {
            error = "emulator did not start: " + emulator->errors();
            return;
        }
        if (!benchModelPublicKey(secrets, *emulator, "varn1a")) {
            error = "the emulator gave no public key";
            return;
        }
        library = Qor_Qorstack::getInstance();
        library->setSoftware(static_cast<Qor_SoftwareCode>(5), "Bench",
                             Qor_Qorstack::StandardSoftwareProfile());
        library->getNetworksManager()->getUsedNetworks(true);
        if (!library->enableBus(Qor_BusType_OrbNet)) {
            error = "no OrbNet bus";
            return;
        }
        bus = Qor_OrbNetBus::getInstance();
        ready = true;
    }
    ~Rig() {
        forger.reset();
        if (Qor_Qorstack::pInstance()) Qor_Qorstack::destroyInstance();
        if (original >= 0) {
            setns(original, CLONE_NEWNET);
            close(original);
        }
        emulator.reset();
        side.reset();
        host.reset();
    }
    bool listed() {
        return bus && bus->getDeviceWithIp(Qor_HostAddress::getHostByName(DeviceAddress));
    }
    void startForger(uint32_t perSecond, uint32_t limitMs, bool withNoise = false) {
        forger = std::make_unique<ForgedOrbNetReplies>(Forger, Host);
        std::vector<std::vector<uint8_t>> datagrams;
        uint32_t serial = 3000000;
        for (const auto& reply : ForgedOrbNetReplies::sweep("10.77.0.", 2, 254, {5, 6}, serial)) {
            datagrams.push_back(ForgedOrbNetReplies::bytes(reply));
            if (!withNoise) continue;
            // Random bytes of every length behind a known header, as a fuzzing host sends.
            std::vector<uint8_t> noise = Qor_ToolRunner::randomBytes(10 + serial % 1000, serial);
            std::copy(datagrams.back().begin(), datagrams.back().begin() + 10, noise.begin());
            datagrams.push_back(noise);
            ++serial;
        }
        forger->startFlood(std::move(datagrams), perSecond, limitMs);
    }

    std::unique_ptr<TestNetNamespace> host, side;
    int original = -1;
    TestSecretsFile secrets;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::unique_ptr<ForgedOrbNetReplies> forger;
    Qor_Qorstack* library = nullptr;
    Qor_OrbNetBus* bus = nullptr;
    bool ready = false;
    std::string error;
};

struct DiscoveryRun {
    double discoveryMs = -1, countMsMax = 0, exitMs = 0;
    bool ok = false;
    std::string error;
};

// One enumeration of 2 s (the forged replies, if any, sent from 0.5 s before it), then exit.
DiscoveryRun discover(uint32_t forgedPerSecond) {
    DiscoveryRun run;
    Rig rig;
    if (!rig.ready) {
        run.error = rig.error;
        return run;
    }
    rig.bus->setEnumerationDelay(2000);
    if (forgedPerSecond) {
        rig.startForger(forgedPerSecond, 30000);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const Qor_HighResolutionTimer timer;
    if (!rig.library->enumerateAssyncStart(false, false)) {
        run.error = "enumeration did not start";
        return run;
    }
    while (rig.library->enumerateAssyncIsRunning() && timer.getElapsedMilliSeconds() < 30000) {
        const Qor_HighResolutionTimer one;
        rig.library->getDeviceCount();
        run.countMsMax = std::max(run.countMsMax, one.getElapsedMicroSeconds() / 1000.0);
        if (run.discoveryMs < 0 && rig.listed())
            run.discoveryMs = timer.getElapsedMicroSeconds() / 1000.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (run.discoveryMs < 0 && rig.listed())
        run.discoveryMs = timer.getElapsedMicroSeconds() / 1000.0;
    const Qor_HighResolutionTimer exit;
    Qor_Qorstack::destroyInstance();
    run.exitMs = exit.getElapsedMicroSeconds() / 1000.0;
    run.ok = run.discoveryMs >= 0;
    if (!run.ok) run.error = "the device was not listed";
    return run;
}

void BM_DiscoveryUnderForgedReplies(benchmark::State& state) {
    DiscoveryRun forged, baseline;
    for (auto _ : state) {
        baseline = discover(0);
        forged = discover(250);
    }
    if (!baseline.ok || !forged.ok) {
        state.SkipWithError((baseline.ok ? forged.error : baseline.error).c_str());
        return;
    }
    state.counters["discovery_ms"] = forged.discoveryMs;
    state.counters["baseline_discovery_ms"] = baseline.discoveryMs;
    state.counters["discovery_ratio"] = forged.discoveryMs / std::max(baseline.discoveryMs, 1.0);
    state.counters["count_ms_max"] = forged.countMsMax;
    state.counters["baseline_count_ms_max"] = baseline.countMsMax;
    state.counters["exit_ms"] = forged.exitMs;
    state.counters["baseline_exit_ms"] = baseline.exitMs;
    state.counters["exit_ratio"] = forged.exitMs / std::max(baseline.exitMs, 1.0);
}
BENCHMARK(BM_DiscoveryUnderForgedReplies)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peak resident memory growth over `seconds` of forged replies and random datagrams at 10,000 a
// second on the bus port (0 = the same time without a flood).
bool growthOver(uint32_t perSecond, uint32_t seconds, double& growthMb, std::string& error,
                uint64_t* dropped) {
    Rig rig;
    if (!rig.ready) {
        error = rig.error;
        return false;
    }
    if (!rig.bus->getUdpSocket()) {
        error = "no bus socket";
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double before = residentMb();
    if (perSecond) rig.startForger(perSecond, seconds * 1000, true);
    // The highest resident size during the flood, sampled every 100 ms.
    double peak = before;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peak = std::max(peak, residentMb());
    }
    if (rig.forger) rig.forger->stop();
    if (dropped) *dropped = rig.bus->getDroppedDatagramCount();
    growthMb = peak - before;
    return true;
}

void BM_MemoryOverFlood(benchmark::State& state) {
    const uint32_t seconds = uint32_t(state.range(0));
    double flood = 0, baseline = 0;
    uint64_t dropped = 0;
    std::string error;
    bool ok = true;
    for (auto _ : state) {
        ok = growthOver(0, seconds, baseline, error, nullptr) &&
             growthOver(10000, seconds, flood, error, &dropped);
    }
    if (!ok) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["rss_growth_mb"] = flood;
    state.counters["baseline_rss_growth_mb"] = baseline;
    state.counters["dropped_datagrams"] = double(dropped);
}
// Six seconds stand for the minute of the goal: the growth, if any, is linear in time.
BENCHMARK(BM_MemoryOverFlood)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
