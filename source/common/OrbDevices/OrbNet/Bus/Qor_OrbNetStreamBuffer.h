#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Qor_OrbNetAbstractPacketWaiter;

// The bytes received on one command connection that no waiter has taken yet,
// and the rule that splits them into frames. The dispatcher appends what the
// socket delivers and offers the head to the socket's waiters: a waiter takes
// a frame only once all of it has arrived, a head too short to judge stays for
// the next bytes, and bytes are dropped only when every waiter has seen a full
// head and refused it: then all of them up to the next place where a waiter's
// frame could begin (its family id), so that a flood of frames for nobody costs
// one round of the waiters a frame, not one a byte, and the awaited reply
// behind it is not left waiting out its time-out. A frame that a waiter
// claimed but whose rest does not come within that waiter's time-out is given
// up, so that a bad length field cannot hold the stream for ever; so is one whose
// waiter has left or stopped waiting, which the next replies would otherwise finish.
class Qor_OrbNetStreamBuffer {
public:
    // Twice the longest frame a u16 length field can announce: a claimed frame
    // always fits, so a full buffer always makes progress.
    static constexpr size_t Capacity = 2 * 65536;

    struct Result {
        size_t delivered = 0;       // frames taken by waiters
        size_t deliveredBytes = 0;  // their bytes
        size_t dropped = 0;         // bytes nobody wanted, or a waiter refused once read
    };

    // Keeps at most Capacity bytes; returns how many of the given ones were kept.
    size_t append(const void* data, size_t size);
    size_t size() const { return _bytes.size() - _start; }
    size_t freeSpace() const { return Capacity - size(); }
    void clear();

    // Offers the head to the waiters, in their order, until it stalls.
    // `nowMs` is any monotonic clock; it times claimed frames.
    Result offer(const std::vector<Qor_OrbNetAbstractPacketWaiter*>& waiters, uint64_t nowMs);

    // The waiters' side, during offer.
    // Copies the first `length` bytes; false (not yet decidable) when fewer are pending.
    bool peek(void* out, size_t length);
    // Copies up to `max` bytes; returns the count.
    size_t peekSome(void* out, size_t max) const;
    // Takes a frame of `length` bytes whose head the waiter accepted; false,
    // keeping the bytes, while the frame has not fully arrived. A frame that
    // never can (longer than the buffer) is refused outright.
    bool take(size_t length, std::vector<uint8_t>& frame, uint64_t timeOutMs);
    // The waiter whose frame has begun but not fully arrived, or null: when the
    // stream ends now, that reply was cut short.
    Qor_OrbNetAbstractPacketWaiter* pendingClaimant() const {
        return _claimPending ? _claimant : nullptr;
    }

private:
    void dropFront(size_t count);
    // Where, past the head, a frame of one of the leads could begin (a lead cut by the end
    // of the bytes included); size() when nowhere.
    size_t nextLead(const std::vector<std::string_view>& leads) const;

    std::vector<uint8_t> _bytes;
    size_t _start = 0;
    // Set by peek and take during one round over the waiters.
    bool _starved = false;
    bool _claimed = false;
    uint64_t _claimTimeOutMs = 0;
    // When the current head was first claimed and left incomplete.
    bool _claimPending = false;
    uint64_t _claimSinceMs = 0;
    Qor_OrbNetAbstractPacketWaiter* _claimant = nullptr;
};
