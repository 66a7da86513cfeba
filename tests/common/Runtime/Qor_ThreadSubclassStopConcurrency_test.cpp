#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_EnumerateThread.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/Singleton/ScriptedBus.h"

namespace {

class DeletedOnceJob : public Qor_ThreadPool::Job {
public:
    explicit DeletedOnceJob(std::atomic<int>* deletions) : Job(true), _deletions(deletions) {}
    ~DeletedOnceJob() override { ++*_deletions; }
    void run() override { Qor_Thread::msleep(2); }

private:
    std::atomic<int>* _deletions;
};

// Pools destroyed right after their workers start, and while a job runs and a
// delayed job waits: workers and delayer stop before their members go.
TEST(QorThreadSubclassStopConcurrency, PoolDestroyedRightAfterStartAndWhileRunning) {
    std::atomic<int> deletions{0};
    int jobs = 0;
    testing::internal::CaptureStdout();
    for (int round = 0; round < 20; ++round) {
        auto* pool = new Qor_ThreadPool(3);
        if (round % 2) {
            ASSERT_TRUE(pool->addJob(new DeletedOnceJob(&deletions)));
            ASSERT_TRUE(
                pool->addDelayedJob(round % 4 == 1 ? 0 : 60000, new DeletedOnceJob(&deletions)));
            jobs += 2;
        }
        delete pool;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(deletions, jobs);
}

using ThreadSubclassStopConcurrencyTest = QorstackFixture;

// An enumeration thread deletes itself when it ends; destroyed by another thread
// while it enumerates, it waits for the bus and is deleted once, by its destroyer.
// Repeated rounds come from --gtest_repeat.
TEST_F(ThreadSubclassStopConcurrencyTest, EnumerateThreadDestroyedWhileItEnumerates) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Stopping",
                           Qor_Qorstack::StandardSoftwareProfile());
    ScriptedBus* orbNet = bus(Qor_BusType_OrbNet);
    ASSERT_NE(orbNet, nullptr);
    // Closed before the start: the thread cannot end (and delete itself) before
    // it is destroyed.
    orbNet->closeGate();
    auto* thread = new Qor_EnumerateThread(orbNet, false, false, library());
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(orbNet->waitEnumerationEntered(5000));
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        delete thread;
        destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed.load());
    orbNet->openGate();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
}

// Announcers destroyed right after open and once their receive thread waits on the
// socket: the thread ends before the socket and tables go.
TEST_F(ThreadSubclassStopConcurrencyTest, AnnouncerDestroyedRightAfterOpen) {
    for (int round = 0; round < 10; ++round) {
        auto* announcer = new Qor_InterCom(*library());
        ASSERT_TRUE(announcer->open());
        if (round % 2) {
            ASSERT_TRUE(waitUntil([&] { return announcer->isRunning(); }));
        }
        const auto before = std::chrono::steady_clock::now();
        delete announcer;
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    }
}

}  // namespace
