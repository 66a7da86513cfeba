#pragma once

#include <cstdint>

class Qor_MutexPlateform;

// Plain or recursive mutex with the holder's depth of holding.
class Qor_Mutex {
public:
    enum Mode : int { Plain = 0, Recursive = 1 };

    explicit Qor_Mutex(Mode mode = Recursive);
    Qor_Mutex(const Qor_Mutex&) = delete;
    Qor_Mutex& operator=(const Qor_Mutex&) = delete;
    virtual ~Qor_Mutex();

    // False when the lock could not be taken; the failure is reported and
    // recorded as the last error, and the caller must not touch guarded state.
    bool lock();
    bool tryLock();
    void unlock();
    uint32_t getLockCount() const;
    Mode getMode() const { return _mode; }

    template <typename T>
    static T atomicIncrement(T* counter) {
        return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
    }
    template <typename T>
    static T atomicDecrement(T* counter) {
        return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST);
    }

private:
    friend class Qor_WaitCondition;
    Qor_MutexPlateform* platform() const { return _platform; }
    bool unlockChecked();

    unsigned int _lockCount = 0;
    Qor_MutexPlateform* _platform = nullptr;
    Mode _mode;
};
