// 64 universes at 25 frames per second to 16 Art-Net peers: the library's CPU per tick (the
// sending thread's own time for 64 sendDmx) beside 16 olads with 4 universes each, fed at the
// same 25 fps and sending the same, their CPU read from /proc/<pid>/stat in the same run.
// Everything runs in network namespaces made here (10.78.0.0/24 on a bridge); needs root, ip,
// olad and ola_streaming_client, else the benchmark is skipped. Goal: the library's time at
// most a third of the olads'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"

namespace {

// Sets up the test network once, then times a paced loop in which the library and the olads get
// the same values on the same ticks. The Rig builds the namespaces, starts the daemons and their
// feeding clients, and only then joins the bridge's namespace and creates the library. The
// benchmark function feeds the clients through pipes, times only the library's sends, and compares
// that with the growth of the daemons' own CPU counters. If any setup step leaves a reason,
// nothing is measured, and the Rig's destructor still takes down what was made.
constexpr int kPeers = 16;
constexpr int kPorts = 4;

// True only for exit status 0. The command goes through a shell, which is why builtins such as
// `command -v` and `&&` chains work here.
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A command that fails or cannot start gives empty or partial text, not an error, so callers look
// for what they expect in it.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (size_t count = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, count);
        pclose(pipe);
    }
    return text;
}

// Time spent asleep or in other threads does not count, so a difference of two readings must be
// taken on one thread.
double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// utime + stime of a process, in microseconds.
double processCpuUs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one. Two characters further on is field 3, the state, which is why the
    // loop starts at 3 and reaches utime at 14 and stime at 15.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    // The kernel counts in clock ticks: at 100 per second, 30 + 20 ticks become 500000
    // microseconds.
    return double(utime + stime) * 1e6 / double(sysconf(_SC_CLK_TCK));
}

// The constructor stops at the first step that fails and returns normally, so the destructor runs
// for a half-built rig too and has to cope with parts that were never made.
struct Rig {
    // Empty means ready to measure; otherwise it is the text the benchmark is skipped with.
    std::string reason;
    // The process id keeps two runs at the same time from sharing namespace names.
    std::string host = "qor-artnet-bench-" + std::to_string(getpid());
    std::vector<std::string> peers;
    std::vector<pid_t> launchers;
    // Found by name inside the namespaces rather than taken from fork, so they are signalled but
    // not waited for.
    std::vector<pid_t> olads;
    // The streaming clients' pipes and ids: a client does not end at the pipe's end by itself.
    std::vector<FILE*> feeds;
    std::vector<pid_t> feeders;
    std::vector<std::string> folders;
    // The namespace the thread started in, kept open so the destructor can go back to it; -1 until
    // then.
    int original = -1;
    Qor_ArtNetBus* bus = nullptr;
    std::vector<Qor_DmxUniverse*> universes;

