#include "Runtime/Qor_ThreadPool.h"

#include <new>
#include <string>

#include "Runtime/Qor_ExecutionQueue.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_ThreadPoolJob.h"

namespace {
// The job the calling worker runs, so that it never waits for itself.
thread_local const Qor_ThreadPool::Job* tCurrentJob = nullptr;
}  // namespace

class Qor_ThreadPool::ThreadForPool : public Qor_Thread {
public:
    explicit ThreadForPool(Qor_ThreadPool* pool) : Qor_Object("ThreadForPool"), _pool(pool) {}
    // Terminate is tested under the pool mutex, so a wake under it is never missed.
    ~ThreadForPool() override {
        pStopBeforeDestruction([this] {
            Qor_MutexLocker locker(_pool);
            _pool->_newJobCondition.wakeAll();
        });
    }
    void* run() override {
        // Counted once for the whole loop, not per pass: a count that dips between
        // two passes would tell a reader that a live worker is gone.
        ++_pool->_runningThreadsCount;
        while (!isTerminating()) {
            if (Job* job = _pool->popJobAndAddToRunnning())
                _pool->pRunChain(job);
            else
                _pool->waitForNewJob(this);
        }
        --_pool->_runningThreadsCount;
        return nullptr;
    }

private:
    Qor_ThreadPool* _pool;
};

// Hands delayed jobs to the pool when they are due. It sleeps on the delayed-jobs
// condition until the earliest deadline, so an earlier job added meanwhile
// (which wakes the condition under the same mutex) is never missed.
class Qor_ThreadPool::DelayerThread : public Qor_Thread {
public:
    explicit DelayerThread(Qor_ThreadPool* pool) : Qor_Object("DelayerThread"), _pool(pool) {}
    ~DelayerThread() override {
        pStopBeforeDestruction([this] {
            Qor_MutexLocker locker(_pool->_delayedJobsMutex);
            _pool->_delayedJobsCondition.wakeAll();
        });
    }
    void* run() override {
        setName("DelayerThread For Pool");
        Qor_MutexLocker locker(_pool->_delayedJobsMutex);
        auto& delayed = _pool->_delayedJobs;
        for (;;) {
            while (delayed.empty() && !isTerminating())
                _pool->_delayedJobsCondition.wait(&_pool->_delayedJobsMutex);
            if (isTerminating()) break;
            const uint64_t now = _pool->getElapsedMicroSeconds();
            bool moved = false;
            while (!delayed.empty() && delayed.begin()->first <= now) {
                const PriorityJob entry = delayed.begin()->second;
                // Counted pending before it stops being counted delayed.
                if (entry.job) _pool->addJob(entry.job, entry.priority);
                delayed.erase(delayed.begin());
                --_pool->_delayedCount;
                moved = true;
            }
            // The job may have been removed from the pending list (or run) before
            // it left the delayed count: this decrement can be the one that
            // empties the pool, and its waiters must hear of it.
            if (moved) _pool->pNotifyJobsChanged();
            if (delayed.empty()) {
                _pool->_delayedJobsCondition.wakeAll();
                continue;
            }
            // Rounded up: a job never runs before its delay is over.
            _pool->_delayedJobsCondition.wait(&_pool->_delayedJobsMutex,
                                              (delayed.begin()->first - now + 999) / 1000);
        }
        return nullptr;
    }

private:
    Qor_ThreadPool* _pool;
};

Qor_ThreadPool::Qor_ThreadPool() : Qor_ThreadPool(Qor_Thread::getOptimalThreadCount()) {}

Qor_ThreadPool::Qor_ThreadPool(uint32_t workerCount)
    : Qor_Object("Qor_ThreadPool"), Qor_Mutex(Qor_Mutex::Plain), _delayer(new DelayerThread(this)) {
    createThreads(workerCount);
}

Qor_ThreadPool::~Qor_ThreadPool() {
    if (getJobsCount() != 0) waitForAllJobsDone(1000);
    clearJobList();
    _delayer->terminate();
    _delayer->interrupSleep();
    {
        Qor_MutexLocker locker(_delayedJobsMutex);
        _delayedJobsCondition.wakeAll();
    }
    for (ThreadForPool* worker : _workers) worker->terminate();
    {
        Qor_MutexLocker locker(this);
        _newJobCondition.wakeAll();
    }
    _delayer->terminateWaitThenCancel(1000);
    for (ThreadForPool* worker : _workers) worker->terminateWaitThenCancel(1000);
    for (ThreadForPool* worker : _workers) delete worker;
    _workers.clear();
    delete _delayer;
}

bool Qor_ThreadPool::createThreads(uint32_t count) {
    if (!_workers.empty()) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (count == 0) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "a pool needs at least one worker");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto* worker = new (std::nothrow) ThreadForPool(this);
        if (!worker) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
            return false;
        }
        worker->setName("QRP:TP:" + std::to_string(i));
        // A worker that never runs must not be counted: jobs given to it would
        // wait forever. The start's error stays the last error.
        if (!worker->start()) {
            delete worker;
            return false;
        }
        _workers.push_back(worker);
        ++_workerCount;
    }
    return true;
}

