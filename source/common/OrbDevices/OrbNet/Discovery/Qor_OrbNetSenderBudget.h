#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "Runtime/Qor_Mutex.h"

// How much each sender on the network may bring per second: a token bucket per IPv4
// address in a table of bounded size, and one shared bucket for the senders the table
// cannot hold (forged sources change with every datagram). Thread-safe.
class Qor_OrbNetSenderBudget {
public:
    Qor_OrbNetSenderBudget(uint32_t perSecond, uint32_t burst, size_t maxSenders,
                           uint32_t sharedPerSecond);

    // True when the sender may bring one more now (ms on any monotonic clock).
    bool take(uint32_t sender, uint64_t nowMs);
    // Forgets every sender, e.g. when a new enumeration asks everyone again.
    void clear();
    size_t getSenderCount() const;

private:
    struct Bucket {
        // Thousandths of a token, so that slow rates refill between whole milliseconds.
        uint64_t milliTokens = 0;
        uint64_t lastMs = 0;
    };
    static bool pTake(Bucket& bucket, uint64_t nowMs, uint32_t perSecond, uint32_t burst);
    void pMakeRoom(uint64_t nowMs);

    const uint32_t _perSecond;
    const uint32_t _burst;
    const size_t _maxSenders;
    const uint32_t _sharedPerSecond;
    std::unordered_map<uint32_t, Bucket> _senders;
    Bucket _shared;
    bool _sharedStarted = false;
    bool _roomWalked = false;
    uint64_t _lastRoomMs = 0;
    mutable Qor_Mutex _mutex{Qor_Mutex::Plain};
};
