#pragma once

#include <pthread.h>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

// The system side of a Qor_Thread: the end-of-run notice, and who joins or
// detaches the system thread. Both decisions are made under the mutex, so a
// waiter never joins a thread that has detached itself.
class Qor_PThread {
public:
    Qor_Mutex mutex{Qor_Mutex::Plain};
    Qor_WaitCondition condition;  // woken when a run ends
    bool finished = false;        // set at the end of every run
    bool active = false;          // from a successful start to the end notice
    bool joinable = false;        // nobody has joined or detached the system thread yet
    pthread_t thread{};
};
