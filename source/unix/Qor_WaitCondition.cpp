/*
 * Builds a condition variable that works with Qor_Mutex on top of a private pthread mutex and
 * condition. A waiter registers under the private mutex, lets go of the caller's mutex and sleeps
 * until a wake-up is granted or its deadline passes. The wake calls grant wake-ups through a count
 * under that same mutex, which lets a waiter tell a real wake-up from a spurious one. After a wait
 * the caller's mutex is held again, whatever the result.
 */
#include "Runtime/Qor_WaitCondition.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "Runtime/Qor_CancellationPoint.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"

class Qor_WaitConditionPrivate {
public:
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    // Both counts are guarded by mutex. wakeups holds wake-ups granted but not yet taken by a
    // waiter.
    int waiters = 0;
    int wakeups = 0;
};

namespace {
// Takes the code a pthread call returns, since those calls do not set errno. A failure is logged
// and the caller carries on.
void report_error(int code, const char* where, const char* what) {
    if (code == 0) return;
    char buffer[128];
    Qor_Object::Qor_StaticWarningStream("WaitCondition")
        << where << ":" << what << " failure: " << strerror_r(code, buffer, sizeof buffer)
        << std::endl;
}
}  // namespace

Qor_WaitCondition::Qor_WaitCondition() : _d(new Qor_WaitConditionPrivate) {
    report_error(pthread_mutex_init(&_d->mutex, nullptr), "Qor_WaitCondition", "mutex init");
    // Deadlines on the monotonic clock: a step of the wall clock breaks no time-out.
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    report_error(pthread_cond_init(&_d->cond, &attr), "Qor_WaitCondition", "cv init");
    pthread_condattr_destroy(&attr);
}

Qor_WaitCondition::~Qor_WaitCondition() {
    // No thread may still be waiting: POSIX leaves destroying a condition variable with waiters
    // undefined.
    report_error(pthread_cond_destroy(&_d->cond), "Qor_WaitCondition", "cv destroy");
    report_error(pthread_mutex_destroy(&_d->mutex), "Qor_WaitCondition", "mutex destroy");
    delete _d;
}

void Qor_WaitCondition::wakeOne() {
    report_error(pthread_mutex_lock(&_d->mutex), "Qor_WaitCondition::wakeOne()", "mutex lock");
    // Capped at the number of waiters, so a wake with nobody waiting is not remembered. With two
    // waiters, three calls in a row count 1, 2, 2.
    _d->wakeups = std::min(_d->wakeups + 1, _d->waiters);
    report_error(pthread_cond_signal(&_d->cond), "Qor_WaitCondition::wakeOne()", "cv signal");
    report_error(pthread_mutex_unlock(&_d->mutex), "Qor_WaitCondition::wakeOne()", "mutex unlock");
}

void Qor_WaitCondition::wakeAll() {
    report_error(pthread_mutex_lock(&_d->mutex), "Qor_WaitCondition::wakeAll()", "mutex lock");
    _d->wakeups = _d->waiters;
    report_error(pthread_cond_broadcast(&_d->cond), "Qor_WaitCondition::wakeAll()", "cv broadcast");
    report_error(pthread_mutex_unlock(&_d->mutex), "Qor_WaitCondition::wakeAll()", "mutex unlock");
}

bool Qor_WaitCondition::wait(Qor_Mutex* mutex) { return pWait(mutex, nullptr); }

bool Qor_WaitCondition::wait(Qor_Mutex* mutex, uint64_t timeoutMs) {
    return pWait(mutex, &timeoutMs);
}

bool Qor_WaitCondition::pWait(Qor_Mutex* mutex, const uint64_t* timeoutMs) {
    // Fails before any lock is taken. A null timeoutMs means no limit, while a time-out of 0 is a
    // deadline of now.
    if (!mutex) {
        Qor_Object::setErrorD(Qor_Error_InvalidArgument, std::string(), false, __FILE__, __LINE__);
        return false;
    }
    timespec deadline{};
    if (timeoutMs) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += static_cast<long>(*timeoutMs % 1000) * 1000000L;
        // Carries into the seconds, as tv_nsec must stay below one second. At 10.7 s with 2500 ms,
        // 0.7 + 0.5 carries once to 11.2 s, and the whole seconds below make 13.2 s.
        while (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_nsec -= 1000000000L;
            deadline.tv_sec += 1;
        }
        deadline.tv_sec += static_cast<time_t>(*timeoutMs / 1000);
    }
    // Taken before the caller's mutex is released: a waker that gets the caller's mutex next
    // blocks here until this thread sleeps, so its wake-up is not lost.
    report_error(pthread_mutex_lock(&_d->mutex), "Qor_WaitCondition::wait()", "mutex lock");
    ++_d->waiters;
    mutex->unlock();
    // A thread cancelled while it waits leaves by unwinding, after the platform's
    // cleanup has taken _d->mutex back: undo the bookkeeping and hold
    // the caller's mutex again, as a return would, so that no lock stays taken.
    struct UnwindGuard {
        Qor_WaitConditionPrivate* d;
        Qor_Mutex* mutex;
        bool armed = true;
        ~UnwindGuard() {
            if (!armed) return;
            Qor_CancellationPoint::unwinding();
            --d->waiters;
            pthread_mutex_unlock(&d->mutex);
            mutex->lock();
        }
    } guard{_d, mutex};
    int result = 0;
    do {
        result = timeoutMs ? pthread_cond_timedwait(&_d->cond, &_d->mutex, &deadline)
                           : pthread_cond_wait(&_d->cond, &_d->mutex);
    } while (result == 0 && _d->wakeups == 0);
    guard.armed = false;
    --_d->waiters;
    if (result == 0) --_d->wakeups;
    // Released before the caller's mutex is taken. A waker may hold that one while it waits for
    // this one, and the opposite order would deadlock.
    report_error(pthread_mutex_unlock(&_d->mutex),
                 timeoutMs ? "Qor_WaitCondition::wait()" : "QWaitCondition::wait()",
                 "mutex unlock");
    mutex->lock();

    switch (result) {
        case 0:
            return true;
        case EPERM:
        case ESRCH:
        case EDEADLK:
        case EINVAL:
            Qor_Object::setErrorD(Qor_Error_Qor_InternalError, std::string(), false, __FILE__,
                                  __LINE__);
            return false;
        case EBUSY:
        case ETIMEDOUT:
            Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string(), false, __FILE__, __LINE__);
            return false;
        default:
            Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false,
                                             static_cast<uint32_t>(result));
            return false;
    }
}
