#pragma once

class Qor_ReadWriteLockPlateform;

// Read-write lock over the platform's. Lock operations report whether they hold
// the lock: a failed lock is reported and recorded, never silently skipped.
class Qor_ReadWriteLock {
public:
    enum LockType : int { Read = 0, Write = 1 };

    Qor_ReadWriteLock();
    Qor_ReadWriteLock(const Qor_ReadWriteLock&) = delete;
    Qor_ReadWriteLock& operator=(const Qor_ReadWriteLock&) = delete;
    virtual ~Qor_ReadWriteLock();

    bool lockForRead() const;
    bool lockForWrite();
    bool tryLockForRead() const;
    bool tryLockForWrite();
    void unlock() const;
    // Read or write by type; any other value takes nothing and returns false.
    bool lockFor(LockType type);

private:
    Qor_ReadWriteLockPlateform* _platform;
};
