/*
 * Runs tshark in a test's namespace and turns its text output, one line of "|"-separated fields
 * per frame, into Frame records. The constructor waits for tshark's start message and then sends
 * canaries until one appears in the output, which sets _ready. After that the test sends its
 * traffic and calls stop, which polls the growing output, ends tshark and parses the whole output
 * a last time.
 */
#include "support/Network/PacketCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/Network/TestNetNamespace.h"

void PacketCapture::sendCanary(const std::string& address) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return;
    const int one = 1;
    // Without this option the kernel refuses to send to a broadcast address such as the default
    // one.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(PacketCapture::CanaryPort);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1)
        sendto(fd, "c", 1, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    close(fd);
}

std::string PacketCapture::unavailableReason() {
    if (!NamespaceProcess::haveProgram("tshark")) return "tshark is not installed";
    return std::string();
}

PacketCapture::PacketCapture(const TestNetNamespace& ns, const std::string& interfaceName,
                             const std::string& canaryAddress) {
    _process.reset(new NamespaceProcess(
        ns.name(),
        {"tshark", "-n", "-l", "-i", interfaceName, "-f", "udp", "-T", "fields", "-E",
         "separator=|", "-e", "ip.dst", "-e", "udp.dstport", "-e", "udp.length", "-e", "data.data"},
        90));
    // tshark loads its dissectors first, which takes long on a loaded machine.
    if (!_process->isStarted() || !_process->waitForError("Capturing on", 60000)) return;
    // The line comes a little before the capture really sees frames: a canary tells.
    const std::string canaryPort = std::string("|").append(std::to_string(CanaryPort)) + "|";
    for (int attempt = 0; attempt < 100 && !_ready; ++attempt) {
        ns.run([&canaryAddress] { sendCanary(canaryAddress); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        _ready = _process->output().find(canaryPort) != std::string::npos;
    }
}

std::vector<PacketCapture::Frame> PacketCapture::pFrames() const {
    std::vector<Frame> frames;
    std::istringstream lines(_process->output());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, port, length, payload;
        std::getline(fields, destination, '|');
        std::getline(fields, port, '|');
        std::getline(fields, length, '|');
        std::getline(fields, payload, '|');
        Frame frame;
        frame.destination = destination;
        frame.destinationPort = unsigned(std::strtoul(port.c_str(), nullptr, 10));
        frame.udpLength = unsigned(std::strtoul(length.c_str(), nullptr, 10));
        // Bytes may be separated by colons: "63:0a" becomes "630a".
        for (char c : payload)
            if (c != ':') frame.payloadHex += c;
        // Skips blank lines and the canaries; the port alone decides, so a test's own frames to
        // port 9 are left out too.
        if (destination.empty() || frame.destinationPort == CanaryPort) continue;
        frames.push_back(frame);
    }
    return frames;
}

// With expected 0 the polling loop ends at once, and the fixed 300 ms is all the time an unwanted
// frame has to show up.
std::vector<PacketCapture::Frame> PacketCapture::stop(size_t expected) {
    if (!_process) return {};
    // Frames sent a moment ago may still be on their way from the capture to the dissector.
    for (int i = 0; i < 100 && pFrames().size() < expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A little longer, so that a frame too many shows too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    _process->stop(SIGINT);
    return pFrames();
}
