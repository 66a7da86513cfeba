#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WaitCondition.h"

// The listeners of one type T for one event source, called synchronously on
// the emitting thread in the order they were added.
//
// - Emissions hold the list lock shared, so several threads may emit at once.
// - A listener may be removed while it is being called (by itself or by another
//   thread): the removal is deferred to the emitting thread and the remover does
//   not wait. A listener that is not being called is removed at once, and no
//   emission calls it after removeListener has returned.
// - A deferred removal belongs to the call it was asked for: a listener removing
//   itself drops the entry its own walk stands on, even while other emissions
//   call it too; a removal from a thread outside the call drops the entry of
//   every walk calling it at that moment.
// - Removed entries are only marked while emissions may be walking the list and
//   are unlinked by the next addition, so a walk never sees its list change.
// - A callback may remove any listener from the manager that is calling it, and
//   may add one: the addition is recorded (and counted, and found by
//   hasListener) at once but joins the list when the thread's emission ends, as
//   an addition from another thread would, so that emission does not call it.
// - Emission keeps the caller's last error: a listener that replaces a non-zero
//   code gets it restored (with a warning line).
template <typename T>
class Qor_ListenerManager {
public:
    // One listener call: the listener and a pointer to one of its callbacks.
    // The call goes through the vtable, so the listener's own override runs.
    template <typename R, typename... P>
    class CallBack {
    public:
        using Method = R (T::*)(P...);
        CallBack(T* listener, Method method) : _listener(listener), _method(method) {}
        template <typename... A>
        R operator()(A&... args) const {
            return (_listener->*_method)(args...);
        }

    private:
        T* _listener;
        Method _method;
    };

    Qor_ListenerManager() = default;
    Qor_ListenerManager(const Qor_ListenerManager&) = delete;
    Qor_ListenerManager& operator=(const Qor_ListenerManager&) = delete;
    // Waits until no emission or look-up holds the list.
    virtual ~Qor_ListenerManager() {
        if (listLock.lockForWrite()) listLock.unlock();
    }

    void addListener(T* listener) {
        if (isCallingThreadEmitting()) {
            // The walk holds the list: the entry joins when this thread's emission ends.
            {
                Qor_MutexLocker access(accessMutex);
                pendingAdditions.emplace_back(Qor_Thread::callingThreadID(), listener);
                ++liveCount;
            }
            if (listener) listener->incrementRecordCount();
            return;
        }
        {
            Qor_RWLLocker locker(listLock, Qor_ReadWriteLock::Write);
            if (!locker.isLocked()) return;
            purgeRemoved();
            listenerList.emplace_back(listener);
            ++liveCount;
        }
        if (listener) listener->incrementRecordCount();
    }