    Rig() {
        if (geteuid() != 0)
            reason = "needs root";
        else if (!run("command -v olad") || !run("command -v ola_streaming_client"))
            reason = "olad is not installed";
        if (!reason.empty()) return;
        if (!pNetwork()) {
            reason = "could not make the namespaces";
            return;
        }
        // The daemons must be up and patched before the bus enumerates, or their ports would be
        // missing from the count below.
        for (int i = 0; i < kPeers; ++i)
            if (!pStartOlad(i)) {
                reason = "olad did not start";
                return;
            }
        // Enter the host side before the library exists: its threads start there too.
        original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + host).c_str(), O_RDONLY | O_CLOEXEC);
        // setns moves only the calling thread; threads it creates afterwards inherit the new
        // namespace.
        if (original < 0 || target < 0 || setns(target, CLONE_NEWNET) != 0) {
            reason = "could not enter the namespace";
            return;
        }
        ::close(target);
        Qor_Qorstack* library = Qor_Qorstack::getInstance();
        library->getNetworksManager()->getUsedNetworks(true);
        bus = new Qor_ArtNetBus();
        // The controller subscribes to universes 0..3, so the olads really send theirs.
        for (const Qor_Network* network : library->getNetworksManager()->getUsedNetworks())
            if (network->getAddress() == Qor_HostAddress(10, 78, 0, 1))
                bus->addController(*network, "Bench", "", 0, 0, true);
        bus->setEnumerationDelay(2500);
        bus->enumerate(false, false);
        for (unsigned i = 0; i < bus->getDeviceCount(); ++i) {
            auto* node = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(i));
            if (!node || !node->open(true)) continue;
            for (uint32_t port = 0; port < node->getPortCount() && port < 4; ++port) {
                if (!node->canOuputDataFromArtNet(port)) continue;
                Qor_DmxUniverse* universe = node->getDmxUniverse(port);
                if (universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Output))
                    universes.push_back(universe);
            }
        }
        // A partial set would make the library's load smaller than the olads', so anything but 16
        // * 4 = 64 universes stops the run.
        if (universes.size() != size_t(kPeers * kPorts))
            reason = "found " + std::to_string(universes.size()) + " universes, not 64";
    }

    ~Rig() {
        for (FILE* feed : feeds) fclose(feed);
        for (pid_t pid : feeders) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (bus) {
            // The bus goes before the library instance it works with, and both go before the
            // thread leaves the namespace their sockets belong to.
            bus->pAboutToBeDestroyed();
            delete bus;
        }
        if (Qor_Qorstack::pInstance()) Qor_Qorstack::destroyInstance();
        if (original >= 0) {
            setns(original, CLONE_NEWNET);
            ::close(original);
        }
        for (pid_t pid : olads) kill(pid, SIGTERM);
        for (pid_t pid : launchers) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        // Namespaces are removed after the processes in them were told to end. A name whose
        // creation failed is harmless here, as the result of the command is ignored.
        for (const std::string& peer : peers) run("ip netns del " + peer);
        run("ip netns del " + host);
        for (const std::string& folder : folders) run("rm -rf " + folder);
    }

    bool pNetwork() {
        if (!run("ip netns add " + host) || !run("ip -n " + host + " link set lo up") ||
            !run("ip -n " + host + " link add br0 type bridge") ||
            !run("ip -n " + host + " addr add 10.78.0.1/24 brd + dev br0") ||
            !run("ip -n " + host + " link set br0 up"))
            return false;
        for (int i = 0; i < kPeers; ++i) {
            const std::string peer = host + "-" + std::to_string(i);
            const std::string a = std::string("b").append(std::to_string(i)) + "a",
                              b = std::string("b").append(std::to_string(i)) + "b";
            // Recorded before the commands run, so a peer that gets only half made is still
            // deleted.
            peers.push_back(peer);
            // The address is given after the move, because an interface loses its addresses when
            // it changes namespace.
            if (!run("ip netns add " + peer) || !run("ip -n " + peer + " link set lo up") ||
                !run("ip -n " + host + " link add " + a + " type veth peer name " + b) ||
                !run("ip -n " + host + " link set " + a + " master br0 up") ||
                !run("ip -n " + host + " link set " + b + " netns " + peer) ||
                !run("ip -n " + peer + " addr add 10.78.0." + std::to_string(10 + i) +
                     "/24 brd + dev " + b) ||
                !run("ip -n " + peer + " link set " + b + " up"))
                return false;
        }
        return true;
    }

    // One ola_streaming_client reading frames for an OLA universe from a pipe of ours.
    void pFeed(const std::string& peer, int universe) {
        int ends[2];
        if (pipe(ends) != 0) return;
        const std::string number = std::to_string(universe);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(ends[0], 0);
            ::close(ends[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("ip", "ip", "netns", "exec", peer.c_str(), "ola_streaming_client", "-u",
                   number.c_str(), nullptr);
            // Reached only if the exec fails. _exit leaves the parent's copied stdio buffers
            // unflushed and its exit handlers unrun.
            _exit(127);
        }
        ::close(ends[0]);
        if (pid < 0) {
            ::close(ends[1]);
            return;
        }
        // Noted before fdopen, so the child is ended and reaped even if no stream can be made for
        // its pipe.
        feeders.push_back(pid);
        if (FILE* feed = fdopen(ends[1], "w")) feeds.push_back(feed);
    }

    bool pStartOlad(int i) {
        // A writable array, since mkdtemp puts the real name in place of the X's.
        char pattern[] = "/tmp/qor-artnet-bench-XXXXXX";
        if (!mkdtemp(pattern)) return false;
        const std::string folder = pattern;
        folders.push_back(folder);
        for (const char* plugin :
             {"dummy",     "e131",       "espnet",  "ftdidmx", "gpio",
              "karate",    "kinet",      "milinst", "opendmx", "openpixelcontrol",
              "osc",       "pathport",   "renard",  "sandnet", "shownet",
              "spi",       "stageprofi", "uartdmx", "usbdmx",  "usbpro",
              "usbserial", "dmx4linux",  "nanoleaf"})
            std::ofstream(folder + "/ola-" + plugin + ".conf") << "enabled = false\n";
        std::ofstream(folder + "/ola-artnet.conf")
            << "enabled = true\nip = 10.78.0." << 10 + i << "\nnet = 0\nsubnet = 0\n";
        // The files were written as root, but the daemon runs as the user olad and needs access to
        // its folder.
        run("chown -R olad " + folder + " && chmod 777 " + folder);
        const std::string& peer = peers[i];
        const pid_t launcher = fork();
        if (launcher == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("ip", "ip", "netns", "exec", peer.c_str(), "runuser", "-u", "olad", "--", "olad",
                   "-c", folder.c_str(), "--no-register-with-dns-sd", nullptr);
            _exit(127);
        }
        if (launcher < 0) return false;
        launchers.push_back(launcher);
        const std::string exec = "ip netns exec " + peer + " ";
        bool up = false;
        // Up to 100 tries with 100 ms between them, so about ten seconds plus the time the queries
        // take.
        for (int turn = 0; turn < 100 && !up; ++turn) {
            up = output(exec + "ola_dev_info").find("ArtNet") != std::string::npos;
            if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!up) return false;
        for (const std::string& pid : {output("ip netns pids " + peer)}) {
            std::istringstream pids(pid);
            std::string one;
            while (pids >> one) {
                std::ifstream comm("/proc/" + one + "/comm");
                std::string name;
                comm >> name;
                // The namespace also holds the processes that launched the daemon; the name check
                // keeps their CPU out of the sum.
                if (name == "olad") olads.push_back(pid_t(std::stoi(one)));
            }
        }
        for (int port = 0; port < kPorts; ++port) {
            // Input port p goes to universe p + 1 and output port p to universe p: port 0 listens
            // on 1 and sends 0, port 3 listens on 4 and sends 3. The feeds go to the output side,
            // 0 to 3.
            run(exec + "ola_patch -d 1 -i -p " + std::to_string(port) + " -u " +
                std::to_string(port + 1));
            run(exec + "ola_patch -d 1 -p " + std::to_string(port) + " -u " + std::to_string(port));
            pFeed(peer, port);
        }
        return true;
    }
};

