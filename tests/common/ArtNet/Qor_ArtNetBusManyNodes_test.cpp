#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNetBusFixture.h"

namespace {

// Many Art-Net nodes in one peer namespace, each at an address of its own: every ArtPoll
// that reaches them is answered by all of them at once, a burst as a venue's nodes send it.
class NodeRack {
public:
    // replies[i] is the answer of the node at 10.78.0.<first + i>.
    NodeRack(const ArtNetPeers::Peer& peer, int first, std::vector<std::vector<uint8_t>> replies)
        : _peer(peer), _first(first), _count(int(replies.size())), _replies(std::move(replies)) {}
    // A failed assertion leaves the test before its own stop(), and destroying a thread that is
    // still joinable would end the program.
    ~NodeRack() { stop(); }
    bool addAddresses() const {
        for (int last = _first; last < _first + _count; ++last)
            if (!_peer.ns->ip("addr add " + ArtNetPeers::address(last) + "/24 dev " + _peer.link()))
                return false;
        return true;
    }
    void start() {
        _thread = std::thread([this] {
            // When the namespace cannot be entered pServe() may never set _ready, so the failure
            // is flagged here to end the wait in start().
            if (!_peer.ns->run([this] { pServe(); })) _failed = true;
        });
        // Bounded: a rack that never comes up fails the test rather than hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!_ready.load() && !_failed.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // May be called twice, as the test and then the destructor do: the second call finds nothing
    // to join.
    void stop() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }
    bool isReady() const { return _ready.load() && !_failed.load(); }
    static std::vector<uint8_t> mac(int last) { return {0x02, 0x4E, 0, 0, 0, uint8_t(last)}; }

private:
    static int pBound(const char* address) {
        bool bound = false;
        const int fd = ArtNetBusFixture::artNetSocket(address, &bound);
        if (fd >= 0 && !bound) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void pServe() {
        const int listener = pBound("0.0.0.0");
        std::vector<int> nodes;
        for (int last = _first; last < _first + _count; ++last)
            nodes.push_back(pBound(ArtNetPeers::address(last).c_str()));
        bool bound = listener >= 0;
        for (int fd : nodes) bound = bound && fd >= 0;
        // Set before _ready, so that a caller who sees _ready also sees the failure.
        if (!bound) _failed = true;
        _ready = true;
        sockaddr_in host{};
        host.sin_family = AF_INET;
        host.sin_port = htons(6454);
        inet_pton(AF_INET, "10.78.0.1", &host.sin_addr);
        while (bound && !_stop.load()) {
            pollfd wait{listener, POLLIN, 0};
            // The 50 ms limit lets the loop notice _stop when no datagram comes.
            if (poll(&wait, 1, 50) <= 0) continue;
            uint8_t bytes[600];
            const ssize_t size = recv(listener, bytes, sizeof bytes, 0);
            // Only the host's ArtPoll (opcode 0x2000, low byte first) is answered.
            if (size < 14 || std::memcmp(bytes, "Art-Net", 8) != 0 || bytes[8] != 0x00 ||
                bytes[9] != 0x20)
                continue;
            for (int index = 0; index < _count; ++index) {
                const std::vector<uint8_t>& reply = _replies[size_t(index)];
                // Sent from the node's own socket, so the reply for index 3 of a rack starting at
                // 10 comes from 10.78.0.13.
                sendto(nodes[size_t(index)], reply.data(), reply.size(), 0,
                       reinterpret_cast<const sockaddr*>(&host), sizeof host);
            }
        }
        for (int fd : nodes)
            if (fd >= 0) ::close(fd);
        if (listener >= 0) ::close(listener);
    }

    const ArtNetPeers::Peer& _peer;
    const int _first, _count;
    const std::vector<std::vector<uint8_t>> _replies;
    std::thread _thread;
    std::atomic<bool> _stop{false}, _ready{false}, _failed{false};
};

}  // namespace

class ArtNetManyNodes : public ArtNetBusFixture {};

// 240 nodes answer each of the enumeration's polls in one burst: every node is listed once,
// in address order.
TEST_F(ArtNetManyNodes, OneEnumerationListsEveryNodeOfABurstOnceInAddressOrder) {
    constexpr int First = 10, Count = 240;
    ArtNetPeers::Peer* peer = addPeer(4);
    ASSERT_NE(peer, nullptr);
    std::vector<std::vector<uint8_t>> replies;
    for (int last = First; last < First + Count; ++last)
        replies.push_back(pollReply(last, NodeRack::mac(last), "Node " + std::to_string(last)));
    NodeRack rack(*peer, First, replies);
    ASSERT_TRUE(rack.addAddresses());
    rack.start();
    ASSERT_TRUE(rack.isReady());
    bus->setEnumerationDelay(1500);
    ASSERT_TRUE(bus->enumerate(false, false)) << errorLines();
    EXPECT_EQ(unsigned(Count), bus->getDeviceCount());
    std::set<uint64_t> macs;
    uint32_t previous = 0;
    for (unsigned index = 0; index < bus->getDeviceCount(); ++index) {
        auto* node = dynamic_cast<Qor_ArtNetDevice*>(bus->getDevice(index));
        ASSERT_NE(nullptr, node);
        const uint32_t address = node->getLocalNetworkAddress().toIPv4Address();
        // Strictly rising, so an address listed twice fails as well as one out of order.
        EXPECT_LT(previous, address) << index;
        previous = address;
        std::vector<uint8_t> mac;
        ASSERT_TRUE(node->getMac(mac));
        // The length leads the key, so MACs of different lengths stay apart: 02:4E:00:00:00:0A
        // becomes 0x06024E0000000A.
        uint64_t key = mac.size();
        for (const uint8_t byte : mac) key = key << 8 | byte;
        macs.insert(key);
    }
    EXPECT_EQ(size_t(bus->getDeviceCount()), macs.size());
    rack.stop();
}
