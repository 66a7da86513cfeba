#pragma once

#include "Runtime/Qor_Mutex.h"

// Holds a mutex for its scope when it was free, or when a retry finds it free; for work that
// must not wait for a holder who may be waiting for that work.
class Qor_MutexTryLocker {
public:
    explicit Qor_MutexTryLocker(Qor_Mutex& mutex) : _mutex(mutex), _locked(mutex.tryLock()) {}
    Qor_MutexTryLocker(const Qor_MutexTryLocker&) = delete;
    Qor_MutexTryLocker& operator=(const Qor_MutexTryLocker&) = delete;
    ~Qor_MutexTryLocker() { release(); }

    bool locked() const { return _locked; }
    void retry() {
        if (!_locked) _locked = _mutex.tryLock();
    }
    // Unlocks before the scope ends (before a wait that must not hold the mutex).
    void release() {
        if (_locked) _mutex.unlock();
        _locked = false;
    }

private:
    Qor_Mutex& _mutex;
    bool _locked;
};
