#include "Runtime/Qor_Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <sstream>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// A body chosen per test, with what the end-of-run steps reported.
class TestThread : public Qor_Thread {
public:
    using Body = void* (*)(TestThread*);
    explicit TestThread(Body body, const std::string& name = "tester")
        : Qor_Thread(name), _body(body) {}
    // onTerminate writes members of this class.
    ~TestThread() override { pStopBeforeDestruction(); }
    void* run() override {
        ++runs;
        return _body(this);
    }
    void onTerminate(void* result) override {
        terminateResult = result;
        ++terminations;
    }
    std::atomic<int> runs{0};
    std::atomic<int> terminations{0};
    std::atomic<void*> terminateResult{reinterpret_cast<void*>(1)};
    std::atomic<bool> flag{false};
    std::string seenName;
    Qor_Mutex held{Qor_Mutex::Plain};

private:
    Body _body;
};

void* returnSelf(TestThread* t) { return t; }

void* spinForever(TestThread* t) {
    t->flag = true;
    for (;;) {
    }
    return nullptr;
}

void* holdLockAndSleep(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    t->flag = true;
    for (;;) Qor_Thread::msleep(1000);
    return nullptr;
}

void* sleepInterruptablyForever(TestThread* t) {
    t->flag = true;
    for (;;) t->interruptableSleep(100000);
    return nullptr;
}

void* pollTerminate(TestThread* t) {
    while (!t->isTerminating()) t->interruptableSleep(100000);
    return nullptr;
}

void* recordName(TestThread* t) {
    t->seenName = Qor_Thread::callingThreadName();
    return nullptr;
}

bool waitUntil(const std::atomic<bool>& flag, uint64_t ms = 5000) {
    Qor_HighResolutionTimer timer;
    while (!flag && timer.getElapsedMilliSeconds() < ms) Qor_Thread::msleep(1);
    return flag;
}

TEST(QorThreadIdentity, CallingThreadNames) {
    EXPECT_EQ(Qor_Thread::callingThreadName(), std::to_string(Qor_Thread::callingThreadID()));
    TestThread named(recordName, "worker 7");
    ASSERT_TRUE(named.start());
    named.waitFor(false);
    EXPECT_EQ(named.seenName, "worker 7");
    TestThread unnamed(recordName, "");
    ASSERT_TRUE(unnamed.start());
    unnamed.waitFor(false);
    EXPECT_FALSE(unnamed.seenName.empty());
    EXPECT_EQ(unnamed.seenName.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(Qor_Thread::getQorThread(Qor_Thread::callingThreadID()), nullptr);
}

TEST(QorThreadRun, StartWaitAndRestart) {
    TestThread thread(returnSelf);
    ASSERT_TRUE(thread.start());
    thread.waitFor(true);
    EXPECT_EQ(thread.runs, 1);
    EXPECT_EQ(thread.terminateResult.load(), &thread);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getID(), 0u);
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.waitFor(5000, true));
    EXPECT_EQ(thread.runs, 2);
    EXPECT_EQ(thread.terminations, 2);
}

TEST(QorThreadWait, NeverStartedAndSelfWaits) {
    TestThread idle(returnSelf);
    Qor_HighResolutionTimer timer;
    EXPECT_TRUE(idle.waitFor(1000, false));
    EXPECT_LT(timer.getElapsedMilliSeconds(), 100u);

    struct SelfWaiter : Qor_Thread {
        void* run() override {
            untimedReturned = (waitFor(false), true);
            timedResult = waitFor(1000, false);
            error = getLastError();
            return nullptr;
        }
        bool untimedReturned = false;
        bool timedResult = true;
        Qor_ErrorCode error = Qor_Error_NoError;
    } self;
    ASSERT_TRUE(self.start());
    self.waitFor(true);
    EXPECT_TRUE(self.untimedReturned);
    EXPECT_FALSE(self.timedResult);
    EXPECT_EQ(self.error, Qor_Error_Qor_InternalError);
}

TEST(QorThreadWait, TimedWaitTimesOutOnBusyBody) {
    TestThread thread(pollTerminate);
    ASSERT_TRUE(thread.start());
    EXPECT_FALSE(thread.waitFor(50, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    thread.terminate();
    thread.interrupSleep();
    EXPECT_TRUE(thread.waitFor(5000, false));
}

TEST(QorThreadStop, CooperativeBodyStopsWithoutCancel) {
    TestThread thread(pollTerminate);
    ASSERT_TRUE(thread.start());
    thread.waitFor(10, true);
    testing::internal::CaptureStdout();
    thread.terminate();
    thread.interrupSleep();
    thread.terminateWaitThenCancel(5000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(thread.isRunning());
}

// A cancelled thread runs its end-of-run steps: out of the registry, run mutex
// free (the destructor does not hang), end notice given, onTerminate with null.
void expectCleanEnd(TestThread& thread, size_t registered) {
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getID(), 0u);
    EXPECT_EQ(Qor_Thread::getRegisteredThreadCount(), registered);
    EXPECT_EQ(thread.terminations, 1);
    EXPECT_EQ(thread.terminateResult.load(), nullptr);
    EXPECT_TRUE(thread.waitFor(100, false));
}

TEST(QorThreadCancel, SpinningBodyIsCancelledAfterTimeout) {
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    auto* thread = new TestThread(spinForever);
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(waitUntil(thread->flag));
    testing::internal::CaptureStdout();
    Qor_HighResolutionTimer timer;
    thread->terminateWaitThenCancel(100);
    const uint64_t elapsed = timer.getElapsedMilliSeconds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thread exit with sig:10\n");
    EXPECT_GE(elapsed, 100u);
    EXPECT_LT(elapsed, 3000u);
    expectCleanEnd(*thread, registered);
    delete thread;
}

TEST(QorThreadCancel, BodyBlockedInSleepReleasesItsLocks) {
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    TestThread thread(holdLockAndSleep);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitUntil(thread.flag));
    EXPECT_FALSE(thread.held.tryLock());
    testing::internal::CaptureStdout();
    thread.terminateWaitThenCancel(50);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thread exit with sig:10\n");
    expectCleanEnd(thread, registered);
    ASSERT_TRUE(thread.held.tryLock());
    thread.held.unlock();
}

TEST(QorThreadCancel, BodyInInterruptableSleepLeavesSleepLocksFree) {
    TestThread thread(sleepInterruptablyForever);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitUntil(thread.flag));
    Qor_Thread::msleep(20);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(thread.cancel());
    thread.waitFor(false);
    testing::internal::GetCapturedStdout();
    thread.interrupSleep();  // would block on a sleep lock left taken
    EXPECT_FALSE(thread.isRunning());
    // The object can run again.
    thread.flag = false;
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitUntil(thread.flag));
    testing::internal::CaptureStdout();
    thread.terminateWaitThenCancel(50);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(thread.runs, 2);
}

