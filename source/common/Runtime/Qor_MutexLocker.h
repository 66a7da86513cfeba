#pragma once

#include "Runtime/Qor_Mutex.h"

// Holds a mutex for its scope; a null mutex is allowed and does nothing.
class Qor_MutexLocker {
public:
    explicit Qor_MutexLocker(Qor_Mutex* mutex) : _mutex(mutex) {
        if (_mutex && !_mutex->lock()) _mutex = nullptr;
    }
    explicit Qor_MutexLocker(Qor_Mutex& mutex) : Qor_MutexLocker(&mutex) {}
    Qor_MutexLocker(const Qor_MutexLocker&) = delete;
    Qor_MutexLocker& operator=(const Qor_MutexLocker&) = delete;
    virtual ~Qor_MutexLocker() {
        if (_mutex) _mutex->unlock();
    }
    // False when the mutex was given but could not be locked.
    bool isLocked() const { return _mutex != nullptr; }

private:
    Qor_Mutex* _mutex;
};
