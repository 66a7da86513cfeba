#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetSenderBudget.h"

#include <algorithm>

#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetSenderBudget::Qor_OrbNetSenderBudget(uint32_t perSecond, uint32_t burst,
                                               size_t maxSenders, uint32_t sharedPerSecond)
    : _perSecond(perSecond),
      _burst(std::max<uint32_t>(burst, 1)),
      _maxSenders(std::max<size_t>(maxSenders, 1)),
      _sharedPerSecond(sharedPerSecond) {}

bool Qor_OrbNetSenderBudget::pTake(Bucket& bucket, uint64_t nowMs, uint32_t perSecond,
                                   uint32_t burst) {
    const uint64_t full = uint64_t(burst) * 1000;
    if (nowMs > bucket.lastMs) {
        // Rates are per second and tokens in thousandths: one per ms per token a second.
        const uint64_t elapsed = std::min<uint64_t>(nowMs - bucket.lastMs, 3600000);
        bucket.milliTokens = std::min(full, bucket.milliTokens + elapsed * perSecond);
        bucket.lastMs = nowMs;
    }
    if (bucket.milliTokens < 1000) return false;
    bucket.milliTokens -= 1000;
    return true;
}

void Qor_OrbNetSenderBudget::pMakeRoom(uint64_t nowMs) {
    // A sender whose bucket has filled again since it last sent is as good as new. One
    // walk a millisecond at most: a flood of new sources must not walk for each datagram.
    if (_roomWalked && nowMs == _lastRoomMs) return;
    _roomWalked = true;
    _lastRoomMs = nowMs;
    const uint64_t refillMs = _perSecond ? uint64_t(_burst) * 1000 / _perSecond + 1 : ~0ull;
    for (auto it = _senders.begin(); it != _senders.end();) {
        if (nowMs >= it->second.lastMs && nowMs - it->second.lastMs >= refillMs)
            it = _senders.erase(it);
        else
            ++it;
    }
}

bool Qor_OrbNetSenderBudget::take(uint32_t sender, uint64_t nowMs) {
    Qor_MutexLocker locker(_mutex);
    auto found = _senders.find(sender);
    if (found == _senders.end()) {
        if (_senders.size() >= _maxSenders) pMakeRoom(nowMs);
        if (_senders.size() >= _maxSenders) {
            if (!_sharedStarted) {
                _shared = Bucket{uint64_t(_burst) * 1000, nowMs};
                _sharedStarted = true;
            }
            return pTake(_shared, nowMs, _sharedPerSecond, _burst);
        }
        found = _senders.emplace(sender, Bucket{uint64_t(_burst) * 1000, nowMs}).first;
    }
    return pTake(found->second, nowMs, _perSecond, _burst);
}

void Qor_OrbNetSenderBudget::clear() {
    Qor_MutexLocker locker(_mutex);
    _senders.clear();
    _roomWalked = false;
}

size_t Qor_OrbNetSenderBudget::getSenderCount() const {
    Qor_MutexLocker locker(_mutex);
    return _senders.size();
}