    // Deferred (removalPending = true) when the listener's callback is running in
    // some emission: that emission drops the entry it stands on once the call
    // returns. Otherwise every entry of the listener is removed at once.
    void removeListener(T* listener, bool* removalPending = nullptr) {
        bool deferred = false, dropped = false;
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(&listLock));
        {
            Qor_MutexLocker access(accessMutex);
            for (auto it = pendingAdditions.begin(); it != pendingAdditions.end();) {
                if (it->second == listener) {
                    it = pendingAdditions.erase(it);
                    --liveCount;
                    dropped = true;
                } else {
                    ++it;
                }
            }
            deferred = markRunningCalls(listener);
            if (!deferred) {
                for (Entry& entry : listenerList) {
                    if (entry.listener == listener && !entry.removed.exchange(true)) {
                        --liveCount;
                        dropped = true;
                    }
                }
            }
        }
        if (removalPending) *removalPending = deferred;
        // No call runs it (else the removal is deferred) and no emission will find it.
        if (dropped && !deferred && listener) listener->onListenerDropped();
    }

    bool hasListener(const T* listener) const {
        Qor_RWLLocker locker(&listLock);
        for (const Entry& entry : listenerList) {
            if (entry.listener == listener && !entry.removed) return true;
        }
        Qor_MutexLocker access(accessMutex);
        for (const auto& pending : pendingAdditions) {
            if (pending.second == listener) return true;
        }
        return false;
    }

    unsigned int getListenerCount() const { return liveCount.load(); }
    bool isEmiting() const { return emittingCount.load() != 0; }

    // True once no emission is in progress; false with error 17 when timeoutMs passes first.
    bool waitEmitingDone(uint64_t timeoutMs) {
        Qor_HighResolutionTimer timer;
        Qor_MutexLocker locker(emittingMutex);
        bool done = emittingCount == 0;
        bool keepWaiting = true;
        while (!done && keepWaiting) {
            const uint64_t elapsed = timer.getElapsedMilliSeconds();
            if (elapsed > timeoutMs) {
                Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string(), false, __FILE__,
                                      __LINE__);
                break;
            }
            keepWaiting = emittingDone.wait(&emittingMutex, timeoutMs - elapsed);
            done = emittingCount == 0;
        }
        return done;
    }

    template <typename... P, typename... A>
    void emitListener(void (T::*method)(P...), A&&... args) {
        if (getListenerCount() == 0) return;
        EmitScope scope(*this);
        if (!scope.locked) return;
        for (Entry& entry : listenerList) {
            AccessScope access(*this, entry);
            if (access.entered) CallBack<void, P...>(entry.listener, method)(args...);
        }
    }

    // Calls every listener and returns the OR of their results.
    template <typename... P, typename... A>
    bool emitOrListener(bool (T::*method)(P...), A&&... args) {
        if (getListenerCount() == 0) return false;
        EmitScope scope(*this);
        if (!scope.locked) return false;
        bool result = false;
        for (Entry& entry : listenerList) {
            AccessScope access(*this, entry);
            if (access.entered && CallBack<bool, P...>(entry.listener, method)(args...))
                result = true;
        }
        return result;
    }

    void startEmitting() {
        Qor_MutexLocker locker(emittingMutex);
        ++emittingCount;
        ++emittingThreads[Qor_Thread::callingThreadID()];
    }

    void stopEmitting() {
        if (pStopEmitting() && hasPendingAdditions()) flushPendingAdditions();
    }

