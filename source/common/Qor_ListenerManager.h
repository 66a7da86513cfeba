#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <ostream>
#include <string>

#include "Qor_HighResolutionTimer.h"
#include "Qor_Listener.h"
#include "Qor_Mutex.h"
#include "Qor_MutexLocker.h"
#include "Qor_Object.h"
#include "Qor_RWLLocker.h"
#include "Qor_ReadWriteLock.h"
#include "Qor_Thread.h"
#include "Qor_WaitCondition.h"

// The listeners of one type T for one event source, called synchronously on
// the emitting thread in the order they were added.
//
// - Emissions hold the list lock shared, so several threads may emit at once.
// - A listener may be removed while it is being called (by itself or by another
//   thread): the removal is deferred to the emitting thread and the remover does
//   not wait. A listener that is not being called is removed at once, and no
//   emission calls it after removeListener has returned.
// - Removed entries are only marked while emissions may be walking the list and
//   are unlinked by the next addition, so a walk never sees its list change.
// - A callback may remove any listener from the manager that is calling it, but
//   may not add one to it: such an addition is refused with error 24.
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
            Qor_Object::Qor_StaticWarningStream("[Qor_ListenerManager]")
                << "[Qor_ListenerManager::addListener] a callback cannot add a listener to the "
                   "manager calling it"
                << std::endl;
            Qor_Object::setErrorD(Qor_Error_UsageError,
                                  "listener added from its manager's callback", false, __FILE__,
                                  __LINE__);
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
        bool deferred = false;
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(&listLock));
        {
            Qor_MutexLocker access(accessMutex);
            if (accessedListeners.count(listener)) {
                ++pendingRemovals[listener];
                removeAccessedPending = true;
                deferred = true;
            } else {
                for (Entry& entry : listenerList) {
                    if (entry.listener == listener && !entry.removed.exchange(true)) --liveCount;
                }
            }
        }
        if (removalPending) *removalPending = deferred;
    }

    bool hasListener(const T* listener) const {
        Qor_RWLLocker locker(&listLock);
        for (const Entry& entry : listenerList) {
            if (entry.listener == listener && !entry.removed) return true;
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
        Qor_MutexLocker locker(emittingMutex);
        auto it = emittingThreads.find(Qor_Thread::callingThreadID());
        if (it != emittingThreads.end() && --it->second == 0) emittingThreads.erase(it);
        if (emittingCount > 0 && --emittingCount == 0) emittingDone.wakeAll();
    }

private:
    struct Entry {
        explicit Entry(T* l) : listener(l) {}
        T* listener;
        std::atomic<bool> removed{false};
    };

    // Counts the emission, saves the last error and holds the list shared; undone
    // in reverse order, also when a cancelled thread unwinds through a callback.
    struct EmitScope {
        explicit EmitScope(Qor_ListenerManager& m) : manager(m) {
            manager.startEmitting();
            savedError = Qor_Object::getLastError();
            locked = manager.listLock.lockForRead();
        }
        ~EmitScope() {
            manager.restoreError(savedError);
            manager.stopEmitting();
            if (locked) manager.listLock.unlock();
        }
        Qor_ListenerManager& manager;
        Qor_ErrorCode savedError;
        bool locked = false;
    };

    // Marks the listener as being called; on leaving, applies a removal that was
    // deferred while it was called, dropping the entry the walk stands on.
    struct AccessScope {
        AccessScope(Qor_ListenerManager& m, Entry& e) : manager(m), entry(e) {
            Qor_MutexLocker locker(manager.accessMutex);
            entered = !entry.removed;
            if (entered) ++manager.accessedListeners[entry.listener];
        }
        ~AccessScope() {
            if (!entered) return;
            Qor_MutexLocker locker(manager.accessMutex);
            auto pending = manager.pendingRemovals.find(entry.listener);
            if (pending != manager.pendingRemovals.end()) {
                if (--pending->second == 0) manager.pendingRemovals.erase(pending);
                manager.removeAccessedPending = !manager.pendingRemovals.empty();
                if (!entry.removed.exchange(true)) --manager.liveCount;
            }
            auto accessed = manager.accessedListeners.find(entry.listener);
            if (--accessed->second == 0) manager.accessedListeners.erase(accessed);
        }
        Qor_ListenerManager& manager;
        Entry& entry;
        bool entered = false;
    };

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
    std::map<T*, unsigned int> accessedListeners;
    Qor_Mutex accessMutex{Qor_Mutex::Recursive};
    bool removeAccessedPending = false;  // some removal waits for a running callback
    mutable Qor_ReadWriteLock listLock;
    std::atomic<uint32_t> emittingCount{0};
    Qor_Mutex emittingMutex{Qor_Mutex::Recursive};
    Qor_WaitCondition emittingDone;

    std::map<T*, unsigned int> pendingRemovals;        // under accessMutex
    std::map<uint64_t, unsigned int> emittingThreads;  // under emittingMutex
    std::atomic<unsigned int> liveCount{0};
};
