#pragma once

#include <atomic>
#include <set>

#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_ThreadPool.h"

class Qor_ExecutionQueue;

// A unit of work for a pool. A job registers the objects it acts on, so that
// their destructors can wait for it (removePendingAndWaitRunningJobUsingObject).
class Qor_ThreadPool::Job : public Qor_ApiObject {
public:
    Job();
    explicit Job(bool mustBeDeleted);
    ~Job() override;

    // The work; must not throw.
    virtual void run() = 0;

    // When set, the pool deletes the job after it has run or when it drops it.
    void setMustBeDeleted(bool value) { _mustBeDeleted = value; }
    bool mustBeDeleted() const { return _mustBeDeleted.load(); }
    void registerObject(const Qor_Object* object);
    bool isObjectRegistered(const Qor_Object* object) const;

    // run(), then the job-done listeners, on the calling (worker) thread.
    void doJob();
    // The next job of the owning execution queue, or null.
    Job* getNextJob();
    void addJobDoneListner(JobDoneListner* listener);
    void removeJobDoneListner(JobDoneListner* listener);
    bool isRuning() const { return _running.load(); }
    // The execution queue the job was given to, or null.
    Qor_ExecutionQueue* getOwningQueue() const { return _owningQueue.load(); }

private:
    friend class Qor_ExecutionQueue;
    std::atomic<bool> _mustBeDeleted{false};
    std::atomic<Qor_ExecutionQueue*> _owningQueue{nullptr};
    std::atomic<bool> _running{false};
    std::set<const Qor_Object*> _registeredObjects;
    mutable Qor_Mutex _registeredMutex{Qor_Mutex::Plain};
    Qor_ListenerManager<JobDoneListner> _jobDoneListeners;
};