private:
    struct Entry {
        explicit Entry(T* l) : listener(l) {}
        T* listener;
        std::atomic<bool> removed{false};
    };

    // One running call: which listener, on which thread, and whether a removal
    // waits for it to return.
    struct Call {
        T* listener;
        uint64_t thread;
        bool removalPending;
    };

    // Counts the emission, saves the last error and holds the list shared; undone
    // in reverse order, also when a cancelled thread unwinds through a callback.
    // The thread's last emission on the manager then records the additions its
    // callbacks made.
    struct EmitScope {
        explicit EmitScope(Qor_ListenerManager& m) : manager(m) {
            manager.startEmitting();
            savedError = Qor_Object::getLastError();
            locked = manager.listLock.lockForRead();
        }
        ~EmitScope() {
            manager.restoreError(savedError);
            // Decided before the lock goes: without additions to record the manager
            // is not touched again, so its owner may destroy it at once.
            const bool flush = manager.pStopEmitting() && manager.hasPendingAdditions();
            if (locked) manager.listLock.unlock();
            if (flush) manager.flushPendingAdditions();
        }
        Qor_ListenerManager& manager;
        Qor_ErrorCode savedError;
        bool locked = false;
    };

    // Marks the listener as being called; on leaving, applies a removal that was
    // asked for this call, dropping the entry the walk stands on.
    struct AccessScope {
        AccessScope(Qor_ListenerManager& m, Entry& e) : manager(m), entry(e) {
            Qor_MutexLocker locker(manager.accessMutex);
            entered = !entry.removed;
            if (entered)
                call = manager.runningCalls.insert(
                    manager.runningCalls.end(),
                    Call{entry.listener, Qor_Thread::callingThreadID(), false});
        }
        ~AccessScope() {
            if (!entered) return;
            T* const listener = entry.listener;
            bool dropped = false;
            {
                Qor_MutexLocker locker(manager.accessMutex);
                const bool removal = call->removalPending;
                if (removal && !entry.removed.exchange(true)) --manager.liveCount;
                manager.runningCalls.erase(call);
                manager.removeAccessedPending = false;
                for (const Call& running : manager.runningCalls)
                    if (running.removalPending) manager.removeAccessedPending = true;
                // The last call of a deferred removal lets the listener go.
                dropped = removal && listener && !manager.pHeldLocked(listener);
            }
            if (dropped) listener->onListenerDropped();
        }
        Qor_ListenerManager& manager;
        Entry& entry;
        typename std::list<Call>::iterator call;
        bool entered = false;
    };

    // Caller holds accessMutex. A listener removing itself marks its own innermost
    // call only; a removal from outside marks every call running for it. False
    // when it is not being called.
    bool markRunningCalls(T* listener) {
        const uint64_t self = Qor_Thread::callingThreadID();
        for (auto it = runningCalls.rbegin(); it != runningCalls.rend(); ++it) {
            if (it->listener == listener && it->thread == self) {
                it->removalPending = true;
                removeAccessedPending = true;
                return true;
            }
        }
        bool marked = false;
        for (Call& running : runningCalls) {
            if (running.listener == listener) running.removalPending = marked = true;
        }
        if (marked) removeAccessedPending = true;
        return marked;
    }

    // Caller holds accessMutex. Whether an entry, a running call or a pending addition still
    // holds the listener.
    bool pHeldLocked(const T* listener) const {
        for (const Entry& entry : listenerList)
            if (entry.listener == listener && !entry.removed) return true;
        for (const Call& running : runningCalls)
            if (running.listener == listener) return true;
        for (const auto& pending : pendingAdditions)
            if (pending.second == listener) return true;
        return false;
    }

    // True when the calling thread has just left its last emission on the manager.
    bool pStopEmitting() {
        Qor_MutexLocker locker(emittingMutex);
        bool threadDone = false;
        auto it = emittingThreads.find(Qor_Thread::callingThreadID());
        if (it != emittingThreads.end() && --it->second == 0) {
            emittingThreads.erase(it);
            threadDone = true;
        }
        if (emittingCount > 0 && --emittingCount == 0) emittingDone.wakeAll();
        return threadDone;
    }

    // Whether the calling thread's callbacks added listeners still to be recorded.
    bool hasPendingAdditions() {
        const uint64_t self = Qor_Thread::callingThreadID();
        Qor_MutexLocker access(accessMutex);
        for (const auto& pending : pendingAdditions)
            if (pending.first == self) return true;
        return false;
    }

    // Records the additions the calling thread's callbacks made; it holds no part
    // of the list lock any more.
    void flushPendingAdditions() {
        const uint64_t self = Qor_Thread::callingThreadID();
        Qor_RWLLocker locker(listLock, Qor_ReadWriteLock::Write);
        Qor_MutexLocker access(accessMutex);
        if (locker.isLocked()) purgeRemoved();
        for (auto it = pendingAdditions.begin(); it != pendingAdditions.end();) {
            if (it->first != self) {
                ++it;
                continue;
            }
            if (locker.isLocked())
                listenerList.emplace_back(it->second);
            else
                --liveCount;  // the list cannot be had: the addition is lost, not half made
            it = pendingAdditions.erase(it);
        }
    }

    void restoreError(Qor_ErrorCode saved) {
        if (saved == Qor_Error_NoError || saved == Qor_Object::getLastError()) return;
        Qor_Object::Qor_StaticWarningStream("[Qor_ListenerManager]")
            << "[Qor_ListenerManager] Last error was modified by callback, restore the previous one"
            << std::endl;
        Qor_Object::setErrorD(saved, std::string(), false, __FILE__, __LINE__);
    }

    bool isCallingThreadEmitting() {
        Qor_MutexLocker locker(emittingMutex);
        return emittingThreads.count(Qor_Thread::callingThreadID()) != 0;
    }

    // Caller holds the list lock for write.
    void purgeRemoved() {
        listenerList.remove_if([](const Entry& entry) { return entry.removed.load(); });
    }

    std::list<Entry> listenerList;
    std::list<Call> runningCalls;  // the accessed listeners, one record per running call
    mutable Qor_Mutex accessMutex{Qor_Mutex::Recursive};
    bool removeAccessedPending = false;  // some removal waits for a running callback
    mutable Qor_ReadWriteLock listLock;
    std::atomic<uint32_t> emittingCount{0};
    Qor_Mutex emittingMutex{Qor_Mutex::Recursive};
    Qor_WaitCondition emittingDone;

    std::vector<std::pair<uint64_t, T*>> pendingAdditions;  // under accessMutex
    std::map<uint64_t, unsigned int> emittingThreads;       // under emittingMutex
    std::atomic<unsigned int> liveCount{0};
};
