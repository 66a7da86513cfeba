#include "Runtime/Qor_Mutex.h"

#include <pthread.h>

#include <cerrno>
#include <ostream>

#include "Runtime/Qor_Object.h"

class Qor_MutexPlateform {
public:
    pthread_mutex_t mutex;
};

Qor_Mutex::Qor_Mutex(Mode mode) : _platform(new Qor_MutexPlateform), _mode(mode) {
    if (mode == Recursive) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&_platform->mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    } else {
        pthread_mutex_init(&_platform->mutex, nullptr);
    }
}

Qor_Mutex::~Qor_Mutex() {
    if (!_platform) return;
    // A mutex may be destroyed by its holder at any depth: release the holds
    // first, so that the system never sees a locked mutex destroyed; stop if a
    // release fails.
    while (getLockCount() > 0 && unlockChecked()) {
    }
    while (pthread_mutex_destroy(&_platform->mutex) == EBUSY) {
        if (!unlockChecked()) break;
    }
    delete _platform;
    _platform = nullptr;
}

bool Qor_Mutex::lock() {
    if (!_platform) return false;
    const int result = pthread_mutex_lock(&_platform->mutex);
    if (result == 0) {
        atomicIncrement(&_lockCount);
        return true;
    }
    if (result != EAGAIN)
        Qor_Object::Qor_StaticErrorStream("Qor_Mutex")
            << "Mutex lock failed: " << result << std::endl;
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(result));
    return false;
}

bool Qor_Mutex::tryLock() {
    if (!_platform) return false;
    const int result = pthread_mutex_trylock(&_platform->mutex);
    if (result == 0) {
        atomicIncrement(&_lockCount);
        return true;
    }
    if (result == EBUSY) return false;
    if (result == EAGAIN) {
        Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, EAGAIN);
        return false;
    }
    Qor_Object::Qor_StaticErrorStream("Qor_Mutex") << "Mutex trylock failed: result = " << result;
    return false;
}

bool Qor_Mutex::unlockChecked() {
    if (!_platform) return false;
    atomicDecrement(&_lockCount);
    const int result = pthread_mutex_unlock(&_platform->mutex);
    if (result != 0) {
        atomicIncrement(&_lockCount);
        Qor_Object::Qor_StaticErrorStream("Qor_Mutex")
            << "[Qor_Mutex::unlock] Mutex Error: " << result;
        return false;
    }
    return true;
}

void Qor_Mutex::unlock() { unlockChecked(); }

uint32_t Qor_Mutex::getLockCount() const { return __atomic_load_n(&_lockCount, __ATOMIC_SEQ_CST); }
