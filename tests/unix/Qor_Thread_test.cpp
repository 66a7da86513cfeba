/*
 * Tests the life of a thread object: naming, start, waiting, cooperative stop, cancel,
 * interruptable sleep, self-deletion and failed creation. Many tests hand a body function to
 * TestThread, start it, wait until the body raises flag and then stop it one way or another.
 * Results come back through the object's members, among them what onTerminate received: the body's
 * return value, or null after a cancel. Standard output is evidence too, because a cancelled
 * thread prints an exit notice there while one that returns does not.
 */
#include "Runtime/Qor_Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_UdpSocket.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WaitCondition.h"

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
    // Starts at 1, which no body returns, so a null reported after a cancel can be told from
    // onTerminate never having run.
    std::atomic<void*> terminateResult{reinterpret_cast<void*>(1)};
    // Raised by a body just before it enters its wait or loop; tests hold back their stop until
    // then, so that it meets the body and not the start-up.
    std::atomic<bool> flag{false};
    std::atomic<bool> released{false};
    std::atomic<bool> completed{false};
    // Not atomic: the body writes it and the test reads it only after waitFor has seen the run
    // end.
    std::string seenName;
    Qor_Mutex held{Qor_Mutex::Plain};

private:
    Body _body;
};

void* returnSelf(TestThread* t) { return t; }

// Bodies that ignore terminate, each blocked in another kind of wait with a lock of
// its own held.
void* holdLockAndSleep(TestThread* t) {
    // Released by unwinding alone, as the loop below never ends; a cancel that skipped destructors
    // would leave held taken.
    Qor_MutexLocker locker(t->held);
    t->flag = true;
    for (;;) Qor_Thread::msleep(1000);
    return nullptr;
}

void* holdLockAndWaitOnCondition(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    // Local to this body, so no wake can come from elsewhere. The wait gives held back while it
    // blocks, yet the locker unlocks it during unwinding, so a cancelled wait has to take it again
    // first.
    Qor_WaitCondition never;
    t->flag = true;
    for (;;) never.wait(&t->held);
    return nullptr;
}

void* holdLockAndWaitTimed(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    Qor_WaitCondition never;
    t->flag = true;
    for (;;) never.wait(&t->held, 100000);
    return nullptr;
}

void* holdLockAndSleepInterruptably(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    t->flag = true;
    for (;;) t->interruptableSleep(100000);
    return nullptr;
}

void* holdLockAndRead(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    int ends[2];
    if (pipe(ends) != 0) return nullptr;
    // Nothing writes to the pipe, so the read below gets no data and only unwinding leaves the
    // loop; this destructor then closes both ends.
    struct Closer {
        int* ends;
        ~Closer() { close(ends[0]), close(ends[1]); }
    } closer{ends};
    t->flag = true;
    char byte = 0;
    for (;;)
        if (read(ends[0], &byte, 1) > 0) break;
    return nullptr;
}

void* holdLockAndReceive(TestThread* t) {
    Qor_MutexLocker locker(t->held);
    Qor_UdpSocket socket;
    // Port 0 lets the system pick a free port. A failed bind returns before flag is raised, which
    // the waiting test sees as a time-out.
    if (!socket.bind(0, Qor_HostAddress{127, 0, 0, 1}, false)) return nullptr;
    std::vector<uint8_t> datagram;
    Qor_HostAddress sender;
    t->flag = true;
    for (;;) socket.receive(datagram, sender);
    return nullptr;
}

// Busy until released, without a single cancellation point.
void* spinUntilReleased(TestThread* t) {
    t->flag = true;
    while (!t->released) {
    }
    // Reached only when the loop was left normally, so it shows that the body was not cut short.
    t->completed = true;
    return t;
}

// Closes sockets (each close a system cancellation point, inside a destructor) until released,
// then sleeps.
void* closeSocketsUntilReleased(TestThread* t) {
    t->flag = true;
    while (!t->released) {
        Qor_UdpSocket socket;
        socket.bind(0, Qor_HostAddress{127, 0, 0, 1}, false);
    }
    // With released set, this sleep is where a cancel still pending takes effect.
    for (;;) Qor_Thread::msleep(1000);
    return nullptr;
}

void* sleepInterruptablyForever(TestThread* t) {
    t->flag = true;
    for (;;) t->interruptableSleep(100000);
    return nullptr;
}

// The sleep may last 100 s, so a prompt stop needs terminate to set the request and then
// interrupSleep to wake the body for another look at it.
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
    // Reads flag once more, so one raised right at the time limit still counts.
    return flag;
}

