/*
 * Wraps one heap-allocated pthread read-write lock and turns pthread result codes into bool
 * returns, recorded errors and stream output. The lock calls wait inside pthread while the try
 * calls return at once; in both cases true means that the caller holds the lock and owes one
 * unlock(). pthread functions return their error code instead of setting errno, so the result is
 * passed on explicitly when an error is recorded.
 */
#include "Runtime/Qor_ReadWriteLock.h"

#include <pthread.h>

#include <cerrno>
#include <ostream>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_Thread.h"

class Qor_ReadWriteLockPlateform {
public:
    pthread_rwlock_t lock;
};

namespace {
std::ostream& errorStream() { return Qor_Object::Qor_StaticErrorStream("Qor_ReadWriteLock"); }
}  // namespace

Qor_ReadWriteLock::Qor_ReadWriteLock() : _platform(new Qor_ReadWriteLockPlateform) {
    pthread_rwlock_init(&_platform->lock, nullptr);
}

Qor_ReadWriteLock::~Qor_ReadWriteLock() {
    // A destructor has no return value, so a refused destroy can only show up as a warning.
    const int result = pthread_rwlock_destroy(&_platform->lock);
    if (result != 0)
        Qor_Object::Qor_StaticWarningStream("Qor_ReadWriteLock")
            << "[Qor_ReadWriteLock::~Qor_ReadWriteLock] pthread_rwlock_destroy return " << result;
    delete _platform;
}

bool Qor_ReadWriteLock::lockForRead() const {
    for (;;) {
        const int result = pthread_rwlock_rdlock(&_platform->lock);
        if (result == 0) return true;
        // EAGAIN means that the maximum number of read locks is reached. This passes once a reader
        // leaves, so the call sleeps briefly and tries again, without a limit on attempts.
        if (result == EAGAIN) {
            Qor_Object::Qor_StaticInfoStream("Qor_ReadWriteLock")
                << "[Qor_ReadWriteLock::lockForRead] Mutex Qor_ReadWriteLock return EAGAIN: "
                << std::endl;
            Qor_Thread::msleep(10, false);
            continue;
        }
        if (result == EDEADLK) {
            // The caller holds the lock for write: a usage error, reported and refused
            // rather than ending the process.
            errorStream() << "[Qor_ReadWriteLock::lockForRead] Mutex Qor_ReadWriteLock deadlock: "
                          << result << std::endl;
            Qor_Object::setErrorD(Qor_Error_UsageError,
                                  "read lock requested while holding it for write", false, __FILE__,
                                  __LINE__);
            return false;
        }
        errorStream() << "[Qor_ReadWriteLock::lockForRead] Mutex Qor_ReadWriteLock failed: "
                      << result << std::endl;
        Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(result));
        return false;
    }
}

// Unlike lockForRead(), nothing is singled out here: EDEADLK, for a thread that already holds the
// lock, is handled like the other failures.
bool Qor_ReadWriteLock::lockForWrite() {
    const int result = pthread_rwlock_wrlock(&_platform->lock);
    if (result == 0) return true;
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(result));
    errorStream() << "[Qor_ReadWriteLock::lockForWrite] Mutex Qor_ReadWriteLock failed: " << result
                  << std::endl;
    return false;
}

bool Qor_ReadWriteLock::tryLockForRead() const {
    const int result = pthread_rwlock_tryrdlock(&_platform->lock);
    if (result == 0) return true;
    // A held lock or a full reader count is a normal outcome of trying, so it stays off the error
    // stream. The code is still recorded as a system error below.
    if (result != EBUSY && result != EAGAIN)
        errorStream() << "[Qor_ReadWriteLock::tryLockForRead] Mutex Qor_ReadWriteLock failed: "
                      << result << std::endl;
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(result));
    return false;
}

bool Qor_ReadWriteLock::tryLockForWrite() {
    const int result = pthread_rwlock_trywrlock(&_platform->lock);
    if (result == 0) return true;
    if (result != EBUSY)
        errorStream() << "[Qor_ReadWriteLock::trylockForWrite] Mutex Qor_ReadWriteLock failed: "
                      << result << std::endl;
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(result));
    return false;
}

// Releases a read or a write hold alike.
void Qor_ReadWriteLock::unlock() const {
    const int result = pthread_rwlock_unlock(&_platform->lock);
    if (result != 0)
        errorStream() << "[Qor_ReadWriteLock::unlock] Mutex Qor_ReadWriteLock failed: " << result
                      << std::endl;
}

// A type other than Read or Write takes no lock and returns false without recording an error.
bool Qor_ReadWriteLock::lockFor(LockType type) {
    if (type == Read) return lockForRead();
    if (type == Write) return lockForWrite();
    return false;
}
