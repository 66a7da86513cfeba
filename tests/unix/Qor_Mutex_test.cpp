/*
 * Checks the runtime's mutex, read/write lock, wait condition, scoped lockers, sleep and timer,
 * first from one thread and then under contention. Where a helper thread probes a lock the test
 * thread holds, its result is read only after join, so a plain bool is enough. The contention
 * tests change a plain number under a lock and compare its end value with the work done. Tests
 * that capture error text point the class-wide stream at a local buffer and detach it before that
 * buffer goes.
 */
#include "Runtime/Qor_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WaitCondition.h"

namespace {

TEST(QorMutex, RecursiveCountsAndDestroysWhileHeld) {
    auto* mutex = new Qor_Mutex(Qor_Mutex::Recursive);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(mutex->lock());
    EXPECT_EQ(mutex->getLockCount(), 3u);
    mutex->unlock();
    EXPECT_EQ(mutex->getLockCount(), 2u);
    EXPECT_TRUE(mutex->tryLock());
    EXPECT_EQ(mutex->getLockCount(), 3u);
    mutex->unlock();
    delete mutex;  // still held twice: the destructor releases it
}

TEST(QorMutex, TryLockHeldElsewhereFailsSilently) {
    std::ostringstream errors;
    Qor_Object::setClassErrorStream(&errors);
    Qor_Mutex mutex(Qor_Mutex::Plain);
    mutex.lock();
    bool got = true;
    std::thread([&] { got = mutex.tryLock(); }).join();
    mutex.unlock();
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_FALSE(got);
    EXPECT_EQ(errors.str(), "");
}

TEST(QorReadWriteLock, LockForOtherTypesTakesNothing) {
    Qor_ReadWriteLock lock;
    // Must return false and take nothing for type 2, or the write attempt that follows would fail.
    EXPECT_FALSE(lock.lockFor(static_cast<Qor_ReadWriteLock::LockType>(2)));
    EXPECT_TRUE(lock.tryLockForWrite());  // still free
    lock.unlock();
    Qor_RWLLocker nothing(static_cast<Qor_ReadWriteLock*>(nullptr), Qor_ReadWriteLock::Write);
    EXPECT_FALSE(nothing.isLocked());
}

TEST(QorReadWriteLock, TryReadWhileWrittenElsewhere) {
    Qor_ReadWriteLock lock;
    ASSERT_TRUE(lock.lockForWrite());
    bool got = true;
    std::thread([&] { got = lock.tryLockForRead(); }).join();
    lock.unlock();
    EXPECT_FALSE(got);
}

TEST(QorReadWriteLock, ReadWhileHoldingWriteFailsInsteadOfEndingTheProcess) {
    std::ostringstream errors;
    Qor_Object::setClassErrorStream(&errors);
    Qor_ReadWriteLock lock;
    ASSERT_TRUE(lock.lockForWrite());
    {
        // The thread already writes, so its own read request cannot be granted; the const pointer
        // selects the constructor that locks for reading.
        Qor_RWLLocker reader(static_cast<const Qor_ReadWriteLock*>(&lock));
        EXPECT_FALSE(reader.isLocked());  // and its destructor must not unlock
    }
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // The only unlock due: one more from the failed locker's destructor would have left this call
    // without a lock to match.
    lock.unlock();
    EXPECT_TRUE(lock.tryLockForWrite());
    lock.unlock();
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_NE(errors.str().find("lockForRead"), std::string::npos);
}

TEST(QorWaitCondition, WakeBeforeWaitIsLostAndTimesOut) {
    Qor_WaitCondition condition;
    Qor_Mutex mutex;
    // Nobody waits yet and a wake is not stored, so the wait below lasts its full 100 ms.
    condition.wakeOne();
    mutex.lock();
    Qor_HighResolutionTimer timer;
    EXPECT_FALSE(condition.wait(&mutex, 100));
    EXPECT_GE(timer.getElapsedMilliSeconds(), 100u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(mutex.getLockCount(), 1u);  // the caller's mutex is held again
    mutex.unlock();
}

TEST(QorWaitCondition, NullMutexIsAnInvalidArgument) {
    Qor_WaitCondition condition;
    // Clears the last error, so the code found below comes from this wait and not from an earlier
    // test.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(condition.wait(nullptr, 10));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_FALSE(condition.wait(nullptr));
}

// Two waiters: one wakeOne releases exactly one, wakeAll the other.
TEST(QorWaitConditionConcurrency, WakeOneReleasesOneWakeAllReleasesAll) {
    Qor_WaitCondition condition;
    Qor_Mutex mutex;
    std::atomic<int> waiting{0}, woken{0};
    auto waiter = [&] {
        mutex.lock();
        // Counted with the mutex held, which a waiter gives up only inside wait. Once the test
        // reads 2 and gets the mutex itself, neither waiter can miss the wake.
        ++waiting;
        // The limit turns a lost wake into a wrong count instead of a hang, since a timed-out wait
        // returns false.
        if (condition.wait(&mutex, 5000)) ++woken;
        mutex.unlock();
    };
    std::thread a(waiter), b(waiter);
    while (waiting < 2) Qor_Thread::msleep(1);
    mutex.lock();  // both are inside wait once they released the mutex
    condition.wakeOne();
    mutex.unlock();
    for (int i = 0; i < 500 && woken < 1; ++i) Qor_Thread::msleep(1);
    // Gives a wrongly released second waiter time to show up in the count.
    Qor_Thread::msleep(50);
    EXPECT_EQ(woken.load(), 1);
    mutex.lock();
    condition.wakeAll();
    mutex.unlock();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
}

TEST(QorMutexConcurrency, LockerGuardsACounter) {
    Qor_Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                Qor_MutexLocker locker(mutex);
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    // 8 threads times 5000 rounds; an update lost between threads would leave less.
    EXPECT_EQ(counter, 40000);
}

TEST(QorReadWriteLockConcurrency, ReadersAndWriters) {
    Qor_ReadWriteLock lock;
    int value = 0;
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Qor_RWLLocker writer(lock, Qor_ReadWriteLock::Write);
                // Steps of 2 keep value even whenever a reader may look; 4 writers times 2000
                // rounds times 2 give 16000.
                value += 2;
            }
        });
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Qor_RWLLocker reader(static_cast<const Qor_ReadWriteLock*>(&lock));
                if (value % 2) torn = true;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(value, 16000);
    EXPECT_FALSE(torn);
}

TEST(QorSleep, BusyAndPlainSleepsLastAtLeastTheirTime) {
    for (bool busy : {true, false}) {
        Qor_HighResolutionTimer timer;
        EXPECT_TRUE(Qor_Thread::msleep(5, busy));
        EXPECT_GE(timer.getElapsedMicroSeconds(), 5000u) << busy;
    }
}

TEST(QorHighResolutionTimer, TruncatesUnits) {
    Qor_HighResolutionTimer timer;
    Qor_HighResolutionTimer copy = timer;
    // Whole seconds are truncated, so a timer this young reads 0.
    EXPECT_LT(copy.getElapsedSeconds(), 1u);
    EXPECT_GE(Qor_Thread::getOptimalThreadCount(), 1u);
}

}  // namespace