void BM_ArtNet64UniversesAt25Fps(benchmark::State& state) {
    // Static, so the costly setup happens on the first call only and is taken down at program
    // exit.
    static Rig rig;
    if (!rig.reason.empty()) {
        state.SkipWithError(rig.reason.c_str());
        return;
    }
    Qor_DmxSecuredBuffer frame(512);
    std::string line;
    double libraryUs = 0, oladStart = 0, oladEnd = 0;
    // These counters only grow, so one reading before the loop and one after give the whole run's
    // cost, and the coarse clock tick matters less than it would per iteration.
    for (pid_t pid : rig.olads) oladStart += processCpuUs(pid);
    uint64_t ticks = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint8_t value = static_cast<uint8_t>(ticks);
        // The ramp shifts by one each tick, so every frame differs from the last: at tick 3,
        // channel 0 holds 3 and channel 254 holds 257 & 255 = 1.
        for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, (c + value) & 0xFF);
        line.clear();
        for (uint32_t c = 0; c < 512; ++c)
            line += std::to_string((c + value) & 0xFF) + (c < 511 ? "," : "\n");
        for (FILE* feed : rig.feeds) {
            fputs(line.c_str(), feed);
            // Without the flush the line could wait in the stdio buffer and reach the client ticks
            // later.
            fflush(feed);
        }
        // Read after the feeding, so building the text and writing the pipes are not charged to
        // the library.
        const double before = threadCpuUs();
        for (Qor_DmxUniverse* universe : rig.universes) universe->sendDmx(frame);
        libraryUs += threadCpuUs() - before;
        ++ticks;
        // The deadline moves by a fixed 40 ms (1000 / 25) from the previous deadline, not from
        // now, so the work done in a tick does not lower the rate.
        next += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(next);
    }
    for (pid_t pid : rig.olads) oladEnd += processCpuUs(pid);
    const double oladUs = oladEnd - oladStart;
    state.counters["library_us_per_tick"] = libraryUs / double(ticks);
    state.counters["olads_us_per_tick"] = oladUs / double(ticks);
    // Stays 0 when the olads show no CPU time, which avoids a division by zero; such a 0 is not a
    // measured share.
    state.counters["library_share_of_olads"] = oladUs > 0 ? libraryUs / oladUs : 0;
}

}  // namespace

// The fixed 250 iterations last about 10 s at 40 ms each. The time per iteration is mostly the
// pacing sleep, so the result is in the counters.
BENCHMARK(BM_ArtNet64UniversesAt25Fps)->Iterations(250)->Unit(benchmark::kMillisecond);
