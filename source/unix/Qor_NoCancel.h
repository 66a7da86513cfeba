#pragma once

#include <pthread.h>

// Holds off a deferred cancel for its scope: a cancel that unwinds through a destructor (all
// noexcept) ends the process, so the library's own teardown steps are never cancellation points.
class Qor_NoCancel {
public:
    Qor_NoCancel() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &_state); }
    ~Qor_NoCancel() { pthread_setcancelstate(_state, &_state); }
    Qor_NoCancel(const Qor_NoCancel&) = delete;
    Qor_NoCancel& operator=(const Qor_NoCancel&) = delete;

private:
    int _state = PTHREAD_CANCEL_ENABLE;
};
