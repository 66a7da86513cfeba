#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/Network/NamespaceProcess.h"

class TestNetNamespace;

// tshark on one interface of a test's own namespace, so that what the library
// put on the wire is read back by a dissector nobody here wrote.
class PacketCapture {
public:
    // One captured IPv4/UDP frame.
    struct Frame {
        std::string destination;
        unsigned destinationPort = 0;
        unsigned udpLength = 0;  // header and payload, as the UDP header says
        std::string payloadHex;
    };

    // Empty when tshark can capture here, else the reason to skip.
    static std::string unavailableReason();

    // Starts capturing the UDP frames on the interface. It is ready once a canary
    // datagram (to canaryAddress, UDP port 9, sent from inside the namespace) shows
    // up, so no frame sent afterwards is missed; canaries are left out of stop().
    PacketCapture(const TestNetNamespace& ns, const std::string& interfaceName,
                  const std::string& canaryAddress = "255.255.255.255");
    bool isReady() const { return _ready; }
    // Waits (at most 5 s) until at least `expected` frames are in, ends the capture
    // a moment later and returns the frames in wire order.
    std::vector<Frame> stop(size_t expected);
    std::string log() const { return _process ? _process->errors() : std::string(); }

    static constexpr unsigned CanaryPort = 9;
    // One datagram of one byte to the address's UDP port 9, from the calling thread's namespace.
    static void sendCanary(const std::string& address);

private:
    std::vector<Frame> pFrames() const;

    std::unique_ptr<NamespaceProcess> _process;
    bool _ready = false;
};
