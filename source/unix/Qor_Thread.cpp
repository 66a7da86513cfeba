// Qor_Thread on POSIX threads.
#include "Runtime/Qor_Thread.h"

#include <cxxabi.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "Qor_NoCancel.h"
#include "Qor_PThread.h"
#include "Runtime/Qor_CancellationPoint.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ReadWriteLock.h"

namespace {

// The threads whose body runs, by system id. Built on first use and never
// destroyed, so that threads still ending at process exit and static destructors
// that log find it intact.
struct ThreadRegistry {
    Qor_ReadWriteLock lock;
    std::map<unsigned long, Qor_Thread*> threads;
};

ThreadRegistry& registry() {
    static ThreadRegistry* instance = new ThreadRegistry;
    return *instance;
}
[[maybe_unused]] const bool kRegistryBuilt = (registry(), true);

void setCancelSignalBlocked(bool blocked) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// Cancellation is deferred and enabled only while run() executes: a cancelled body
// ends at its next cancellation point (a wait, a sleep, a blocking call), never
// inside malloc or a lock of the runtime, and the end-of-run steps are never cut.
void setCancellable(bool cancellable) {
    int previous = 0;
    pthread_setcancelstate(cancellable ? PTHREAD_CANCEL_ENABLE : PTHREAD_CANCEL_DISABLE, &previous);
}

// How long a cancelled body gets to reach a cancellation point before it is reported.
constexpr uint64_t kCancelGraceMs = 1000;

}  // namespace

// Does nothing: the signal only breaks a blocking call of the body (installed without
// SA_RESTART); the thread ends by its deferred cancellation, never inside a handler.
extern "C" void thread_exit_handler(int) {}

// Runs the end-of-run steps when the body returns and when a cancelled body
// unwinds out of its cancellation point.
class Qor_Thread::EndOfRunGuard {
public:
    EndOfRunGuard(Qor_Thread* thread, void** result) : _thread(thread), _result(result) {}
    ~EndOfRunGuard() { _thread->pEndOfRun(*_result); }

private:
    Qor_Thread* _thread;
    void** _result;
};

Qor_Thread::Qor_Thread() : Qor_Object("Qor_Thread"), _handle(new Qor_PThread) {}

Qor_Thread::Qor_Thread(const std::string& name)
    : Qor_Object("Qor_Thread"), _name(name), _handle(new Qor_PThread) {}

Qor_Thread::~Qor_Thread() {
    // A subclass that stopped the body in its own destructor leaves nothing to do.
    pStopBeforeDestruction();
    delete _handle;
    _handle = nullptr;
}

void Qor_Thread::pStopBeforeDestruction(const std::function<void()>& wake, uint64_t timeoutMs) {
    if (isSameThread()) return;
    // Reached from destructors: a body cancelled while it destroys a thread of its own waits on.
    const Qor_NoCancel noCancel;
    bool active = false;
    {
        Qor_MutexLocker locker(_handle->mutex);
        active = _handle->active;
        // Read by the end-of-run steps under this mutex while the run is active:
        // the object is the destroying caller's now, never deleted twice.
        if (active) _destroyedWhenFinished = false;
    }
    if (active) {
        terminate();
        interrupSleep();
        if (wake) wake();
        pWaitForStart();
        terminateWaitThenCancel(timeoutMs);
        pWaitForEnd();
    }
    // Waits until the end-of-run steps of the last run are over.
    if (_runMutex.lock()) _runMutex.unlock();
}

void* Qor_Thread::run() { return nullptr; }

void Qor_Thread::onTerminate(void*) {}

void Qor_Thread::setName(const std::string& name) {
    Qor_MutexLocker locker(_nameMutex);
    _name = name;
}

std::string Qor_Thread::getThreadName() const {
    Qor_MutexLocker locker(_nameMutex);
    return _name;
}

bool Qor_Thread::isSameThread() const {
    const unsigned long id = _threadId.load();
    return id != 0 && areSameThread(id, callingThreadID());
}

bool Qor_Thread::pIsActive() const {
    Qor_MutexLocker locker(_handle->mutex);
    return _handle->active;
}

