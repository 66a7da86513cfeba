#include "Runtime/Qor_ExecutionQueue.h"

#include "Runtime/Qor_RWLLocker.h"

Qor_ExecutionQueue::Qor_ExecutionQueue(Qor_ThreadPool* pool)
    : Qor_Object("Qor_ExecutionQueue"), _pool(pool) {}

Qor_ExecutionQueue::~Qor_ExecutionQueue() {
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    _waitingJobs.clear();
}

void Qor_ExecutionQueue::setThreadPool(Qor_ThreadPool* pool) {
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    _pool = pool;
}

bool Qor_ExecutionQueue::addJob(Qor_ThreadPool::Job* job) {
    if (!job) return false;
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    job->_owningQueue = this;
    if (_currentJob) {
        _waitingJobs.push_back(job);
        return true;
    }
    return pAddToThreadPool(job);
}

bool Qor_ExecutionQueue::pAddToThreadPool(Qor_ThreadPool::Job* job) {
    _currentJob = job;
    if (_pool && _pool->addJob(job, 10)) return true;
    // Refused: the queue stays idle instead of waiting for a job that never runs.
    _currentJob = nullptr;
    return false;
}

Qor_ThreadPool::Job* Qor_ExecutionQueue::popJobFromJob() {
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    if (_waitingJobs.empty()) {
        _currentJob = nullptr;
    } else {
        _currentJob = _waitingJobs.front();
        _waitingJobs.pop_front();
    }
    return _currentJob;
}

bool Qor_ExecutionQueue::pJobDropped(const Qor_ThreadPool::Job* job) {
    Qor_RWLLocker locker(this, Qor_ReadWriteLock::Write);
    if (!job || _currentJob != job) return false;
    while (!_waitingJobs.empty()) {
        Qor_ThreadPool::Job* next = _waitingJobs.front();
        _waitingJobs.pop_front();
        if (pAddToThreadPool(next)) return true;
    }
    _currentJob = nullptr;
    return false;
}

bool Qor_ExecutionQueue::isRunning() const {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
    return _currentJob && _currentJob->isRuning();
}