bool Qor_ThreadPool::pRefuseJob(Job* job, bool setError) {
    if (setError) QOR_SET_ERROR(Qor_Error_UsageError, "the thread pool has no worker");
    if (job && job->mustBeDeleted()) delete job;
    return false;
}

bool Qor_ThreadPool::addJob(Job* job, int priority) {
    if (!job) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    if (_workerCount == 0) return pRefuseJob(job);
    Qor_MutexLocker locker(this);
    _pendingJobs.emplace(static_cast<uint32_t>(priority), job);
    ++_pendingCount;
    if (_waitingWorkersCount != 0) _newJobCondition.wakeOne();
    return true;
}

bool Qor_ThreadPool::addDelayedJob(uint64_t delayMs, Job* job, int priority) {
    if (!job) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    if (_workerCount == 0) return pRefuseJob(job);
    Qor_MutexLocker locker(_delayedJobsMutex);
    // Without its delayer the job would never become due; the start's error stays.
    if (!_delayer->isStartAsked() && !_delayer->isRunning() && !_delayer->start())
        return pRefuseJob(job, false);
    const uint64_t now = getElapsedMicroSeconds();
    const uint64_t deadline =
        delayMs > (UINT64_MAX - now) / 1000 ? UINT64_MAX : now + delayMs * 1000;
    _delayedJobs.emplace(deadline, PriorityJob{static_cast<int32_t>(priority), job});
    ++_delayedCount;
    _delayedJobsCondition.wakeAll();
    return true;
}

uint32_t Qor_ThreadPool::removeJob(const Job* job) {
    uint32_t removed = 0;
    DroppedQueueJobs queueJobs;
    {
        Qor_MutexLocker locker(this);
        for (auto it = _pendingJobs.begin(); it != _pendingJobs.end();) {
            if (it->second == job) {
                pNoteQueueJob(it->second, queueJobs);
                it = _pendingJobs.erase(it);
                --_pendingCount;
                ++removed;
            } else {
                ++it;
            }
        }
    }
    {
        Qor_MutexLocker locker(_delayedJobsMutex);
        for (auto it = _delayedJobs.begin(); it != _delayedJobs.end();) {
            if (it->second.job == job) {
                it = _delayedJobs.erase(it);
                --_delayedCount;
                ++removed;
            } else {
                ++it;
            }
        }
    }
    pHandOnQueues(queueJobs);
    if (removed) pNotifyJobsChanged();
    return removed;
}

void Qor_ThreadPool::pDeleteOwned(const std::set<Job*>& jobs) {
    for (Job* job : jobs) {
        if (job && job->mustBeDeleted()) delete job;
    }
}

void Qor_ThreadPool::pNoteQueueJob(const Job* job, DroppedQueueJobs& queueJobs) {
    if (Qor_ExecutionQueue* queue = job->getOwningQueue()) queueJobs.emplace_back(queue, job);
}

// A dropped job of a queue was the queue's current one: the queue hands its next
// job to the pool instead of waiting for an end that never comes. Called with no
// pool lock held (the queue calls addJob under its own lock).
bool Qor_ThreadPool::pHandOnQueues(const DroppedQueueJobs& queueJobs) {
    bool handedOn = false;
    for (const auto& [queue, job] : queueJobs) handedOn = queue->pJobDropped(job) || handedOn;
    return handedOn;
}

void Qor_ThreadPool::removePendingAndWaitRunningJobUsingObject(const Qor_Object* object) {
    // A job may stand in both lists, or several times: each is deleted once.
    std::set<Job*> dropped;
    bool changed = true;
    while (changed) {
        changed = false;
        DroppedQueueJobs queueJobs;
        {
            Qor_MutexLocker locker(_delayedJobsMutex);
            for (auto it = _delayedJobs.begin(); it != _delayedJobs.end();) {
                if (it->second.job && it->second.job->isObjectRegistered(object)) {
                    pNoteQueueJob(it->second.job, queueJobs);
                    dropped.insert(it->second.job);
                    it = _delayedJobs.erase(it);
                    --_delayedCount;
                    changed = true;
                } else {
                    ++it;
                }
            }
        }
        {
            Qor_MutexLocker locker(this);
            for (auto it = _pendingJobs.begin(); it != _pendingJobs.end();) {
                if (it->second->isObjectRegistered(object)) {
                    pNoteQueueJob(it->second, queueJobs);
                    dropped.insert(it->second);
                    it = _pendingJobs.erase(it);
                    --_pendingCount;
                    changed = true;
                } else {
                    ++it;
                }
            }
            while (pCountRunningJobRegistered(object) != 0) {
                _runningSetCondition.wait(this);
                changed = true;
            }
        }
        if (pHandOnQueues(queueJobs)) changed = true;
    }
    pDeleteOwned(dropped);
    pNotifyJobsChanged();
}

