#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Network/NamespaceProcess.h"
#include "support/Network/PacketCapture.h"
#include "support/Network/TestNetNamespace.h"

// Art-Net peers for the bus tests: each peer is a namespace of its own joined to the host's
// bridge (10.78.0.1/24) by a veth pair, and may run an olad that speaks only Art-Net.
namespace ArtNetPeers {

inline std::string shell(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (size_t count = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

inline std::string address(int last) { return "10.78.0." + std::to_string(last); }

struct Peer {
    int last = 0;
    std::unique_ptr<TestNetNamespace> ns;
    std::unique_ptr<NamespaceProcess> olad;

    std::string link() const { return std::string("p").append(std::to_string(last)) + "b"; }
    // "aa:bb:cc:dd:ee:ff" as ip link shows it.
    std::string mac() const {
        const std::string text = shell("ip -n " + ns->name() + " link show dev " + link());
        const size_t at = text.find("link/ether ");
        return at == std::string::npos ? std::string() : text.substr(at + 11, 17);
    }
    std::string run(const std::string& command) const {
        return shell("ip netns exec " + ns->name() + " timeout 10 " + command);
    }
    // An olad with only Art-Net, on the peer's address, its universes patched: OLA universe
    // u (below 16) is Port-Address u.
    bool startOlad(const std::vector<int>& inputUniverses,
                   const std::vector<int>& outputUniverses) {
        const std::string folder = NamespaceProcess::makeFolder();
        static const char* const plugins[] = {"artnet",
                                              "dummy",
                                              "e131",
                                              "espnet",
                                              "ftdidmx",
                                              "gpio",
                                              "karate",
                                              "kinet",
                                              "milinst",
                                              "opendmx",
                                              "openpixelcontrol",
                                              "osc",
                                              "pathport",
                                              "renard",
                                              "sandnet",
                                              "shownet",
                                              "spi",
                                              "stageprofi",
                                              "uartdmx",
                                              "usbdmx",
                                              "usbpro",
                                              "usbserial",
                                              "dmx4linux",
                                              "nanoleaf"};
        for (const char* plugin : plugins)
            std::ofstream(folder + "/ola-" + plugin + ".conf") << "enabled = false\n";
        std::ofstream(folder + "/ola-artnet.conf")
            << "enabled = true\nip = " << address(last) << "\nnet = 0\nsubnet = 0\n";
        shell("chown -R olad " + folder + " && chmod 777 " + folder);
        olad = std::make_unique<NamespaceProcess>(
            ns->name(),
            std::vector<std::string>{"runuser", "-u", "olad", "--", "olad", "-c", folder,
                                     "--no-register-with-dns-sd"},
            300, folder);
        if (!olad->isStarted()) return false;
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            up = run("ola_dev_info").find("ArtNet") != std::string::npos;
            if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!up) return false;
        for (size_t port = 0; port < inputUniverses.size(); ++port)
            run("ola_patch -d 1 -i -p " + std::to_string(port) + " -u " +
                std::to_string(inputUniverses[port]));
        for (size_t port = 0; port < outputUniverses.size(); ++port)
            run("ola_patch -d 1 -p " + std::to_string(port) + " -u " +
                std::to_string(outputUniverses[port]));
        return true;
    }
    // olad's current values of a universe, from its web server.
    std::vector<int> dmx(int universe) const {
        const std::string text =
            run("python3 -c \"import urllib.request;print(urllib.request.urlopen("
                "'http://127.0.0.1:9090/get_dmx?u=" +
                std::to_string(universe) + "').read().decode())\"");
        std::vector<int> values;
        const size_t open = text.find('[');
        const size_t close = text.find(']', open);
        if (open == std::string::npos || close == std::string::npos) return values;
        std::string number;
        for (size_t i = open + 1; i <= close; ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                number += c;
            } else if (!number.empty()) {
                values.push_back(std::stoi(number));
                number.clear();
            }
        }
        return values;
    }
};

// tshark writing what crosses an interface of a namespace into a file, read back afterwards
// by the dissector nobody here wrote.
struct WireCapture {
    std::unique_ptr<NamespaceProcess> process;
    std::string file;
    const TestNetNamespace* inside = nullptr;

    // The capture also prints each frame's port: a canary (UDP port 9, broadcast from inside
    // the namespace) seen there has passed every frame sent before it.
    bool start(const TestNetNamespace& ns, const std::string& interfaceName) {
        const std::string folder = NamespaceProcess::makeFolder();
        file = folder + "/wire.pcap";
        inside = &ns;
        process = std::make_unique<NamespaceProcess>(
            ns.name(),
            std::vector<std::string>{
                "tshark", "-n", "-l", "-P", "-i", interfaceName, "-f",
                "udp port 6454 or udp port " + std::to_string(PacketCapture::CanaryPort), "-T",
                "fields", "-e", "udp.dstport", "-w", file},
            300, folder);
        if (!process->isStarted() || !process->waitForError("Capturing on", 60000)) return false;
        return canaryPassed();
    }
    // On the test's bridge, when tshark is there (the test machines have it): a capture that
    // does not start fails the test, and a host without tshark says the wire goes unchecked.
    bool startIfTshark(const TestNetNamespace& ns) {
        if (!NamespaceProcess::haveProgram("tshark")) {
            std::printf("no tshark: the frames on the wire are not checked\n");
            return false;
        }
        const bool started = start(ns, "br0");
        EXPECT_TRUE(started) << "tshark did not start capturing on br0";
        return started;
    }
    void stop() {
        if (!process) return;
        EXPECT_TRUE(canaryPassed()) << "the capture did not catch up with the wire";
        process->stop(SIGINT);
    }
    // Sends canaries until one more is printed than before (at most 10 s).
    bool canaryPassed() {
        const size_t before = canaries();
        for (int attempt = 0; attempt < 100; ++attempt) {
            inside->run([] { PacketCapture::sendCanary("255.255.255.255"); });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (canaries() > before) return true;
        }
        return false;
    }
    size_t canaries() const {
        const std::string port = std::to_string(PacketCapture::CanaryPort);
        std::istringstream lines(process->output());
        size_t count = 0;
        for (std::string line; std::getline(lines, line);) count += line == port;
        return count;
    }
    // One line per frame that passes the display filter, with the fields asked for.
    std::vector<std::string> read(const std::string& filter, const std::string& fields) const {
        const std::string text = shell("tshark -n -r " + file + " -Y '" + filter +
                                       "' -T fields -E separator=, " + fields);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            lines.push_back(
                text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
};

// A bridge with the host's address inside the test's namespace.
inline bool makeBridge(const TestNetNamespace& host) {
    return host.ip("link add br0 type bridge") && host.ip("addr add 10.78.0.1/24 brd + dev br0") &&
           host.ip("link set br0 up") && host.ip("route add default dev br0");
}

inline std::unique_ptr<Peer> addPeer(const TestNetNamespace& host, int last) {
    auto peer = std::make_unique<Peer>();
    peer->last = last;
    peer->ns = std::make_unique<TestNetNamespace>();
    const std::string a = std::string("p").append(std::to_string(last)) + "a";
    const std::string b = peer->link();
    if (!peer->ns->isReady() || !host.ip("link add " + a + " type veth peer name " + b) ||
        !host.ip("link set " + a + " master br0") || !host.ip("link set " + a + " up") ||
        !host.ip("link set " + b + " netns " + peer->ns->name()) ||
        !peer->ns->ip("addr add " + address(last) + "/24 brd + dev " + b) ||
        !peer->ns->ip("link set " + b + " up"))
        return nullptr;
    return peer;
}

}  // namespace ArtNetPeers
