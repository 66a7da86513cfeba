#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetSenderBudget.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

// The checks of newly discovered devices (an open and a close each, which may wait for a
// connection): on workers of their own, side by side and under no bus lock, so that a list
// reader, the API and exit never wait for them. At most MaxRunning run at once and
// MaxPending wait; each sender brings a bounded number of new candidates a second, and one
// address is checked once at a time. What cannot be taken is dropped and counted, but for an
// enumeration's own devices, whose enumeration waits (bounded) for a place instead.
class Qor_OrbNetCandidateChecks {
public:
    using Reference = Qor_OrbNetBus::DeviceReference;
    static constexpr size_t MaxRunning = 8;
    static constexpr size_t MaxPending = 64;
    // New candidates a sender may bring: a burst, then one a second.
    static constexpr uint32_t SenderBurst = 3;
    static constexpr uint32_t SenderPerSecond = 1;

    explicit Qor_OrbNetCandidateChecks(Qor_OrbNetBus* bus);
    ~Qor_OrbNetCandidateChecks();
    Qor_OrbNetCandidateChecks(const Qor_OrbNetCandidateChecks&) = delete;
    Qor_OrbNetCandidateChecks& operator=(const Qor_OrbNetCandidateChecks&) = delete;

    // Queues the check (the bus's pCheckCandidate); false when the candidate is dropped.
    // An enumeration's device that answered for itself may wait up to roomWaitMs for a place
    // in a full queue: a venue's devices all answer at once, and the enumeration lists them.
    bool add(const Reference& reference, bool enumeration, uint64_t roomWaitMs = 0);
    // Waits up to waitMs until no such device of an enumeration waits or is being checked;
    // false on time-out or once no more candidates are taken.
    bool waitForEnumerationChecks(uint64_t waitMs);
    // Takes no more candidates and forgets the waiting ones; the running checks end on
    // their own (the bus cuts their connections first).
    void refuseMore();
    bool isRefusing() const { return _refusingNow.load(); }
    // refuseMore, then waits until every worker has ended.
    void stop();
    uint64_t getDroppedCount() const { return _dropped.load(); }

    // A candidate named in another sender's reply must answer from its own address: its
    // check registers the address, asks it, and waits for the reply the receive thread
    // notes here (the reference read from a datagram that the address itself sent).
    void expectAnswer(uint32_t address);
    void noteAnswer(const Reference& reference);
    bool isWaitingForAnswers() const { return _askedCount.load() != 0; }
    // True with the answer when the address replied within waitMs; false on time-out or
    // once no more candidates are taken. The last wait forgets the address.
    bool waitForAnswer(uint32_t address, uint64_t waitMs, Reference& answer, bool last);
    size_t getPendingCount() const;
    size_t getRunningCount() const;

private:
    class Worker;
    struct Candidate {
        Reference reference;
        bool enumeration = false;
    };
    bool pWaitForCandidate(Candidate& candidate);
    void pDone(const Candidate& candidate);
    bool pDrop();
    static bool pCountsForEnumeration(const Candidate& candidate) {
        return candidate.enumeration && candidate.reference.fromSender;
    }

    Qor_OrbNetBus* _bus;
    mutable Qor_Mutex _mutex{Qor_Mutex::Plain};
    Qor_WaitCondition _wake;
    // Told when a place in the queue frees, a check ends or no more are taken.
    Qor_WaitCondition _room;
    // Enumeration candidates that answered for themselves, waiting or being checked.
    size_t _enumerationChecks = 0;
    std::deque<Candidate> _pending;
    // Addresses waiting or being checked.
    std::multiset<uint32_t> _addresses;
    std::vector<Worker*> _workers;
    size_t _idle = 0;
    size_t _running = 0;
    bool _refusing = false;
    std::atomic<bool> _refusingNow{false};
    std::atomic<uint64_t> _dropped{0};
    struct Asked {
        uint32_t address = 0;
        bool answered = false;
        Reference answer;
    };
    std::vector<Asked> _asked;
    std::atomic<size_t> _askedCount{0};
    Qor_WaitCondition _answered;
    Qor_OrbNetSenderBudget _budget{SenderPerSecond, SenderBurst, 256, 4 * SenderPerSecond};
};
