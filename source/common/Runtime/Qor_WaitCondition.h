#pragma once

#include <cstdint>

class Qor_Mutex;
class Qor_WaitConditionPrivate;

// Condition variable used with a Qor_Mutex. Wake-ups are granted only to threads
// already waiting; time-outs run on the monotonic clock.
class Qor_WaitCondition {
public:
    Qor_WaitCondition();
    Qor_WaitCondition(const Qor_WaitCondition&) = delete;
    Qor_WaitCondition& operator=(const Qor_WaitCondition&) = delete;
    virtual ~Qor_WaitCondition();

    bool wait(Qor_Mutex* mutex);
    // False with last error 17 on time-out.
    bool wait(Qor_Mutex* mutex, uint64_t timeoutMs);
    void wakeOne();
    void wakeAll();
    void clearMutexAssert() {}

private:
    bool pWait(Qor_Mutex* mutex, const uint64_t* timeoutMs);
    Qor_WaitConditionPrivate* _d;
};
