// Qor_Thread on POSIX threads.
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "Qor_HighResolutionTimer.h"
#include "Qor_Thread.h"

uint64_t Qor_Thread::callingThreadID() { return static_cast<uint64_t>(pthread_self()); }

bool Qor_Thread::areSameThread(uint64_t a, uint64_t b) {
    return pthread_equal(static_cast<pthread_t>(a), static_cast<pthread_t>(b)) != 0;
}

unsigned int Qor_Thread::getOptimalThreadCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<unsigned int>(count) : 1u;
}

bool Qor_Thread::msleep(uint64_t ms, bool busy) {
    if (busy) {
        Qor_HighResolutionTimer timer;
        while (timer.getElapsedMilliSeconds() < ms) {
        }
        return true;
    }
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    if (nanosleep(&request, nullptr) != 0) {
        Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(errno));
        return false;
    }
    return true;
}
