#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A hostile host on a test network: it sends OrbNet discovery replies (58 bytes: family id,
// opcode 201, then a 48-byte record) that no device wrote, from a UDP socket bound to one of
// the test's own addresses, to the host's bus port. Written from the wire layout alone.
class ForgedOrbNetReplies {
public:
    struct Reply {
        std::string family = "Varn__1A";
        uint32_t serial = 0;
        // The address the record names (dotted text); empty leaves both words 0.
        std::string recordAddress;
        uint8_t busy = 0;
        uint8_t adapterId = 0;
        uint16_t tcpPort = 24310;
    };

    // Sends from `from` (an address of the calling thread's namespace) to `to`:2430.
    ForgedOrbNetReplies(const std::string& from, const std::string& to);
    ~ForgedOrbNetReplies();
    ForgedOrbNetReplies(const ForgedOrbNetReplies&) = delete;
    ForgedOrbNetReplies& operator=(const ForgedOrbNetReplies&) = delete;

    bool isReady() const { return _socket >= 0; }
    static std::vector<uint8_t> bytes(const Reply& reply);
    bool send(const Reply& reply);
    bool sendRaw(const std::vector<uint8_t>& datagram);

    // One reply per address 10.77.0.first .. last (skipping `taken`), serials from `serial`.
    static std::vector<Reply> sweep(const std::string& prefix, int first, int last,
                                    const std::vector<int>& taken, uint32_t serial);
    // Sends the datagrams round and round at `perSecond` on a thread of its own until stop()
    // or `limitMs`; the thread enters the namespace of the thread that starts it.
    void startFlood(std::vector<std::vector<uint8_t>> datagrams, uint32_t perSecond,
                    uint32_t limitMs);
    void stop();
    uint64_t sentCount() const { return _sent.load(); }

private:
    int _socket = -1;
    std::string _to;
    std::thread _flood;
    std::atomic<bool> _stop{false};
    std::atomic<uint64_t> _sent{0};
};
