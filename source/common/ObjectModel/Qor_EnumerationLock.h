#pragma once

#include <atomic>

#include "Runtime/Qor_Mutex.h"

// A bus's own enumeration lock, owned together by the bus and by every thread waiting for it:
// a bus deleted while a thread waits leaves the lock alive for that thread, marked retired,
// so that the waiter leaves without touching the bus.
class Qor_EnumerationLock : public Qor_Mutex {
public:
    Qor_EnumerationLock() : Qor_Mutex(Qor_Mutex::Recursive) {}

    // Takes the lock for a live bus: false (and not held) once the bus was retired.
    bool lockLive();
    // Set by the bus's teardown while it holds the lock.
    void retire() { _retired = true; }
    bool isRetired() const { return _retired.load(); }

private:
    std::atomic<bool> _retired{false};
};
