#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_ExecutionQueue;
class Qor_Thread;

// Runs short jobs on a fixed set of workers, by priority (lower values first,
// equal ones in order of addition), or after a delay in milliseconds.
//
// The base Qor_Mutex (plain) is the pool mutex: it guards the pending and running
// jobs. Lock order: delayed-jobs mutex, then pool mutex, then idle mutex. Job
// counts are kept in atomics, so they can be read without any of these locks.
class Qor_ThreadPool : public Qor_ApiObject, public Qor_Mutex, public Qor_HighResolutionTimer {
public:
    class Job;
    // Told on the worker thread once a job has run; must not wait for the pool.
    class JobDoneListner : public Qor_Listener {
    public:
        virtual void onJobDone(Job* job) = 0;
    };
    struct PriorityJob {
        int32_t priority;
        Job* job;
    };

    // One worker per processor online.
    Qor_ThreadPool();
    explicit Qor_ThreadPool(uint32_t workerCount);
    ~Qor_ThreadPool() override;

    // Error 24 when the workers exist already, 28 for none, 11 when one cannot be
    // made; a worker whose thread cannot start is not kept (the start's error).
    bool createThreads(uint32_t count);
    // False with error 24 when the pool has no worker; a must-be-deleted job is
    // then deleted, any other stays its creator's.
    virtual bool addJob(Job* job, int priority = 0);
    bool addDelayedJob(uint64_t delayMs, Job* job, int priority = 0);
    // Removes the job's pending and delayed entries (not deleted); a running job is
    // not touched. When the job was the current one of an execution queue, the
    // queue goes on with its next job.
    uint32_t removeJob(const Job* job);
    // Until no worker runs the job any more; a job that re-queues itself from its own
    // run is still read by its worker after that, so its owner waits before deleting
    // it. Returns at once on the job's own thread.
    void waitUntilNotRunning(const Job* job);
    // For an object about to die: drops the waiting jobs that registered it
    // (deleting those the pool owns) and waits until none of them runs. A job
    // that calls this for an object it registered itself does not wait for itself.
    void removePendingAndWaitRunningJobUsingObject(const Qor_Object* object);
    // Deletes the waiting must-be-deleted jobs and forgets all waiting jobs.
    void clearJobList();
    // Until no job is pending, delayed or running.
    bool waitForAllJobsDone();
    // False with error 17 when the time runs out first.
    bool waitForAllJobsDone(uint32_t timeoutMs);

    uint32_t getPendingJobsCount() const { return _pendingCount.load(); }
    uint32_t getRunningJobsCount() const { return _runningJobsCount.load(); }
    uint32_t getDelayedJobsCount() const { return _delayedCount.load(); }
    uint32_t getJobsCount() const;
    bool hasPendingJobs() const { return getPendingJobsCount() != 0; }
    bool isAllJobsDone() const { return getJobsCount() == 0; }
    uint32_t getRunningThreadsCount() const { return _runningThreadsCount.load(); }
    uint32_t getMaxThreadsCount() const { return _workerCount.load(); }

    // Worker steps, each under the pool mutex.
    Job* popJobAndAddToRunnning();
    void addToRunnning(const Job* job);
    void removeRunningJob(const Job* job);
    uint32_t pCountRunningJobRegistered(const Qor_Object* object) const;  // pool mutex held
    bool waitForNewJob(const Qor_Thread* worker);

private:
    class ThreadForPool;
    class DelayerThread;
    friend class ThreadForPool;
    friend class DelayerThread;

    void pRunChain(Job* job);
    void pReplaceRunning(const Job* done, const Job* next);
    void pNotifyJobsChanged();
    bool pWaitAllDone(const uint32_t* timeoutMs);
    using DroppedQueueJobs = std::vector<std::pair<Qor_ExecutionQueue*, const Job*>>;
    bool pRefuseJob(Job* job, bool setError = true);
    void pDeleteOwned(const std::set<Job*>& jobs);
    static void pNoteQueueJob(const Job* job, DroppedQueueJobs& queueJobs);
    static bool pHandOnQueues(const DroppedQueueJobs& queueJobs);

    std::multimap<uint32_t, Job*> _pendingJobs;
    std::multiset<const Job*> _runningJobs;
    Qor_WaitCondition _runningSetCondition;
    std::list<ThreadForPool*> _workers;
    std::atomic<uint32_t> _runningThreadsCount{0};
    Qor_WaitCondition _allDoneCondition;
    Qor_Mutex _idleMutex{Qor_Mutex::Plain};
    Qor_WaitCondition _newJobCondition;
    uint32_t _waitingWorkersCount = 0;
    std::multimap<uint64_t, PriorityJob> _delayedJobs;  // by deadline in pool-clock µs
    Qor_Mutex _delayedJobsMutex{Qor_Mutex::Plain};
    Qor_WaitCondition _delayedJobsCondition;
    DelayerThread* _delayer;
    std::atomic<uint32_t> _runningJobsCount{0};

    std::atomic<uint32_t> _pendingCount{0};  // changed under the pool mutex
    std::atomic<uint32_t> _delayedCount{0};  // changed under the delayed-jobs mutex
    std::atomic<uint32_t> _workerCount{0};
};

#include "Runtime/Qor_ThreadPoolJob.h"
