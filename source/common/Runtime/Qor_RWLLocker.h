#pragma once

#include "Runtime/Qor_ReadWriteLock.h"

// Scoped holder of a read-write lock; unlocks only what it actually took.
class Qor_RWLLocker {
public:
    Qor_RWLLocker(Qor_ReadWriteLock& lock, Qor_ReadWriteLock::LockType type)
        : Qor_RWLLocker(&lock, type) {}
    Qor_RWLLocker(Qor_ReadWriteLock* lock, Qor_ReadWriteLock::LockType type) : _lock(lock) {
        if (_lock && !_lock->lockFor(type)) _lock = nullptr;
    }
    explicit Qor_RWLLocker(const Qor_ReadWriteLock* lock) : _readOnlyLock(lock) {
        if (_readOnlyLock && !_readOnlyLock->lockForRead()) _readOnlyLock = nullptr;
    }
    Qor_RWLLocker(const Qor_RWLLocker&) = delete;
    Qor_RWLLocker& operator=(const Qor_RWLLocker&) = delete;
    virtual ~Qor_RWLLocker() {
        if (_lock) _lock->unlock();
        if (_readOnlyLock) _readOnlyLock->unlock();
    }
    bool isLocked() const { return _lock || _readOnlyLock; }

private:
    Qor_ReadWriteLock* _lock = nullptr;
    const Qor_ReadWriteLock* _readOnlyLock = nullptr;
};
