#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Qor_ExecutionQueue.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

struct Counters {
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    std::atomic<int> queueInside[4] = {};
    std::atomic<int> queueOverlaps{0};
};

class CountingJob : public Qor_ThreadPool::Job {
public:
    CountingJob(Counters* counters, int queue, int sleepMs = 0)
        : Job(true), _counters(counters), _queue(queue), _sleepMs(sleepMs) {}
    ~CountingJob() override { ++_counters->deletions; }
    void run() override {
        if (_queue >= 0 && ++_counters->queueInside[_queue] != 1) ++_counters->queueOverlaps;
        if (_sleepMs) Qor_Thread::msleep(_sleepMs);
        ++_counters->runs;
        if (_queue >= 0) --_counters->queueInside[_queue];
    }

private:
    Counters* _counters;
    int _queue;
    int _sleepMs;
};

// Producers add plain, delayed and queued jobs at once; every job runs once and
// is deleted once, and no two jobs of one queue overlap.
TEST(QorThreadPoolConcurrency, ProducersPlainDelayedAndQueued) {
    Counters counters;
    constexpr int kProducers = 4, kPerProducer = 1500;
    {
        Qor_ThreadPool pool(4);
        std::vector<Qor_ExecutionQueue*> queues;
        for (int q = 0; q < 4; ++q) queues.push_back(new Qor_ExecutionQueue(&pool));
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&, p] {
                for (int i = 0; i < kPerProducer; ++i) {
                    switch (i % 3) {
                        case 0:
                            pool.addJob(new CountingJob(&counters, -1), i % 7);
                            break;
                        case 1:
                            pool.addDelayedJob(i % 5, new CountingJob(&counters, -1), 0);
                            break;
                        default:
                            queues[p]->addJob(new CountingJob(&counters, p));
                            break;
                    }
                }
            });
        for (std::thread& t : producers) t.join();
        ASSERT_TRUE(pool.waitForAllJobsDone());
        EXPECT_EQ(pool.getJobsCount(), 0u);
        for (Qor_ExecutionQueue* q : queues) delete q;
    }
    EXPECT_EQ(counters.runs, kProducers * kPerProducer);
    EXPECT_EQ(counters.deletions, kProducers * kPerProducer);
    EXPECT_EQ(counters.queueOverlaps, 0);
}

// Destroyed with far more queued work than one second allows: the pending jobs
// are deleted unrun, nothing leaks, and the workers stop without being cancelled.
TEST(QorThreadPoolConcurrency, ShutdownWithJobsPending) {
    Counters counters;
    constexpr int kJobs = 1000;
    auto* pool = new Qor_ThreadPool(2);
    for (int i = 0; i < kJobs; ++i) pool->addJob(new CountingJob(&counters, -1, 3));
    for (int i = 0; i < 50; ++i) pool->addDelayedJob(60000, new CountingJob(&counters, -1));
    testing::internal::CaptureStdout();
    delete pool;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_LT(counters.runs, kJobs);
    EXPECT_EQ(counters.deletions, kJobs + 50);
}

// Objects are dropped while a producer keeps adding jobs that use them: every
// job is either run or dropped, and deleted exactly once either way.
TEST(QorThreadPoolConcurrency, RemoveUsingObjectWhileAdding) {
    Counters counters;
    Qor_ThreadPool pool(3);
    Qor_Object objects[4];
    std::atomic<int> created{0};
    std::atomic<bool> producing{true};
    std::thread producer([&] {
        for (int i = 0; i < 4000; ++i) {
            auto* job = new CountingJob(&counters, -1, i % 50 == 0 ? 1 : 0);
            job->registerObject(&objects[i % 4]);
            ++created;
            if (i % 2)
                pool.addJob(job, i % 3);
            else
                pool.addDelayedJob(i % 3, job, 0);
        }
        producing = false;
    });
    int rounds = 0;
    while (producing || rounds < 20)
        pool.removePendingAndWaitRunningJobUsingObject(&objects[rounds++ % 4]);
    producer.join();
    ASSERT_TRUE(pool.waitForAllJobsDone());
    EXPECT_EQ(counters.deletions, created);
    EXPECT_LE(counters.runs, created);
}

}  // namespace
