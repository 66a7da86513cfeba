#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// A UDP hop that behaves like a poor wireless link between the host and one device: it
// takes the device's address and port, forwards what the host sends to the device's real
// socket and the device's answers back, and on the way drops, doubles, holds back and
// delays datagrams. Every decision comes from a generator seeded by the test, one per
// direction, so a run takes the same decisions for the same traffic.
class LossyUdpRelay {
public:
    enum Direction { ToDevice = 0, ToHost = 1 };
    struct Faults {
        double loss = 0;        // share of datagrams dropped
        double duplicate = 0;   // share sent twice
        double reorder = 0;     // share held back until the next one has left
        unsigned delayMs = 0;   // added to every datagram
        unsigned jitterMs = 0;  // further 0..jitter ms, drawn per datagram
    };
    struct Counts {
        unsigned received = 0, sent = 0, dropped = 0, doubled = 0, heldBack = 0;
    };

    // Binds address:port (and port on each extra broadcast address, to take the host's
    // discovery polls) in the calling thread's namespace; forwards to target:targetPort.
    LossyUdpRelay(const std::string& address, uint16_t port, const std::string& target,
                  uint16_t targetPort, uint32_t seed,
                  const std::vector<std::string>& broadcasts = {});
    ~LossyUdpRelay();
    LossyUdpRelay(const LossyUdpRelay&) = delete;
    LossyUdpRelay& operator=(const LossyUdpRelay&) = delete;

    bool isReady() const { return _ready; }
    void setFaults(Direction direction, const Faults& faults);
    // Every datagram of this opcode (u16 at 8) is dropped in that direction; -1 none.
    void dropOpcode(Direction direction, int opcode);
    Counts counts(Direction direction) const;
    // Datagrams of this opcode that left in that direction (doubles counted).
    unsigned sentWithOpcode(Direction direction, int opcode) const;
    // True when nothing waits in its sockets, in its hands or in its queues: all it took has
    // left or was dropped.
    bool quiet() const;
    // Sends the last datagram of this opcode that left in that direction once more, now (a
    // late copy); false when none left.
    bool replay(Direction direction, int opcode);

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Direction direction;
        std::vector<uint8_t> bytes;
    };
    void serve();
    void take(Direction direction, std::vector<uint8_t> bytes);
    void sendNow(const Pending& pending);
    void setBusy(bool busy);

    std::vector<int> _fds;
    bool _ready = false;
    uint32_t _target = 0;
    uint16_t _targetPort = 0;
    uint32_t _host = 0;
    uint16_t _hostPort = 0;
    mutable std::mutex _mutex;
    std::array<Faults, 2> _faults{};
    std::array<int, 2> _dropOpcode{{-1, -1}};
    std::array<std::mt19937, 2> _random;
    std::array<Counts, 2> _counts{};
    std::array<std::vector<std::pair<int, unsigned>>, 2> _sentByOpcode;
    std::array<std::vector<std::vector<uint8_t>>, 2> _lastSent;
    std::array<std::vector<Pending>, 2> _heldBack;
    std::vector<Pending> _pending;
    // Taken from a socket or the queue and not yet handed on.
    bool _busy = false;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
