#pragma once

#include <deque>

#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_ThreadPool.h"

// A first-in, first-out queue over a pool: its jobs run one after the other,
// never two at once, on the worker that ran the previous one.
class Qor_ExecutionQueue : public Qor_ApiObject, public Qor_ReadWriteLock {
public:
    explicit Qor_ExecutionQueue(Qor_ThreadPool* pool);
    // Forgets the waiting jobs without running or deleting them.
    ~Qor_ExecutionQueue() override;

    void setThreadPool(Qor_ThreadPool* pool);
    // False when the pool refuses the job (it has no worker).
    bool addJob(Qor_ThreadPool::Job* job);
    // Called through Job::getNextJob by the worker that has just run a job of this queue.
    Qor_ThreadPool::Job* popJobFromJob();
    // Told by the pool that it dropped the job unrun: when that was the current
    // job, the next waiting one goes to the pool. True when a job was handed on.
    bool pJobDropped(const Qor_ThreadPool::Job* job);
    bool isRunning() const;

private:
    bool pAddToThreadPool(Qor_ThreadPool::Job* job);

    std::deque<Qor_ThreadPool::Job*> _waitingJobs;
    Qor_ThreadPool* _pool;
    Qor_ThreadPool::Job* _currentJob = nullptr;
};
