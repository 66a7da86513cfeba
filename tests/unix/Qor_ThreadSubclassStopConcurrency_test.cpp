#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WaitCondition.h"

namespace {

enum class Body { ReturnsAtOnce, SleepsUntilTerminated, WaitsOnOwnCondition, IgnoresTerminate };

// Its body and its end-of-run steps use its own members; it stops its thread in
// its own destructor, so both still find them intact.
class OwnMembersThread : public Qor_Thread {
public:
    OwnMembersThread(Body body, std::atomic<int>* ends, uint64_t stopMs)
        : Qor_Thread("own members"), _body(body), _ends(ends), _stopMs(stopMs) {}
    ~OwnMembersThread() override {
        pStopBeforeDestruction(
            [this] {
                Qor_MutexLocker locker(_mutex);
                _condition.wakeAll();
            },
            _stopMs);
        if (destructions) ++*destructions;
    }
    void* run() override {
        _log.push_back(Ran);
        running = true;
        switch (_body) {
            case Body::ReturnsAtOnce:
                break;
            case Body::SleepsUntilTerminated:
                while (!isTerminating()) interruptableSleep(100000);
                break;
            case Body::WaitsOnOwnCondition: {
                Qor_MutexLocker locker(_mutex);
                while (!isTerminating()) _condition.wait(&_mutex);
                break;
            }
            case Body::IgnoresTerminate:
                for (;;) msleep(5);
        }
        _log.push_back(Returned);
        return nullptr;
    }
    void onTerminate(void*) override {
        _log.push_back(Ended);
        ++*_ends;
    }
    std::atomic<bool> running{false};
    std::atomic<int>* destructions = nullptr;

private:
    Body _body;
    std::atomic<int>* _ends;
    uint64_t _stopMs;
    enum Step { Ran, Returned, Ended };
    std::vector<Step> _log;
    Qor_Mutex _mutex{Qor_Mutex::Plain};
    Qor_WaitCondition _condition;
};

constexpr uint64_t DefaultStopMs = 120000;

bool waitUntil(const std::atomic<bool>& flag, uint64_t ms = 5000) {
    Qor_HighResolutionTimer timer;
    while (!flag && timer.getElapsedMilliSeconds() < ms) Qor_Thread::msleep(1);
    return flag;
}

struct StopCase {
    Body body;
    uint64_t stopMs;
    int rounds;
};

// Starts and destroys a thread per round, every other one once its body runs; the
// subclass's own onTerminate runs each time, before its members go.
void destroyRightAfterStartAndWhileRunning(const StopCase& c) {
    std::atomic<int> ends{0};
    for (int round = 0; round < c.rounds; ++round) {
        auto* thread = new OwnMembersThread(c.body, &ends, c.stopMs);
        ASSERT_TRUE(thread->start());
        if (round % 2) {
            ASSERT_TRUE(waitUntil(thread->running));
        }
        delete thread;
        EXPECT_EQ(ends, round + 1);
    }
}

// Whatever the body waits on, the stop wakes it: it ends cooperatively, at once.
TEST(QorThreadSubclassStopConcurrency, DestroyedRightAfterStartAndWhileRunning) {
    const StopCase cases[] = {{Body::ReturnsAtOnce, DefaultStopMs, 20},
                              {Body::SleepsUntilTerminated, DefaultStopMs, 20},
                              {Body::WaitsOnOwnCondition, DefaultStopMs, 20}};
    for (const StopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.body));
        testing::internal::CaptureStdout();
        Qor_HighResolutionTimer timer;
        destroyRightAfterStartAndWhileRunning(c);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_LT(timer.getElapsedMilliSeconds(), 10000u);
    }
}

// A body that never looks at terminate is cancelled once the stop's time is over;
// its end-of-run steps still find the members.
TEST(QorThreadSubclassStopConcurrency, BodyIgnoringTerminateIsCancelledBeforeMembersGo) {
    testing::internal::CaptureStdout();
    destroyRightAfterStartAndWhileRunning({Body::IgnoresTerminate, 30, 4});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Thread exit with sig:10"),
              std::string::npos);
}

// Destroyed by another thread while running, a thread that would delete itself
// when finished leaves that to its destroyer: it is destroyed exactly once.
TEST(QorThreadSubclassStopConcurrency, DestroyedWhenFinishedButDestroyedWhileRunning) {
    const size_t registered = Qor_Thread::getRegisteredThreadCount();
    std::atomic<int> ends{0};
    std::atomic<int> destructions{0};
    for (int round = 0; round < 10; ++round) {
        auto* thread = new OwnMembersThread(Body::WaitsOnOwnCondition, &ends, DefaultStopMs);
        thread->destructions = &destructions;
        thread->setDestroyedWhenFinished(true);
        ASSERT_TRUE(thread->start());
        if (round % 2) {
            ASSERT_TRUE(waitUntil(thread->running));
        }
        delete thread;
    }
    Qor_Thread::msleep(50);
    EXPECT_EQ(destructions, 10);
    EXPECT_EQ(ends, 10);
    EXPECT_EQ(Qor_Thread::getRegisteredThreadCount(), registered);
}

}  // namespace
