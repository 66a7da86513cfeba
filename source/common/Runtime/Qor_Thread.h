#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_PThread;

// A named thread whose body is run() of a subclass. It stops cooperatively
// (terminate + isTerminating); one that does not end in time is cancelled.
//
// The destructor stops a body still running, but only once the subclass's own
// destructor has run: a subclass whose body uses its own members (or whose
// onTerminate matters) calls pStopBeforeDestruction at the top of its own
// destructor, so the body never meets a half-destroyed object.
class Qor_Thread : public virtual Qor_Object {
public:
    Qor_Thread();
    explicit Qor_Thread(const std::string& name);
    ~Qor_Thread() override;

    virtual void* run();
    virtual void onTerminate(void* result);

    void setName(const std::string& name);
    std::string getThreadName() const;
    unsigned long getID() const { return _threadId.load(); }
    bool isSameThread() const;

    bool start();
    bool isRunning() const { return _running.load(); }
    bool isStartAsked() const { return _startRequested.load(); }
    bool isTerminating() const { return _terminateRequested.load(); }
    void terminate() { _terminateRequested = true; }
    void waitFor(bool waitForStart = false);
    bool waitFor(uint64_t timeoutMs, bool waitForStart);
    // Asks the body to end, waits timeoutMs, then cancels it and waits for its end.
    // A cancelled body that reaches no cancellation point within the longer of
    // timeoutMs and a second is reported on the error stream and still waited for.
    void terminateWaitThenCancel(uint64_t timeoutMs);
    // Asks for the body's end at its next cancellation point (a wait, a sleep, a
    // blocking call; deferred, never in the middle of other code) and sends SIGUSR1
    // to break a blocking call that is none. The body unwinds from there, so its
    // scoped locks are released; its end-of-run steps still run: it leaves the
    // registry, releases its run mutex and gives its end notice; onTerminate gets
    // null. A body must not swallow the unwind (catch (...) without rethrow) nor
    // reach a cancellation point inside a noexcept function (a destructor too).
    bool cancel();
    void setDestroyedWhenFinished(bool value) { _destroyedWhenFinished = value; }
    bool getDestroyedWhenFinished() const { return _destroyedWhenFinished.load(); }

    // Sleeps on the thread's own body; false when interrupted or when the thread
    // is asked to terminate (then it does not sleep at all).
    bool interruptableSleep(uint64_t ms);
    void interrupSleep();

    // Thread identity and sleep, usable without a thread object.
    static uint64_t callingThreadID();
    static bool areSameThread(uint64_t a, uint64_t b);
    static unsigned int getOptimalThreadCount();
    // Sleeps ms milliseconds; busy spins instead of yielding. Long sleeps do not wrap.
    static bool msleep(uint64_t ms, bool busy = false);

    static Qor_Thread* getQorThread(uint64_t threadId);
    static std::string getQorThreadName(uint64_t threadId);
    // The Qor_Thread name of the calling thread, else its id in decimal.
    static std::string callingThreadName();
    // Threads whose body runs now; for tests and diagnostics.
    static size_t getRegisteredThreadCount();

protected:
    // Stops a body still running and waits for its end-of-run steps: asks it to
    // end, wakes its interruptable sleep and then calls `wake` (for what else the
    // body sleeps on), waits timeoutMs, cancels it if need be. A run that would
    // destroy its object when finished leaves that to the caller, which is
    // destroying it (sound only while the caller knows the run has not ended). Idempotent; nothing
    // to do when called on the thread itself.
    void pStopBeforeDestruction(const std::function<void()>& wake = nullptr,
                                uint64_t timeoutMs = DefaultStopTimeOutMs);
    static constexpr uint64_t DefaultStopTimeOutMs = 120000;

private:
    class EndOfRunGuard;
    static void* staticStart(void* self);
    void pEndOfRun(void* result);
    bool pIsActive() const;
    void pWaitForEnd();
    void pWaitForStart() const;

    std::atomic<bool> _terminateRequested{false};
    std::string _name;
    mutable Qor_Mutex _nameMutex{Qor_Mutex::Recursive};
    std::atomic<unsigned long> _threadId{0};
    Qor_PThread* _handle = nullptr;
    Qor_Mutex _sleepMutex{Qor_Mutex::Plain};
    bool _sleepInterrupted = false;
    Qor_WaitCondition _sleepCondition;
    std::atomic<bool> _running{false};
    std::atomic<bool> _started{false};
    std::atomic<bool> _startRequested{false};
    Qor_Mutex _runMutex{Qor_Mutex::Recursive};
    std::atomic<bool> _destroyedWhenFinished{false};
    std::atomic<bool> _joinRequested{false};
};
