#pragma once

#include <memory>

#include "ObjectModel/Qor_EnumerationLock.h"

// Holds a bus's own enumeration lock for its scope, and the lock itself with it: declared
// before anything else of the scope, it is let go last, when the bus may be gone already.
class Qor_EnumerationLocker {
public:
    explicit Qor_EnumerationLocker(std::shared_ptr<Qor_EnumerationLock> lock)
        : _lock(std::move(lock)) {
        _locked = _lock && _lock->lockLive();
    }
    Qor_EnumerationLocker(const Qor_EnumerationLocker&) = delete;
    Qor_EnumerationLocker& operator=(const Qor_EnumerationLocker&) = delete;
    ~Qor_EnumerationLocker() {
        if (_locked) _lock->unlock();
    }
    // False when the bus was retired meanwhile: the caller leaves it untouched.
    bool isLocked() const { return _locked; }

private:
    std::shared_ptr<Qor_EnumerationLock> _lock;
    bool _locked = false;
};