TEST(QorThreadIdentity, CallingThreadNames) {
    // The test's own thread is no Qor_Thread, so its ID in digits serves as its name.
    EXPECT_EQ(Qor_Thread::callingThreadName(), std::to_string(Qor_Thread::callingThreadID()));
    TestThread named(recordName, "worker 7");
    ASSERT_TRUE(named.start());
    named.waitFor(false);
    EXPECT_EQ(named.seenName, "worker 7");
    TestThread unnamed(recordName, "");
    ASSERT_TRUE(unnamed.start());
    unnamed.waitFor(false);
    // Needed besides the digit check: find_first_not_of returns npos for an empty string as well.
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
    // The ID goes back to 0 when the run ends, and the same object can then be started again.
    EXPECT_EQ(thread.getID(), 0u);
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.waitFor(5000, true));
    EXPECT_EQ(thread.runs, 2);
    EXPECT_EQ(thread.terminations, 2);
}

TEST(QorThreadWait, NeverStartedAndSelfWaits) {
    TestThread idle(returnSelf);
    Qor_HighResolutionTimer timer;
    // At once, not after the wait's time, however slow the host.
    EXPECT_TRUE(idle.waitFor(10000, false));
    EXPECT_LT(timer.getElapsedMilliSeconds(), 5000u);

    // A thread waiting for its own end would block forever. Both waits must come back, the timed
    // one with false and an error.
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
    // Set before the interruption: in the other order the body could wake, find no request and go
    // back to sleep for 100 s.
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
    // Needs a thread that has run exactly once, as terminations is compared with 1, and a registry
    // count read before that thread started.
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getID(), 0u);
    EXPECT_EQ(Qor_Thread::getRegisteredThreadCount(), registered);
    EXPECT_EQ(thread.terminations, 1);
    EXPECT_EQ(thread.terminateResult.load(), nullptr);
    EXPECT_TRUE(thread.waitFor(100, false));
}

// Whatever the body is blocked in, it ends at the limit by unwinding from there: its
// scoped lock is free again and its end-of-run steps ran.
TEST(QorThreadCancelConcurrency, BlockedBodyEndsAtTheLimitAndReleasesItsLocks) {
    const struct {
        const char* wait;
        TestThread::Body body;
    } cases[] = {{"sleep", holdLockAndSleep},
                 {"condition", holdLockAndWaitOnCondition},
                 {"timed condition", holdLockAndWaitTimed},
                 {"interruptable sleep", holdLockAndSleepInterruptably},
                 {"read", holdLockAndRead},
                 {"socket", holdLockAndReceive}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        const size_t registered = Qor_Thread::getRegisteredThreadCount();
        auto* thread = new TestThread(c.body);
        ASSERT_TRUE(thread->start());
        ASSERT_TRUE(waitUntil(thread->flag));
        // A condition wait gives the lock back while it waits.
        Qor_Thread::msleep(20);
        testing::internal::CaptureStdout();
        Qor_HighResolutionTimer timer;
        // The bodies ignore terminate, so the 50 ms run out in full before the cancel; hence the
        // lower bound on elapsed.
        thread->terminateWaitThenCancel(50);
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thread exit with sig:10\n");
        EXPECT_GE(elapsed, 50u);
        // The bodies never end of themselves: the cancel ended them, however late a loaded host
        // delivered it.
        EXPECT_LT(elapsed, 5000u);
        expectCleanEnd(*thread, registered);
        // On a plain mutex this try succeeds only if the body's locker let go. The lock is given
        // back before the object that owns it is deleted.
        EXPECT_TRUE(thread->held.tryLock());
        thread->held.unlock();
        delete thread;
    }
}

// Text written from several threads, read while they write.
class SharedText : public std::streambuf {
public:
    std::string text() {
        // The text is copied under the lock, so the caller can search its copy while others keep
        // writing.
        std::lock_guard<std::mutex> lock(_mutex);
        return _text;
    }

protected:
    int overflow(int c) override {
        std::lock_guard<std::mutex> lock(_mutex);
        if (c != EOF) _text.push_back(char(c));
        return c;
    }
    // Takes a run of characters under one lock, so text passed in a single call is not mixed with
    // another thread's.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(_mutex);
        _text.append(s, size_t(n));
        return n;
    }

private:
    std::mutex _mutex;
    std::string _text;
};

// A body busy without cancellation points is not cut short wherever it is: the stop
// reports it, then waits for its own end.
TEST(QorThreadCancelConcurrency, BusyBodyIsReportedAndWaitedFor) {
    // The stopper thread writes its report while the test polls for it, which would be a data race
    // on a plain ostringstream.
    SharedText errors;
    std::ostream stream(&errors);
    Qor_Object::setClassErrorStream(&stream);
    TestThread thread(spinUntilReleased, "busy");
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitUntil(thread.flag));
    testing::internal::CaptureStdout();
    std::atomic<bool> stopped{false};
    // The stop blocks until the body ends, and the body ends only when this test sets released, so
    // the stop needs a thread of its own.
    std::thread stopper([&] {
        thread.terminateWaitThenCancel(50);
        stopped = true;
    });
    const std::string report =
        "[Qor_Thread::terminateWaitThenCancel] thread busy reached no cancellation point within "
        "1000 ms; waiting for its end";
    Qor_HighResolutionTimer timer;
    // The report is due after about 50 + 1000 = 1050 ms; the 20 s limit only keeps a missing
    // report from looping forever.
    while (errors.text().find(report) == std::string::npos && timer.getElapsedSeconds() < 20)
        Qor_Thread::msleep(10);
    EXPECT_NE(errors.text().find(report), std::string::npos) << errors.text();
    // Checked before released is set: the cancel has been asked for, yet the body still runs and
    // the stop has not returned.
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(stopped);
    thread.released = true;
    stopper.join();
    // It ended by returning, not by the cancel: no exit notice.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_TRUE(thread.completed);
    EXPECT_EQ(thread.terminateResult.load(), &thread);
    EXPECT_FALSE(thread.isRunning());
}