void Qor_Thread::pWaitForStart() const {
    while (_startRequested && !_started) msleep(10);
}

// Joins the system thread, or, when it has detached itself, waits for its notice.
void Qor_Thread::pWaitForEnd() {
    Qor_MutexLocker locker(_handle->mutex);
    while (_handle->active && !_handle->joinable) _handle->condition.wait(&_handle->mutex);
    if (!_handle->joinable) return;
    const pthread_t thread = _handle->thread;
    _handle->joinable = false;
    _handle->mutex.unlock();
    {
        // Not cancellable here: the locker would unlock the handle's mutex given up for the join.
        const Qor_NoCancel noCancel;
        pthread_join(thread, nullptr);
    }
    _handle->mutex.lock();
}

bool Qor_Thread::start() {
    if (isSameThread()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "a thread cannot start itself again");
        return false;
    }
    if (pIsActive()) waitFor(false);
    _startRequested = true;
    _joinRequested = false;

    struct sigaction action {};
    action.sa_handler = thread_exit_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    _terminateRequested = false;
    if (sigaction(SIGUSR1, &action, nullptr) != 0) {
        QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(errno));
        _startRequested = false;
        return false;
    }

    _started = false;
    Qor_MutexLocker locker(_handle->mutex);
    _handle->finished = false;
    // The body unblocks the signal once its end-of-run guard is in place.
    sigset_t cancelSignal, previous;
    sigemptyset(&cancelSignal);
    sigaddset(&cancelSignal, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &cancelSignal, &previous);
    pthread_t thread;
    const int result = pthread_create(&thread, nullptr, &Qor_Thread::staticStart, this);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (result != 0) {
        _startRequested = false;
        Qor_Debug::writeErrorLine(this, "Qor_Thread::start",
                                  "unable to start thread with name: " + getThreadName());
        QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(result));
        return false;
    }
    _handle->thread = thread;
    _handle->active = true;
    _handle->joinable = true;
    _threadId = static_cast<unsigned long>(thread);
    return true;
}

// A cancel's forced unwind carries no exception object: the catch below binds a
// reference to null by design, so the null check is left out here.
__attribute__((no_sanitize("null"))) void* Qor_Thread::staticStart(void* object) {
    setCancellable(false);
    auto* self = static_cast<Qor_Thread*>(object);
    self->_runMutex.lock();
    const unsigned long id = static_cast<unsigned long>(callingThreadID());
    self->_threadId = id;
    {
        Qor_RWLLocker locker(registry().lock, Qor_ReadWriteLock::Write);
        registry().threads[id] = self;
    }
    self->_running = true;
    self->_started = true;
    void* result = nullptr;
    {
        EndOfRunGuard guard(self, &result);
        setCancelSignalBlocked(false);
        setCancellable(true);
        try {
            result = self->run();
        } catch (abi::__forced_unwind&) {
            // Said by the cancelled thread itself as it ends, not by the canceller.
            const std::string notice = "Thread exit with sig:" + std::to_string(SIGUSR1) + "\n";
            [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, notice.data(), notice.size());
            throw;
        }
        setCancellable(false);
        setCancelSignalBlocked(true);
    }
    return result;
}

void Qor_Thread::pEndOfRun(void* result) {
    // A cancel arriving from now on stays pending and dies with the thread.
    setCancellable(false);
    setCancelSignalBlocked(true);
    const unsigned long id = static_cast<unsigned long>(callingThreadID());
    _running = false;
    onTerminate(result);
    {
        Qor_RWLLocker locker(registry().lock, Qor_ReadWriteLock::Write);
        registry().threads.erase(id);
    }
    _runMutex.unlock();
    bool destroy = false;
    {
        Qor_MutexLocker locker(_handle->mutex);
        _threadId = 0;
        _handle->finished = true;
        _handle->active = false;
        if (_handle->joinable && !_joinRequested) {
            pthread_detach(pthread_self());
            _handle->joinable = false;
        }
        destroy = _destroyedWhenFinished;
        _handle->condition.wakeAll();
    }
    // Past the notice the owner may free this object, unless it is ours to delete.
    if (destroy) delete this;
}

