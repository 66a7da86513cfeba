#include "Runtime/Qor_ThreadPool.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Qor_ExecutionQueue.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

namespace {

// Ordered record of what ran, shared by the jobs of one test.
struct Log {
    void add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    std::mutex mutex;
    std::vector<std::string> entries;
};

class FnJob : public Qor_ThreadPool::Job {
public:
    explicit FnJob(std::function<void(FnJob*)> body, bool owned = false)
        : Job(owned), _body(std::move(body)) {}
    ~FnJob() override {
        if (deletions) ++*deletions;
    }
    void run() override { _body(this); }
    std::atomic<int>* deletions = nullptr;

private:
    std::function<void(FnJob*)> _body;
};

// Holds a worker until released.
struct Gate {
    void pass() {
        entered = true;
        while (!open) Qor_Thread::msleep(1);
    }
    bool waitEntered() {
        Qor_HighResolutionTimer timer;
        while (!entered && timer.getElapsedSeconds() < 10) Qor_Thread::msleep(1);
        return entered;
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
};

FnJob* logging(Log& log, const std::string& name) {
    return new FnJob([&log, name](FnJob*) { log.add(name); }, true);
}

TEST(QorThreadPool, PriorityThenAdditionOrder) {
    Log log;
    Gate gate;
    Qor_ThreadPool pool(1);
    FnJob blocker([&](FnJob*) { gate.pass(); });
    ASSERT_TRUE(pool.addJob(&blocker, 0));
    ASSERT_TRUE(gate.waitEntered());
    pool.addJob(logging(log, "10 first"), 10);
    pool.addJob(logging(log, "negative"), -1);
    pool.addJob(logging(log, "5"), 5);
    pool.addJob(logging(log, "10 second"), 10);
    EXPECT_EQ(pool.getPendingJobsCount(), 4u);
    EXPECT_EQ(pool.getRunningJobsCount(), 1u);
    gate.open = true;
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(log.get(), (std::vector<std::string>{"5", "10 first", "10 second", "negative"}));
}

TEST(QorThreadPool, EarlierDelayedJobAddedLaterRunsFirst) {
    Log log;
    Qor_ThreadPool pool(2);
    Qor_HighResolutionTimer timer;
    std::atomic<uint64_t> shortRanAt{0};
    pool.addDelayedJob(1000, logging(log, "1000"), 0);
    pool.addDelayedJob(100,
                       new FnJob(
                           [&](FnJob*) {
                               shortRanAt = timer.getElapsedMilliSeconds();
                               log.add("100");
                           },
                           true),
                       0);
    EXPECT_EQ(pool.getDelayedJobsCount(), 2u);
    ASSERT_TRUE(pool.waitForAllJobsDone());  // the untimed wait covers delayed jobs
    EXPECT_GE(timer.getElapsedMilliSeconds(), 1000u);
    EXPECT_EQ(log.get(), (std::vector<std::string>{"100", "1000"}));
    EXPECT_GE(shortRanAt.load(), 100u);
    EXPECT_LT(shortRanAt.load(), 1000u);  // before the job added first was due
}

TEST(QorThreadPool, PeriodicJobIsRemovedWhileWaiting) {
    Qor_ThreadPool pool(1);
    std::atomic<int> runs{0};
    Gate gate;
    FnJob periodic([&](FnJob* self) {
        ++runs;
        pool.addDelayedJob(30000, self, 0);
        if (runs == 2) gate.pass();
    });
    pool.addJob(&periodic, 0);
    Qor_HighResolutionTimer timer;
    // Delayed and no longer running: the first run has added itself again and returned.
    while ((pool.getDelayedJobsCount() == 0 || pool.getRunningJobsCount() != 0) &&
           timer.getElapsedSeconds() < 5)
        Qor_Thread::msleep(1);
    EXPECT_EQ(pool.removeJob(&periodic), 1u);
    EXPECT_EQ(pool.getJobsCount(), 0u);
    pool.addJob(&periodic, 0);
    ASSERT_TRUE(gate.waitEntered());
    // Running and delayed again: only the delayed entry goes.
    EXPECT_EQ(pool.removeJob(&periodic), 1u);
    EXPECT_EQ(pool.removeJob(&periodic), 0u);
    gate.open = true;
    ASSERT_TRUE(pool.waitForAllJobsDone(5000));
    EXPECT_EQ(runs, 2);
}

// A job that re-queued itself is read by its worker after its run; its owner deletes it
// only once no worker runs it (ASan sees the read of a deleted job otherwise).
TEST(QorThreadPool, ARemovedJobStillRunningIsWaitedForBeforeItGoes) {
    Qor_ThreadPool pool(1);
    Gate gate;
    std::atomic<int> deletions{0};
    auto* periodic = new FnJob([&](FnJob* self) {
        pool.addDelayedJob(30000, self, 0);
        gate.pass();
    });
    periodic->deletions = &deletions;
    pool.addJob(periodic, 0);
    ASSERT_TRUE(gate.waitEntered());
    EXPECT_EQ(pool.removeJob(periodic), 1u);
    std::atomic<bool> waited{false};
    Qor_HighResolutionTimer timer;
    std::thread owner([&] {
        pool.waitUntilNotRunning(periodic);
        waited = true;
        delete periodic;
    });
    Qor_Thread::msleep(50);
    EXPECT_FALSE(waited) << "returned while the job's run was still going";
    gate.open = true;
    owner.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(deletions, 1);
    ASSERT_TRUE(pool.waitForAllJobsDone(5000));
    EXPECT_LT(timer.getElapsedSeconds(), 10);
}

TEST(QorThreadPool, ExecutionQueueRunsInOrderOneAtATime) {
    Log log;
    Qor_ThreadPool pool(4);
    Qor_ExecutionQueue queue(&pool);
    std::atomic<int> inside{0}, maxInside{0};
    std::atomic<bool> sawRunning{false};
    auto make = [&](const std::string& name) {
        return new FnJob(
            [&, name](FnJob*) {
                const int now = ++inside;
                if (now > maxInside) maxInside = now;
                sawRunning = sawRunning || queue.isRunning();
                Qor_Thread::msleep(30);
                log.add(name);
                --inside;
            },
            true);
    };
    ASSERT_TRUE(queue.addJob(make("a")));
    ASSERT_TRUE(queue.addJob(make("b")));
    ASSERT_TRUE(queue.addJob(make("c")));
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(log.get(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(maxInside, 1);
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(queue.isRunning());
    ASSERT_TRUE(queue.addJob(make("d")));  // idle again: straight to the pool
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(log.get().back(), "d");
}

// A queue whose current job the pool drops unrun goes on with its next one
// instead of waiting for it forever.
TEST(QorThreadPool, ExecutionQueueGoesOnWhenItsJobIsDropped) {
    struct Case {
        const char* name;
        std::function<void(Qor_ThreadPool&, const Qor_ThreadPool::Job*, const Qor_Object*)> drop;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"removeJob",
         [](Qor_ThreadPool& pool, const Qor_ThreadPool::Job* first, const Qor_Object*) {
             EXPECT_EQ(pool.removeJob(first), 1u);
         },
         {"b", "c", "d"}},
        {"removeUsingObject",
         [](Qor_ThreadPool& pool, const Qor_ThreadPool::Job*, const Qor_Object* device) {
             pool.removePendingAndWaitRunningJobUsingObject(device);
         },
         {"b", "c", "d"}},
        {"clearJobList",
         [](Qor_ThreadPool& pool, const Qor_ThreadPool::Job*, const Qor_Object*) {
             pool.clearJobList();
         },
         {"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Gate gate;
        Qor_Object device;
        std::atomic<int> deletions{0};
        Qor_ThreadPool pool(1);
        Qor_ExecutionQueue queue(&pool);
        FnJob blocker([&](FnJob*) { gate.pass(); });
        pool.addJob(&blocker);
        ASSERT_TRUE(gate.waitEntered());
        FnJob* first = logging(log, "a");
        first->registerObject(&device);
        first->deletions = &deletions;
        ASSERT_TRUE(queue.addJob(first));
        ASSERT_TRUE(queue.addJob(logging(log, "b")));
        ASSERT_TRUE(queue.addJob(logging(log, "c")));
        c.drop(pool, first, &device);
        gate.open = true;
        ASSERT_TRUE(pool.waitForAllJobsDone(5000));
        ASSERT_TRUE(queue.addJob(logging(log, "d")));
        ASSERT_TRUE(pool.waitForAllJobsDone(5000));
        EXPECT_EQ(log.get(), c.expected);
        EXPECT_FALSE(queue.isRunning());
        if (deletions == 0) delete first;  // removeJob leaves it to its creator
    }
}

TEST(QorThreadPool, TimedWaitFailsThenUntimedWaitsForTheEnd) {
    Qor_ThreadPool pool(1);
    std::atomic<bool> done{false};
    pool.addJob(new FnJob(
        [&](FnJob*) {
            Qor_Thread::msleep(300);
            done = true;
        },
        true));
    EXPECT_FALSE(pool.waitForAllJobsDone(50));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_TRUE(pool.waitForAllJobsDone());
    EXPECT_TRUE(done);
    EXPECT_TRUE(pool.isAllJobsDone());
}

TEST(QorThreadPool, RemovingWhatUsesAnObjectWaitsForItsRunningJob) {
    Qor_ThreadPool pool(1);
    Qor_Object device;
    Gate gate;
    std::atomic<bool> runningEnded{false};
    std::atomic<int> pendingRuns{0}, deletions{0};
    FnJob running([&](FnJob*) {
        gate.pass();
        Qor_Thread::msleep(50);
        runningEnded = true;
    });
    running.registerObject(&device);
    pool.addJob(&running);
    ASSERT_TRUE(gate.waitEntered());
    auto* pending = new FnJob([&](FnJob*) { ++pendingRuns; }, true);
    pending->registerObject(&device);
    pending->deletions = &deletions;
    pool.addJob(pending);
    pool.addDelayedJob(10, pending);  // the same job twice: deleted once
    FnJob other([](FnJob*) {});
    pool.addJob(&other);
    gate.open = true;
    pool.removePendingAndWaitRunningJobUsingObject(&device);
    EXPECT_TRUE(runningEnded);
    EXPECT_EQ(deletions, 1);
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(pendingRuns, 0);
}

TEST(QorThreadPool, JobMayDropWhatUsesItsOwnObject) {
    Qor_ThreadPool pool(1);
    Qor_Object device;
    std::atomic<bool> returned{false};
    FnJob self([&](FnJob*) {
        pool.removePendingAndWaitRunningJobUsingObject(&device);
        returned = true;
    });
    self.registerObject(&device);
    pool.addJob(&self);
    ASSERT_TRUE(pool.waitForAllJobsDone(5000));
    EXPECT_TRUE(returned);
}

TEST(QorThreadPool, NoWorkersRefusesAndFreesOwnedJobs) {
    Qor_ThreadPool pool(0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(pool.getMaxThreadsCount(), 0u);
    std::atomic<int> deletions{0};
    auto* owned = new FnJob([](FnJob*) {}, true);
    owned->deletions = &deletions;
    EXPECT_FALSE(pool.addJob(owned, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(deletions, 1);
    FnJob kept([](FnJob*) {});
    EXPECT_FALSE(pool.addDelayedJob(10, &kept, 0));
    EXPECT_TRUE(pool.isAllJobsDone());
    Qor_ExecutionQueue queue(&pool);
    EXPECT_FALSE(queue.addJob(&kept));
    EXPECT_FALSE(queue.isRunning());

    Qor_ThreadPool twice(1);
    EXPECT_FALSE(twice.createThreads(1));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(twice.getMaxThreadsCount(), 1u);
}

// Workers whose threads cannot be created are not counted: the pool refuses
// jobs instead of holding them for workers that never run.
TEST(QorThreadPool, WorkersThatCannotStartAreNotKept) {
    pthread_attr_t saved, huge;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, size_t{1} << 62);  // more than the address space
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    auto* pool = new Qor_ThreadPool(2);
    const Qor_ErrorCode error = Qor_Object::getLastError();
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    if (pool->getMaxThreadsCount() != 0) {
        delete pool;
        GTEST_SKIP() << "the system created a thread with a huge stack";
    }
    EXPECT_NE(error, Qor_Error_NoError);
    std::atomic<int> deletions{0};
    auto* owned = new FnJob([](FnJob*) {}, true);
    owned->deletions = &deletions;
    EXPECT_FALSE(pool->addJob(owned));
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(pool->isAllJobsDone());
    delete pool;
}

TEST(QorThreadPool, DestructionDropsPendingJobsWhenBusy) {
    std::atomic<int> deletions{0}, runs{0};
    auto* pool = new Qor_ThreadPool(1);
    Gate gate;
    pool->addJob(new FnJob(
        [&](FnJob*) {
            gate.pass();
            Qor_Thread::msleep(1300);
        },
        true));
    ASSERT_TRUE(gate.waitEntered());
    auto* pending = new FnJob([&](FnJob*) { ++runs; }, true);
    pending->deletions = &deletions;
    pool->addJob(pending);
    gate.open = true;
    delete pool;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deletions, 1);
}

TEST(QorThreadPool, JobDoneListenerOnTheWorker) {
    struct Done : Qor_ThreadPool::JobDoneListner {
        void onJobDone(Qor_ThreadPool::Job* job) override {
            seen = job;
            thread = Qor_Thread::callingThreadName();
        }
        std::atomic<Qor_ThreadPool::Job*> seen{nullptr};
        std::string thread;
    } done;
    Qor_ThreadPool pool(1);
    std::string jobThread;
    FnJob job([&](FnJob*) { jobThread = Qor_Thread::callingThreadName(); });
    job.addJobDoneListner(&done);
    job.addJobDoneListner(nullptr);
    pool.addJob(&job);
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(done.seen.load(), &job);
    EXPECT_EQ(done.thread, "QRP:TP:0");
    EXPECT_EQ(jobThread, "QRP:TP:0");
    EXPECT_FALSE(job.isRuning());
    job.removeJobDoneListner(&done);
}

TEST(QorThreadPool, CountsPastSixteenBits) {
    Qor_ThreadPool pool(1);
    Gate gate;
    FnJob blocker([&](FnJob*) { gate.pass(); });
    pool.addJob(&blocker);
    ASSERT_TRUE(gate.waitEntered());
    std::atomic<int> runs{0};
    FnJob counted([&](FnJob*) { ++runs; });
    for (int i = 0; i < 70000; ++i) pool.addJob(&counted, 1);
    EXPECT_EQ(pool.getPendingJobsCount(), 70000u);
    EXPECT_EQ(pool.getJobsCount(), 70001u);
    gate.open = true;
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(runs, 70000);
    EXPECT_EQ(pool.getJobsCount(), 0u);
}

TEST(QorThreadPool, WorkerNamesAndClearJobList) {
    Qor_ThreadPool pool(2);
    std::atomic<int> deletions{0};
    Gate gate;
    FnJob blockerA([&](FnJob*) { gate.pass(); }), blockerB([&](FnJob*) { gate.pass(); });
    pool.addJob(&blockerA);
    pool.addJob(&blockerB);
    ASSERT_TRUE(gate.waitEntered());
    auto* owned = new FnJob([](FnJob*) {}, true);
    owned->deletions = &deletions;
    FnJob kept([](FnJob*) {});
    pool.addJob(owned);
    pool.addDelayedJob(60000, &kept);
    pool.clearJobList();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(pool.getPendingJobsCount() + pool.getDelayedJobsCount(), 0u);
    gate.open = true;
    ASSERT_TRUE(pool.waitForAllJobsDone());
    // Workers start on their own: one may have run both blockers before the
    // other's body began. Once both are in their loop the count stays at 2.
    Qor_HighResolutionTimer timer;
    while (pool.getRunningThreadsCount() != 2u && timer.getElapsedSeconds() < 5)
        Qor_Thread::msleep(1);
    EXPECT_EQ(pool.getRunningThreadsCount(), 2u);
    Qor_Thread::msleep(5);
    EXPECT_EQ(pool.getRunningThreadsCount(), 2u);
}

}  // namespace
