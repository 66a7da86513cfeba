/*
 * Finds the responders on the line by a binary search over the UID range and keeps the list of
 * fixtures. All responders are unmuted first, then ranges are taken from a stack: silence drops a
 * range, a collision splits it, and a single clear answer is muted, listed and the range asked
 * again. Muting is what makes the search progress, since a muted responder no longer answers
 * branch requests. The last reply is shared through _response, so an answer has to be read before
 * the next frame is sent. Fixtures are owned by the list and live until it is cleared.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "Rdm/Qor_Rdm.h"
#include "Rdm/Qor_RdmFixture.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
// The top of the progress scale equals the highest 48-bit UID shifted right by 17, which leaves 31
// bits.
constexpr uint32_t ProgressTotal = 0x7FFFFFFF;
const Qor_WString ProgressText(L"Discovery...");

// Payload of a branch request: the lower bound in bytes 0 to 5 and the upper in 6 to 11, high byte
// first. The loop runs backwards because each pass peels off the lowest byte; 0x010203040506 ends
// up as 01 02 03 04 05 06.
std::vector<uint8_t> branchData(uint64_t lower, uint64_t upper) {
    std::vector<uint8_t> data(12);
    for (int i = 5; i >= 0; --i) {
        data[size_t(i)] = static_cast<uint8_t>(lower);
        data[size_t(i) + 6] = static_cast<uint8_t>(upper);
        lower >>= 8;
        upper >>= 8;
    }
    return data;
}
}  // namespace

// Sends one discovery request and repeats it while nothing comes back, up to the given number of
// tries. False means that sending failed; silence returns true and shows only in the status.
bool Qor_Rdm::pDiscoveryFrame(uint64_t uid, RdmPid pid, const std::vector<uint8_t>& data,
                              unsigned tries, responseType& status) {
    // The lock covers resetting, sending and reading _response. Callers here do not hold it when
    // they call, and quickDiscovery takes the same mutex for its own reads.
    Qor_MutexLocker locker(&_requestMutex);
    unsigned count = 0;
    do {
        // Cleared for each try, or the result of an earlier exchange could pass for an answer to
        // this one.
        _response.status = Rdm_Nothing;
        frameRdm record;
        rdmInitFrame(record);
        rdmSetParams(record, uid, DISCOVERY_COMMAND, pid, static_cast<uint8_t>(data.size()),
                     data.data(), 1, 0);
        if (!pSendReleased(rdmGenerateFrame(record))) {
            _expected = Expected();
            return false;
        }
        ++count;
        waitRdmReply(_replyWaitMs);
    } while ((_response.status == Rdm_Nothing || _response.status == Rdm_NoAnswer) &&
             count < tries);
    _expected = Expected();
    status = _response.status;
    return true;
}

// A broadcast unmute gets no reply to confirm it, so it goes out three times and the status is
// ignored. It has to precede the search, because responders still muted from an earlier run would
// stay hidden.
bool Qor_Rdm::rdmSendDiscUnMute() {
    responseType status = Rdm_Nothing;
    for (int i = 0; i < 3; ++i)
        if (!pDiscoveryFrame(BroadcastUid, DISC_UN_MUTE, {}, 1, status)) return false;
    return true;
}

// The return value tells whether the request could be sent, found whether the responder answered
// with a proper frame. A missing responder thus gives true with found false, after ten tries.
bool Qor_Rdm::rdmSendDiscMute(uint64_t uid, bool& found) {
    responseType status = Rdm_Nothing;
    found = false;
    if (!pDiscoveryFrame(uid, DISC_MUTE, {}, 10, status)) return false;
    found = status == Rdm_Frame;
    return true;
}

bool Qor_Rdm::rdmSendDiscUniqueBranch(uint64_t lower, uint64_t upper, responseType& status) {
    return pDiscoveryFrame(BroadcastUid, DISC_UNIQUE_BRANCH, branchData(lower, upper), 3, status);
}

// Handles a branch that gave one clear answer. It relies on _response still holding that answer,
// so it must be called directly after the branch request.
bool Qor_Rdm::quickDiscovery(uint64_t lower, uint64_t upper, bool& searchAgain) {
    searchAgain = false;
    auto answered = [this] {
        Qor_MutexLocker locker(&_requestMutex);
        uint64_t uid = 0;
        for (size_t i = 0; i < 6; ++i) uid = uid << 8 | _response.frame[i];
        return uid;
    };
    // Copied before the mute request, whose reply replaces the response.
    const uint64_t muted = answered();
    bool found = false;
    if (!rdmSendDiscMute(muted, found)) return false;
    if (found) {
        if (!pRoomForFixture(muted)) return false;
        rdmAddFixtureStack(muted);
    }
    responseType status = Rdm_Nothing;
    // Asked again while the muted responder still answers alone, three times at most.
    for (int round = 0; round < 3; ++round) {
        if (!rdmSendDiscUniqueBranch(lower, upper, status)) return false;
        // Silence, a collision or another UID ends the loop at once; only the same UID answering
        // again leads to another round.
        if (status != Rdm_DiscoveryAnswer || answered() != muted) break;
    }
    if (status == Rdm_DiscoveryCollision) {
        searchAgain = true;
    } else if (status == Rdm_DiscoveryAnswer) {
        // Another responder now answers alone. The caller puts the same range back on the stack,
        // and the next pass mutes that one.
        if (answered() != muted) {
            searchAgain = true;
        } else {
            QOR_SET_ERROR(Qor_Error_Qor_WrongFixtureOnBusDetected, "Mute Failed of a fixture");
            return false;
        }
    }
    return true;
}

// A UID already listed passes even when the list is full, since it adds nothing. With a cap of 2
// and two fixtures listed, a third UID sets the error.
bool Qor_Rdm::pRoomForFixture(uint64_t uid) {
    Qor_MutexLocker locker(&_requestMutex);
    const uint64_t cap = _maxFixtures.load();
    if (_fixtureMap.count(uid) || _fixtures.size() < cap) return true;
    // Each answer of a forger that never stays muted would otherwise be listed, and the same
    // branch searched again, without end.
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                  "RDM fixture limit of " + std::to_string(cap) + " reached");
    return false;
}

// Keeps the list, the map and the counter in step under one lock. A known UID keeps its object and
// cached data and only loses its newly discovered mark, which new objects start with.
void Qor_Rdm::rdmAddFixtureStack(uint64_t uid) {
    Qor_MutexLocker locker(&_requestMutex);
    const auto known = _fixtureMap.find(uid);
    if (known != _fixtureMap.end()) {
        known->second->setNewlyDiscover(false);
        return;
    }
    auto* fixture = new Qor_RdmFixture(this, uid);
    _fixtures.push_back(fixture);
    _fixtureMap[uid] = fixture;
    ++_fixtureCount;
}

// Deletes the fixtures, so pointers handed out earlier are invalid afterwards.
void Qor_Rdm::rdmClearFixtureStack() {
    Qor_MutexLocker locker(&_requestMutex);
    for (Qor_RdmFixture* fixture : _fixtures) delete fixture;
    _fixtures.clear();
    _fixtureMap.clear();
    _fixtureCount = 0;
}

bool Qor_Rdm::rdmDiscovery(bool clearList) {
    _abort = false;
    if (clearList) rdmClearFixtureStack();
    if (!rdmSendDiscUnMute()) return false;
    _lastProgressPosition = 0;
    _lastProgressTotal = 0;
    emitOnRdmProgress(0, ProgressTotal, ProgressText);
    std::vector<DiscoveryStruct> stack;
    // A split takes one range off and puts two on, a net gain of one. From the single starting
    // range, 48 halvings give at most 49 entries.
    stack.reserve(49);
    stack.push_back({0, BroadcastUid});
    // A line of as many responders as the list holds is searched in fewer branches: each one
    // found costs at most a halving per UID bit, two branches each, and one search again.
    // A line that collides on every branch (noise, a broken responder) would take 2^48.
    constexpr uint64_t perFixture = 2 * 48 + 1;
    const uint64_t cap = _maxFixtures.load();
    // A cap of 10 allows 11 * 97 = 1067 branches. The comparison keeps the product from wrapping
    // for very large caps and falls back to the largest value.
    const uint64_t maxBranches =
        cap < UINT64_MAX / perFixture - 1 ? (cap + 1) * perFixture : UINT64_MAX;
    uint64_t branches = 0;
    while (!stack.empty() && !_abort) {
        if (++branches > maxBranches) {
            QOR_SET_ERROR(
                Qor_Error_OutOfBoundsParameter,
                "RDM discovery branch limit of " + std::to_string(maxBranches) + " reached");
            return false;
        }
        // A copy, because pop_back destroys the element and the range may be pushed again.
        const DiscoveryStruct branch = stack.back();
        stack.pop_back();
        // A range of one UID cannot be split further, so the responder is addressed directly and
        // its mute reply proves it is there.
        if (branch.lower == branch.upper) {
            bool found = false;
            if (!rdmSendDiscMute(branch.lower, found)) return false;
            if (found) {
                if (!pRoomForFixture(branch.lower)) return false;
                rdmAddFixtureStack(branch.lower);
            }
        } else {
            responseType status = Rdm_Nothing;
            if (!rdmSendDiscUniqueBranch(branch.lower, branch.upper, status)) return false;
            if (status == Rdm_DiscoveryAnswer) {
                bool again = false;
                if (!quickDiscovery(branch.lower, branch.upper, again)) return false;
                if (again) stack.push_back(branch);
            } else if (status == Rdm_DiscoveryCollision) {
                // The range 0 to 7 gives mid 3 and the halves 0 to 3 and 4 to 7. The upper half is
                // pushed first so that the lower one is popped next, which keeps the search
                // ascending and the progress rising.
                const uint64_t mid = branch.lower + (branch.upper - branch.lower) / 2;
                stack.push_back({mid + 1, branch.upper});
                stack.push_back({branch.lower, mid});
            }
        }
        // The ascending search has covered everything below the branch's lower bound.
        emitOnRdmProgress(static_cast<uint32_t>(branch.lower >> 17), ProgressTotal, ProgressText);
    }
    // Fixtures found before the abort stay in the list.
    if (_abort) {
        QOR_SET_ERROR(Qor_Error_Qor_Aborted, std::string());
        return false;
    }
    // The last branch may start well below the top of the range, so completion is reported
    // separately.
    emitOnRdmProgress(ProgressTotal, ProgressTotal, ProgressText);
    return true;
}