// A cancel pending while the body destroys a socket does not act inside that destructor (an
// unwind out of it ends the process): it waits for the body's next cancellation point.
TEST(QorThreadCancelConcurrency, APendingCancelNeverActsInsideTheLibrarysDestructors) {
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    TestThread thread(closeSocketsUntilReleased, "closer");
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(waitUntil(thread.flag));
    testing::internal::CaptureStdout();
    std::thread stopper([&] { thread.terminateWaitThenCancel(50); });
    // The cancel is asked for after 50 ms, so this leaves it pending for roughly 250 ms while
    // sockets are opened and closed.
    Qor_Thread::msleep(300);
    EXPECT_TRUE(thread.isRunning());
    thread.released = true;
    stopper.join();
    testing::internal::GetCapturedStdout();
    // The null result checked in there shows that the cancel did end the body, in the sleep after
    // its loop.
    expectCleanEnd(thread, registered);
}

TEST(QorThreadCancelConcurrency, CancelledInInterruptableSleepRunsAgain) {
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
    // This run uses an object whose previous run was cut off inside its sleep; it must block and
    // be cancelled just like the first.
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
    // The call was cancel, but the error is reported under the name kill.
    EXPECT_NE(text.str().find("[Qor_Thread::kill] cannot kill an invalid thread (ie not started)"),
              std::string::npos)
        << text.str();
}

TEST(QorThreadSleep, InterruptedTimedAndAfterTerminate) {
    struct Sleeper : Qor_Thread {
        void* run() override {
            entered = true;
            // The test interrupts about 100 ms in, so this returns false long before the 10 s are
            // over.
            interrupted = !interruptableSleep(10000);
            Qor_HighResolutionTimer timer;
            // Must last its full time on two counts: the interruption already used up may not
            // carry over, and terminate, which arrives about 50 ms into these 150 ms, does not by
            // itself wake a running sleep.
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
    EXPECT_LT(sleeper.afterTerminateMs, 5000u);  // not the 10 s asked for
}

TEST(QorThreadLifecycle, DestroyedWhenFinishedDeletesItself) {
    // A local class cannot use the test's automatic variables, and a member would vanish with the
    // object, so the flag is static.
    static std::atomic<bool> deleted{false};
    struct SelfDeleting : Qor_Thread {
        ~SelfDeleting() override { deleted = true; }
        void* run() override { return nullptr; }
    };
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    auto* thread = new SelfDeleting;
    // From start on, the object may delete itself at any moment, so it lives on the heap and the
    // test does not touch the pointer again.
    thread->setDestroyedWhenFinished(true);
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(waitUntil(deleted));
    Qor_HighResolutionTimer timer;
    // The flag is set in the subclass destructor, which runs before the base destructor, so the
    // registry may lag a little behind it.
    while (Qor_Thread::getRegisteredThreadCount() != registered && timer.getElapsedSeconds() < 5)
        Qor_Thread::msleep(1);
    EXPECT_EQ(Qor_Thread::getRegisteredThreadCount(), registered);
}

// Looks at the request every 20 ms, so it stops even if nobody interrupts its sleep.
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
    // Far under the stop's time-out, after which a body it could not stop is cancelled.
    EXPECT_LT(timer.getElapsedMilliSeconds(), 10000u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(QorThreadStart, CreationFailureSetsLastError) {
    pthread_attr_t saved, huge;
    // Thread defaults apply to the whole process, so the old ones are kept and put back right
    // after the start attempt, before a skip or other threads can meet the huge stack size.
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    pthread_attr_init(&huge);
    // A stack larger than the address space: the system cannot create the thread.
    pthread_attr_setstacksize(&huge, size_t{1} << 62);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    std::ostringstream text;
    Qor_Object::setClassErrorStream(&text);
    // Clears any older error, so a code other than NoError must come from the failed start.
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
    // A failed start also withdraws the request to run, and the wait below returns true although
    // no body ever ran.
    EXPECT_FALSE(thread.isStartAsked());
    EXPECT_TRUE(thread.waitFor(100, false));
}

}  // namespace