void Qor_Thread::waitFor(bool waitForStart) {
    if (isSameThread()) return;
    if (waitForStart) pWaitForStart();
    _joinRequested = true;
    pWaitForEnd();
}

bool Qor_Thread::waitFor(uint64_t timeoutMs, bool waitForStart) {
    if (isSameThread()) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (waitForStart) pWaitForStart();
    Qor_HighResolutionTimer timer;
    Qor_MutexLocker locker(_handle->mutex);
    while (_handle->active) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        if (!_handle->condition.wait(&_handle->mutex, timeoutMs - elapsed)) return false;
    }
    return true;
}

void Qor_Thread::terminateWaitThenCancel(uint64_t timeoutMs) {
    if (!pIsActive()) return;
    terminate();
    if (waitFor(timeoutMs, false)) return;
    if (getLastError() != Qor_Error_Qor_TimeOut) return;
    if (isRunning() && cancel()) {
        // A body busy without a cancellation point is not killed: callers free what it
        // uses once this returns, so it is reported and waited for.
        const uint64_t graceMs = std::max(timeoutMs, kCancelGraceMs);
        if (!waitFor(graceMs, false) && getLastError() == Qor_Error_Qor_TimeOut)
            Qor_Debug::writeErrorLine(this, "Qor_Thread::terminateWaitThenCancel",
                                      "thread " + getThreadName() +
                                          " reached no cancellation point within " +
                                          std::to_string(graceMs) + " ms; waiting for its end");
    }
    waitFor(false);
}

bool Qor_Thread::cancel() {
    int result = ESRCH;
    {
        // While the run is active the thread has not detached, so its id is valid.
        Qor_MutexLocker locker(_handle->mutex);
        if (_handle->active && _threadId != 0) {
            result = pthread_cancel(_handle->thread);
            // Breaks a blocking call that is no cancellation point.
            if (result == 0) pthread_kill(_handle->thread, SIGUSR1);
        } else {
            result = -1;
        }
    }
    if (result == 0) return true;
    if (result == -1) {
        Qor_Debug::writeErrorLine(this, "Qor_Thread::kill",
                                  "cannot kill an invalid thread (ie not started)");
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    QOR_LOAD_SYSTEM_ERROR(static_cast<uint32_t>(result));
    return false;
}

bool Qor_Thread::interruptableSleep(uint64_t ms) {
    Qor_MutexLocker locker(_sleepMutex);
    _sleepInterrupted = false;
    if (_terminateRequested) return false;
    Qor_HighResolutionTimer timer;
    while (!_sleepInterrupted) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= ms) break;
        if (!_sleepCondition.wait(&_sleepMutex, ms - elapsed) &&
            getLastError() == Qor_Error_Qor_TimeOut)
            break;
    }
    return !_sleepInterrupted;
}

void Qor_Thread::interrupSleep() {
    Qor_MutexLocker locker(_sleepMutex);
    _sleepInterrupted = true;
    _sleepCondition.wakeAll();
}

Qor_Thread* Qor_Thread::getQorThread(uint64_t threadId) {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(&registry().lock));
    auto it = registry().threads.find(static_cast<unsigned long>(threadId));
    return it == registry().threads.end() ? nullptr : it->second;
}

std::string Qor_Thread::getQorThreadName(uint64_t threadId) {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(&registry().lock));
    auto it = registry().threads.find(static_cast<unsigned long>(threadId));
    return it == registry().threads.end() ? std::string() : it->second->getThreadName();
}

std::string Qor_Thread::callingThreadName() {
    const uint64_t id = callingThreadID();
    std::string name = getQorThreadName(id);
    return name.empty() ? std::to_string(id) : name;
}

size_t Qor_Thread::getRegisteredThreadCount() {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(&registry().lock));
    return registry().threads.size();
}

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
    Qor_CancellationPoint point;
    // clock_nanosleep, not nanosleep: ThreadSanitizer's nanosleep cannot be left by a cancel.
    const int slept = clock_nanosleep(CLOCK_MONOTONIC, 0, &request, nullptr);
    point.passed();
    if (slept != 0) {
        Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(slept));
        return false;
    }
    return true;
}