TEST(QorThreadCancel, NotStartedIsAUsageError) {
    std::ostringstream text;
    Qor_Object::setClassErrorStream(&text);
    TestThread thread(returnSelf);
    EXPECT_FALSE(thread.cancel());
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_NE(text.str().find("[Qor_Thread::kill] cannot kill an invalid thread (ie not started)"),
              std::string::npos)
        << text.str();
}

TEST(QorThreadSleep, InterruptedTimedAndAfterTerminate) {
    struct Sleeper : Qor_Thread {
        void* run() override {
            entered = true;
            interrupted = !interruptableSleep(10000);
            Qor_HighResolutionTimer timer;
            uninterrupted = interruptableSleep(150);
            sleptMs = timer.getElapsedMilliSeconds();
            while (!isTerminating()) msleep(1);
            timer.reset();
            afterTerminate = interruptableSleep(10000);
            afterTerminateMs = timer.getElapsedMilliSeconds();
            return nullptr;
        }
        std::atomic<bool> entered{false};
        bool interrupted = false, uninterrupted = false, afterTerminate = true;
        uint64_t sleptMs = 0, afterTerminateMs = 0;
    } sleeper;
    ASSERT_TRUE(sleeper.start());
    ASSERT_TRUE(waitUntil(sleeper.entered));
    Qor_Thread::msleep(100);
    Qor_HighResolutionTimer timer;
    sleeper.interrupSleep();
    Qor_Thread::msleep(50);
    sleeper.terminate();  // no interruption: the sleep must not even begin
    sleeper.waitFor(false);
    EXPECT_TRUE(sleeper.interrupted);
    EXPECT_TRUE(sleeper.uninterrupted);
    EXPECT_GE(sleeper.sleptMs, 150u);
    EXPECT_FALSE(sleeper.afterTerminate);
    EXPECT_LT(sleeper.afterTerminateMs, 1000u);
}

TEST(QorThreadLifecycle, DestroyedWhenFinishedDeletesItself) {
    static std::atomic<bool> deleted{false};
    struct SelfDeleting : Qor_Thread {
        ~SelfDeleting() override { deleted = true; }
        void* run() override { return nullptr; }
    };
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    auto* thread = new SelfDeleting;
    thread->setDestroyedWhenFinished(true);
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(waitUntil(deleted));
    Qor_HighResolutionTimer timer;
    while (Qor_Thread::getRegisteredThreadCount() != registered && timer.getElapsedSeconds() < 5)
        Qor_Thread::msleep(1);
    EXPECT_EQ(Qor_Thread::getRegisteredThreadCount(), registered);
}

void* pollTerminateInSlices(TestThread* t) {
    while (!t->isTerminating()) t->interruptableSleep(20);
    return nullptr;
}

TEST(QorThreadLifecycle, DestroyRightAfterStartStopsTheBody) {
    auto* thread = new TestThread(pollTerminateInSlices);
    ASSERT_TRUE(thread->start());
    testing::internal::CaptureStdout();
    Qor_HighResolutionTimer timer;
    delete thread;  // waits for the body to begin, then stops it cooperatively
    EXPECT_LT(timer.getElapsedMilliSeconds(), 2000u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(QorThreadStart, CreationFailureSetsLastError) {
    pthread_attr_t saved, huge;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    pthread_attr_init(&huge);
    // A stack larger than the address space: the system cannot create the thread.
    pthread_attr_setstacksize(&huge, size_t{1} << 62);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    std::ostringstream text;
    Qor_Object::setClassErrorStream(&text);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    TestThread thread(returnSelf, "unborn");
    const bool started = thread.start();
    pthread_setattr_default_np(&saved);
    Qor_Object::setClassErrorStream(nullptr);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    if (started) GTEST_SKIP() << "the system created a thread with a huge stack";
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_NE(text.str().find("[Qor_Thread::start] unable to start thread with name: unborn"),
              std::string::npos)
        << text.str();
    EXPECT_FALSE(thread.isStartAsked());
    EXPECT_TRUE(thread.waitFor(100, false));
}

}  // namespace
