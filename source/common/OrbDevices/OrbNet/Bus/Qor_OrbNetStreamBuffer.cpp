#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

namespace {

// Errors of a waiter's receive that end its wait; the others (a head for
// someone else, time-outs) leave it waiting.
bool endsTheWait(Qor_ErrorCode code) {
    switch (code) {
        case Qor_Error_Qor_InternalNetworkError:
        case Qor_Error_System_Network_ConnectionResetByPeer:
        case Qor_Error_Qor_CommunicationError:
        case Qor_Error_Qor_Network_ConnectionAborted:
        case Qor_Error_Qor_NetworkConnectionClosed:
        case Qor_Error_Qor_NoDataToRead:
            return true;
        default:
            return false;
    }
}

}  // namespace

size_t Qor_OrbNetStreamBuffer::append(const void* data, size_t size) {
    size_t kept = std::min(size, freeSpace());
    if (!data || kept == 0) return 0;
    if (_start > 0 && _start >= _bytes.size() / 2) {
        _bytes.erase(_bytes.begin(), _bytes.begin() + std::ptrdiff_t(_start));
        _start = 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), bytes, bytes + kept);
    return kept;
}

void Qor_OrbNetStreamBuffer::clear() {
    _bytes.clear();
    _start = 0;
    _claimPending = false;
}

void Qor_OrbNetStreamBuffer::dropFront(size_t count) {
    _start += std::min(count, size());
    if (_start == _bytes.size()) {
        _bytes.clear();
        _start = 0;
    }
    _claimPending = false;
}

bool Qor_OrbNetStreamBuffer::peek(void* out, size_t length) {
    if (size() < length) {
        _starved = true;
        return false;
    }
    if (length) std::memcpy(out, _bytes.data() + _start, length);
    return true;
}

size_t Qor_OrbNetStreamBuffer::peekSome(void* out, size_t max) const {
    size_t count = std::min(max, size());
    if (count) std::memcpy(out, _bytes.data() + _start, count);
    return count;
}

bool Qor_OrbNetStreamBuffer::take(size_t length, std::vector<uint8_t>& frame, uint64_t timeOutMs) {
    if (length == 0 || length > Capacity) return false;
    if (size() < length) {
        _starved = true;
        _claimed = true;
        _claimTimeOutMs = std::max(_claimTimeOutMs, timeOutMs);
        return false;
    }
    const uint8_t* head = _bytes.data() + _start;
    frame.assign(head, head + length);
    dropFront(length);
    return true;
}

size_t Qor_OrbNetStreamBuffer::nextLead(const std::vector<std::string_view>& leads) const {
    const uint8_t* data = _bytes.data() + _start;
    const size_t count = size();
    size_t next = count;
    for (std::string_view lead : leads) {
        for (size_t at = 1; at < next; ++at) {
            const void* found = std::memchr(data + at, lead[0], next - at);
            if (!found) break;
            at = size_t(static_cast<const uint8_t*>(found) - data);
            if (std::memcmp(data + at, lead.data(), std::min(lead.size(), count - at)) == 0) {
                next = at;
                break;
            }
        }
    }
    return next;
}

Qor_OrbNetStreamBuffer::Result Qor_OrbNetStreamBuffer::offer(
    const std::vector<Qor_OrbNetAbstractPacketWaiter*>& waiters, uint64_t nowMs) {
    Result result;
    // The waiters' leads, gathered at the first drop: a head a waiter takes needs none. A
    // waiter that may take a frame of any start leaves nothing to skip: one byte at a time.
    std::vector<std::string_view> leads;
    bool leadsKnown = false, anyStart = false;
    const auto skipLength = [&] {
        if (!leadsKnown) {
            leadsKnown = true;
            for (const Qor_OrbNetAbstractPacketWaiter* waiter : waiters) {
                const std::string_view lead = waiter->leadingBytes();
                if (lead.empty())
                    anyStart = true;
                else if (std::find(leads.begin(), leads.end(), lead) == leads.end())
                    leads.push_back(lead);
            }
        }
        return anyStart ? size_t(1) : nextLead(leads);
    };
    // A frame begun for a waiter that has left, or whose wait has run out, will not be finished:
    // no waiter may take its start for the start of a frame and hold the next replies as its rest.
    if (_claimPending) {
        const auto claimant = std::find(waiters.begin(), waiters.end(), _claimant);
        if (claimant == waiters.end() || (*claimant)->hasExpired()) {
            dropFront(1);
            result.dropped += 1;
        }
    }
    while (size() > 0) {
        _starved = false;
        _claimed = false;
        _claimTimeOutMs = 0;
        Qor_OrbNetAbstractPacketWaiter* claimant = nullptr;
        bool taken = false;
        // Every waiter is asked, so that frames that arrived together all go
        // out in one pass, in the waiters' order.
        for (Qor_OrbNetAbstractPacketWaiter* waiter : waiters) {
            Qor_ErrorCode code = Qor_Error_NoError;
            const size_t before = size();
            const bool received = waiter->receive(*this, code);
            if (_claimed && !claimant) claimant = waiter;
            const size_t consumed = before - size();
            if (received) {
                ++result.delivered;
                result.deliveredBytes += consumed;
            } else {
                // An acknowledgement that differs is read, then refused.
                result.dropped += consumed;
                if (endsTheWait(code)) waiter->raiseError(code);
            }
            // A new head: judge it afresh rather than drop its first byte.
            if (consumed) taken = true;
            if (size() == 0) break;
        }
        if (taken) continue;
        if (_claimed) {
            if (!_claimPending) {
                _claimPending = true;
                _claimSinceMs = nowMs;
                _claimant = claimant;
            }
            if (nowMs - _claimSinceMs <= _claimTimeOutMs) break;
            // The rest never came: the head was no frame after all.
        } else if (_starved) {
            break;  // a head too short to judge waits for its rest
        }
        const size_t skipped = skipLength();
        dropFront(skipped);
        result.dropped += skipped;
    }
    return result;
}