void Qor_ThreadPool::clearJobList() {
    // The queues hand on their next job for each current one dropped, so this
    // repeats until they are empty too.
    bool handedOn = true;
    while (handedOn) {
        std::set<Job*> dropped;
        DroppedQueueJobs queueJobs;
        {
            Qor_MutexLocker locker(this);
            for (auto& entry : _pendingJobs) {
                pNoteQueueJob(entry.second, queueJobs);
                dropped.insert(entry.second);
            }
            _pendingJobs.clear();
            _pendingCount = 0;
        }
        {
            Qor_MutexLocker locker(_delayedJobsMutex);
            for (auto& entry : _delayedJobs) {
                if (entry.second.job) pNoteQueueJob(entry.second.job, queueJobs);
                dropped.insert(entry.second.job);
            }
            _delayedJobs.clear();
            _delayedCount = 0;
            _delayedJobsCondition.wakeAll();
        }
        handedOn = pHandOnQueues(queueJobs);
        pDeleteOwned(dropped);
    }
    pNotifyJobsChanged();
}

uint32_t Qor_ThreadPool::getJobsCount() const {
    // In this order: a job moving from delayed to pending to running is counted
    // pending before it leaves the delayed count, and running before it leaves pending.
    const uint32_t delayed = _delayedCount.load();
    const uint32_t pending = _pendingCount.load();
    return delayed + pending + _runningJobsCount.load();
}

void Qor_ThreadPool::pNotifyJobsChanged() {
    Qor_MutexLocker locker(_idleMutex);
    _allDoneCondition.wakeAll();
}

bool Qor_ThreadPool::pWaitAllDone(const uint32_t* timeoutMs) {
    Qor_HighResolutionTimer timer;
    Qor_MutexLocker locker(_idleMutex);
    while (!isAllJobsDone()) {
        if (!timeoutMs) {
            if (!_allDoneCondition.wait(&_idleMutex)) return false;
            continue;
        }
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= *timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        if (!_allDoneCondition.wait(&_idleMutex, *timeoutMs - elapsed) &&
            getLastError() != Qor_Error_Qor_TimeOut)
            return false;
    }
    return true;
}

bool Qor_ThreadPool::waitForAllJobsDone() { return pWaitAllDone(nullptr); }

bool Qor_ThreadPool::waitForAllJobsDone(uint32_t timeoutMs) { return pWaitAllDone(&timeoutMs); }

Qor_ThreadPool::Job* Qor_ThreadPool::popJobAndAddToRunnning() {
    Qor_MutexLocker locker(this);
    if (_pendingJobs.empty()) return nullptr;
    Job* job = _pendingJobs.begin()->second;
    _pendingJobs.erase(_pendingJobs.begin());
    // Counted running before it stops being counted pending.
    ++_runningJobsCount;
    --_pendingCount;
    _runningJobs.insert(job);
    _runningSetCondition.wakeAll();
    return job;
}

void Qor_ThreadPool::addToRunnning(const Job* job) {
    Qor_MutexLocker locker(this);
    _runningJobs.insert(job);
    _runningSetCondition.wakeAll();
}

void Qor_ThreadPool::removeRunningJob(const Job* job) {
    Qor_MutexLocker locker(this);
    auto it = _runningJobs.find(job);
    if (it == _runningJobs.end()) return;
    _runningJobs.erase(it);
    _runningSetCondition.wakeAll();
}

// The next job of a queue enters the running set before the previous one
// leaves it, so a waiter never sees the chain as gone between the two.
void Qor_ThreadPool::pReplaceRunning(const Job* done, const Job* next) {
    Qor_MutexLocker locker(this);
    if (next) _runningJobs.insert(next);
    auto it = _runningJobs.find(done);
    if (it != _runningJobs.end()) _runningJobs.erase(it);
    _runningSetCondition.wakeAll();
}

void Qor_ThreadPool::pRunChain(Job* job) {
    while (job) {
        tCurrentJob = job;
        job->doJob();
        tCurrentJob = nullptr;
        Job* next = job->getNextJob();
        const bool owned = job->mustBeDeleted();
        pReplaceRunning(job, next);
        if (owned) delete job;
        job = next;
    }
    --_runningJobsCount;
    pNotifyJobsChanged();
}

void Qor_ThreadPool::waitUntilNotRunning(const Job* job) {
    if (!job || job == tCurrentJob) return;
    Qor_MutexLocker locker(this);
    while (_runningJobs.find(job) != _runningJobs.end()) _runningSetCondition.wait(this);
}

uint32_t Qor_ThreadPool::pCountRunningJobRegistered(const Qor_Object* object) const {
    uint32_t count = 0;
    for (const Job* job : _runningJobs) {
        if (job != tCurrentJob && job->isObjectRegistered(object)) ++count;
    }
    return count;
}

bool Qor_ThreadPool::waitForNewJob(const Qor_Thread* worker) {
    Qor_MutexLocker locker(this);
    ++_waitingWorkersCount;
    {
        Qor_MutexLocker idle(_idleMutex);
        if (_pendingJobs.empty() && _waitingWorkersCount == _runningThreadsCount)
            _allDoneCondition.wakeAll();
    }
    // Terminate is tested under the pool mutex, under which the destructor wakes us.
    if (_pendingJobs.empty() && !worker->isTerminating()) _newJobCondition.wait(this);
    --_waitingWorkersCount;
    return true;
}
