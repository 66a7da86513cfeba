/*
 * Checks the process-wide DMX clock: its start and stop flag, the 40 ms grid of its ticks, the
 * buffers of its universes and the listeners it calls. A write goes through updateDatas, which
 * tells the listeners first and stores the value after; ticks come from a separate timer thread.
 * Most tests drive that thread with a manual clock, which moves only when advanced, so a test must
 * let the timer fall asleep before it moves the time. The cases that could hang run in a child
 * process.
 */
#include "Tarnwick/DMXTimer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "../support/ChildTest.h"
#include "../support/RefusedThreads.h"
#include "Tarnwick/GenericException.h"
#include "Tarnwick/Tarnwick.h"

using namespace Tarnwick;
using namespace std::chrono_literals;
using Change = std::tuple<int64_t, int64_t, int>;

namespace {

// Polls in real time even when the DMX clock is a manual one. The condition is tried at least once
// before the limit counts, and a time-out gives false, so the caller decides how to fail.
template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// Ticks arrive on the timer's thread while the test reads, so the mutex guards both vectors while
// the clock runs.
class Listener : public DMXTimerProtocol {
public:
    void onTimerStart() override {}
    void onDataChange(int64_t universe, int64_t address, uint8_t value) override {
        std::lock_guard<std::mutex> lock(mutex);
        changes.emplace_back(universe, address, value);
        // The callback runs with the mutex held. It must not cause another change to be delivered
        // to this listener on the same thread, and a tick that arrives meanwhile waits until it
        // returns.
        if (onChange) onChange();
    }
    void onTimerTick(double period) override {
        std::lock_guard<std::mutex> lock(mutex);
        periods.push_back(period);
    }
    void onTimerStop() override {}

    size_t tickCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return periods.size();
    }

    std::mutex mutex;
    std::vector<Change> changes;
    std::vector<double> periods;
    std::function<void()> onChange;
};

// Calls out without a lock of its own, so that only the clock's locks are in play.
class Hooks : public DMXTimerProtocol {
public:
    void onTimerStart() override {}
    void onDataChange(int64_t, int64_t, uint8_t) override { change(); }
    void onTimerTick(double) override { tick(); }
    void onTimerStop() override {}
    // Both must be set before the object is added as a delegate, because calling an empty
    // std::function throws.
    std::function<void()> change, tick;
};

// Holds the first reading of the time on one thread (the tick's) until released.
class HoldingClock : public Platform::TimerClock {
public:
    explicit HoldingClock(std::shared_ptr<Platform::ManualTimerClock> inner)
        : m_inner(std::move(inner)) {}
    TimePoint now() const override {
        // A default thread id matches no running thread, so readings pass straight through until a
        // test sets holdOn.
        if (holdOn.load() == std::this_thread::get_id()) {
            // Cleared before the wait, so one reading is held and later ones on the same thread go
            // through.
            holdOn = std::thread::id();
            holding = true;
            // The wait ends after ten seconds even without a release, so the thread is not stuck
            // for good.
            eventually([&] { return released.load(); });
        }
        return m_inner->now();
    }
    void waitUntil(TimePoint deadline, const std::function<bool()>& stop) override {
        m_inner->waitUntil(deadline, stop);
    }
    void wake() override { m_inner->wake(); }

    // These are mutable because now() is const and still has to note that it is holding; they are
    // atomic because the test thread sets and reads them.
    mutable std::atomic<std::thread::id> holdOn{};
    mutable std::atomic<bool> holding{false};
    std::atomic<bool> released{false};

private:
    std::shared_ptr<Platform::ManualTimerClock> m_inner;
};

DMXTripletRef triplet(int64_t universe, int64_t slot, int64_t value) {
    return std::make_shared<DMXTriplet>(universe, slot, value);
}

class DMXTimerConcurrency : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock's state is static, so it is cleared before the manual clock, the log sink and
        // the listener are put in place, and again in TearDown. The sink captures this, so it must
        // not be called once the fixture is gone.
        DMXTimer::reset();
        clock = std::make_shared<Platform::ManualTimerClock>();
        DMXTimer::setClock(clock);
        DMXTimer::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
        DMXTimer::addDelegate(listener);
    }
    void TearDown() override { DMXTimer::reset(); }

    // The last tick has returned and the timer sleeps for its next beat.
    void settle() {
        auto timer = DMXTimer::getTickTimer();
        ASSERT_TRUE(timer);
        // Both conditions are needed. A pending run means a tick is still at work and could read
        // the advanced time as its own; without a next wake the timer has not yet gone to sleep on
        // the manual clock.
        ASSERT_TRUE(
            eventually([&] { return !timer->isRunPending() && clock->nextWake().has_value(); }));
    }
    void tickAfter(std::chrono::nanoseconds step) {
        // Takes the count first and then expects exactly one more tick, however long the step is:
        // a step over several beats still gives one.
        size_t before = listener->tickCount();
        settle();
        clock->advance(step);
        ASSERT_TRUE(eventually([&] { return listener->tickCount() == before + 1; }));
    }

    std::shared_ptr<Platform::ManualTimerClock> clock;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::mutex logMutex;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DMXTimerConcurrency, StartAndStopFlagWithTheirErrors) {
    EXPECT_FALSE(DMXTimer::isStart());
    try {
        // Stopping a stopped clock and starting a started one both throw and leave the state as it
        // was.
        DMXTimer::stopThread();
        FAIL();
    } catch (const DMXTimerException& e) {
        EXPECT_EQ(e, DMXTimerException::sdk_EXCEPTION__DMX_TIMER__TIMER_ALREADY_STOPED);
        EXPECT_STREQ(e.what(), "Timer is already stopped");
    }
    EXPECT_EQ(DMXTimer::countUnivers(), 0u);
    DMXTimer::startThread();
    EXPECT_TRUE(DMXTimer::isStart());
    // The first start makes a universe if there is none. The refused second start adds no other,
    // and stopping keeps the one that exists.
    EXPECT_EQ(DMXTimer::countUnivers(), 1u);
    try {
        DMXTimer::startThread();
        FAIL();
    } catch (const SdkException& e) {
        EXPECT_STREQ(e.what(), "Thread is already started");
    }
    EXPECT_EQ(DMXTimer::countUnivers(), 1u);
    DMXTimer::stopThread();
    EXPECT_FALSE(DMXTimer::isStart());
    EXPECT_EQ(DMXTimer::countUnivers(), 1u);

    EXPECT_STREQ(
        DMXTimerException(DMXTimerException::sdk_EXCEPTION__DMX_TIMER__TIMER_NOT_INITIALIZED)
            .what(),
        "Thread is not initialized");
    EXPECT_STREQ(DMXTimerException(
                     DMXTimerException::sdk_EXCEPTION__DMX_TIMER__CANT_MODIFY_DATA_THREAD_STARTED)
                     .what(),
                 "Please stop timer before initialising DMX datas");
    EXPECT_EQ(sizeof(DMXTimerException::Case), 1u);
    // 65025 is 255 * 255, the full level of a controller.
    EXPECT_EQ(::Tarnwick::Tarnwick::SIXTHEEN_BITS_VALUE, 65025);
    EXPECT_EQ(::Tarnwick::Tarnwick::DEBUG_TAG, "Tarnwick-DEBUG:  ");
    EXPECT_EQ(
        GenericException(GenericException::sdk_EXCEPTION__INSTANCIATE_ABSTRACT_EXCEPTION).value(),
        3);
}

// The child: the clock started while the system makes no thread, then once it makes them again.
TEST_F(DMXTimerConcurrency, ChildStartsWhileNoThreadCanBeMade) {
    // In an ordinary run this test skips itself; it does its work when the parent test sets the
    // variable.
    if (!std::getenv("TARNWICK_CLOCK_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    {
        // Threads are refused for as long as this object lives, so the closing brace is what lets
        // the later start succeed.
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        EXPECT_THROW(DMXTimer::startThread(), std::system_error);
        EXPECT_FALSE(DMXTimer::isStart());
        const auto timer = DMXTimer::getTickTimer();
        // After the refusal there may be no timer at all or one that is not scheduled; both mean
        // that no tick is to come.
        EXPECT_FALSE(timer && timer->isScheduled());
    }
    DMXTimer::startThread();
    EXPECT_TRUE(DMXTimer::isStart());
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 1; }));
    tickAfter(40ms);
    DMXTimer::stopThread();
}

// A clock started while the system refuses the timer's thread (memory or the thread limit run
// out, a long session) tells the refusal and stays stopped, and a later start ticks: it was
// left started with no tick to come, so the app, which starts it only when stopped, sent no
// frame for the rest of the session.
TEST(DMXTimerThreads, AStartWhoseThreadIsRefusedLeavesTheClockStopped) {
    // The first string is the suite and name of the child test and the second is the variable it
    // looks for, so a rename has to change both places.
    const int status = ChildTest::run("DMXTimerConcurrency.ChildStartsWhileNoThreadCanBeMade",
                                      "TARNWICK_CLOCK_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

TEST_F(DMXTimerConcurrency, TenMinutesOfTicksFallOnTheGridWithoutDrift) {
    DMXTimer::startThread();
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 1; }));
    // 15000 steps of 40 ms make 600000 ms, or ten minutes. The tick at the start brings the count
    // to 15001 and has period 0, since nothing came before it.
    for (int k = 1; k <= 15000; ++k) tickAfter(40ms);
    DMXTimer::stopThread();
    std::lock_guard<std::mutex> lock(listener->mutex);
    ASSERT_EQ(listener->periods.size(), 15001u);
    EXPECT_EQ(listener->periods[0], 0.0);
    double sum = 0;
    for (size_t k = 1; k < listener->periods.size(); ++k) {
        // Exact comparison of doubles is sound here: 40 and the sums up to 600000 are whole
        // numbers that a double holds exactly, so any drift would show.
        ASSERT_EQ(listener->periods[k], 40.0) << k;
        sum += listener->periods[k];
    }
    EXPECT_EQ(sum, 600000.0);
    auto stats = DMXTimer::statistics();
    EXPECT_EQ(stats.ticks, 15001u);
    EXPECT_EQ(stats.skippedBeats, 0u);
    EXPECT_EQ(stats.lateTicks, 0u);
    EXPECT_EQ(stats.maxLateness, 0ns);
}

TEST_F(DMXTimerConcurrency, PausesAndRestartsKeepOrForgetThePreviousTick) {
    DMXTimer::startThread();
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 1; }));
    tickAfter(40ms);
    // Paused for three seconds: the first tick after the resume reports it.
    settle();
    // This stops the ticks but not the clock's flag, so isStart stays true. Settling first means
    // no tick is in flight when the pause begins.
    DMXTimer::stopTickTimer();
    EXPECT_TRUE(DMXTimer::isStart());
    auto paused = DMXTimer::getTickTimer();
    ASSERT_TRUE(paused);
    EXPECT_FALSE(paused->isScheduled());
    clock->advance(3s);
    DMXTimer::startTickTimer();
    // A resume makes a new timer instead of reviving the old one. The variable paused keeps the
    // old one alive, so the two addresses cannot coincide.
    EXPECT_NE(DMXTimer::getTickTimer(), paused);
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 3; }));
    tickAfter(40ms);
    tickAfter(40ms);
    // Stopped and started: the first tick repeats the last period measured.
    settle();
    DMXTimer::stopThread();
    clock->advance(5s);
    DMXTimer::startThread();
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 6; }));
    tickAfter(40ms);
    std::lock_guard<std::mutex> lock(listener->mutex);
    // In order: the first tick, one beat, the pause of 3 s reported as 3000, two beats, the
    // restart, one beat. The five seconds between stop and start appear nowhere, because a full
    // stop forgets the time of the last tick but keeps the last period, 40.
    EXPECT_EQ(listener->periods, (std::vector<double>{0, 40, 3000, 40, 40, 40, 40}));
}

TEST_F(DMXTimerConcurrency, ChangesInRangeReachListenersAndBuffers) {
    DMXTimer::addUnivers();
    struct Case {
        int64_t universe, slot, value;
        bool told;
    };
    // Universe and slot must lie in 0..511 and the value in 0..255; anything outside is dropped
    // without a word to the listeners. The pairs 511 and 512 and 255 and 256 mark the edges.
    const Case cases[] = {
        {0, 0, 255, true},   {512, 0, 1, false}, {0, 512, 1, false}, {0, 0, 256, false},
        {-1, 0, 0, false},   {0, -1, 0, false},  {0, 0, -1, false},  {3, 10, 7, true},
        {511, 511, 0, true}, {0, 511, 9, true},
    };
    std::vector<DMXTripletRef> list;
    std::vector<Change> expected;
    for (const auto& c : cases) {
        list.push_back(triplet(c.universe, c.slot, c.value));
        if (c.told) expected.emplace_back(c.universe, c.slot, static_cast<int>(c.value));
    }
    // A null entry in the list is skipped and does not stop the rest.
    list.push_back(nullptr);
    DMXTimer::updateDatas(list);
    EXPECT_EQ(listener->changes, expected);
    // The later writes of 256 and -1 to this slot were dropped, so 255 is still there.
    EXPECT_EQ(DMXTimer::getValue(0, 0), 255);
    EXPECT_EQ(DMXTimer::getValue(0, 511), 9);
    EXPECT_EQ(DMXTimer::getValue(0, 1), 0);
    EXPECT_EQ(DMXTimer::getValue(3, 10), std::nullopt);  // no such universe: told, not stored
    // Telling listeners about universe 3 does not create it.
    EXPECT_EQ(DMXTimer::countUnivers(), 1u);
}

TEST_F(DMXTimerConcurrency, ListenersAndUniversesAreKeptOnceAndTheFirstUniverseStays) {
    DMXTimer::addDelegate(listener);
    // Removing a listener that was never added is harmless, and adding one twice has no effect:
    // the next change is told once.
    DMXTimer::removeDelegate(std::make_shared<Listener>());
    DMXTimer::updateDatas({triplet(0, 1, 2)});
    EXPECT_EQ(listener->changes.size(), 1u);
    DMXTimer::removeDelegate(listener);
    DMXTimer::updateDatas({triplet(0, 1, 3)});
    EXPECT_EQ(listener->changes.size(), 1u);

    // With no universe there is nothing to remove and the count stays 0. With one, the removal is
    // ignored, so the count goes back to 0 by no route shown here.
    DMXTimer::removeUnivers();
    EXPECT_EQ(DMXTimer::countUnivers(), 0u);
    DMXTimer::addUnivers();
    DMXTimer::removeUnivers();
    EXPECT_EQ(DMXTimer::countUnivers(), 1u);
    DMXTimer::addUnivers();
    DMXTimer::addUnivers();
    DMXTimer::updateDatas({triplet(2, 0, 5)});
    EXPECT_EQ(DMXTimer::getValue(2, 0), 5);
    // The last universe goes first: of three, number 2 disappears together with its value 5.
    DMXTimer::removeUnivers();
    EXPECT_EQ(DMXTimer::countUnivers(), 2u);
    EXPECT_EQ(DMXTimer::getValue(2, 0), std::nullopt);
    DMXTimer::addUnivers();
    EXPECT_EQ(DMXTimer::getValue(2, 0), 0);  // a new universe starts dark
}

TEST_F(DMXTimerConcurrency, AWriteFromInsideAChangeIsRefusedNotADeadlock) {
    DMXTimer::addUnivers();
    // The inner write comes while the outer one is still telling its listeners. It is dropped with
    // one log line, and the outer write then finishes and stores its value.
    listener->onChange = [] { DMXTimer::updateDatas({triplet(0, 9, 9)}); };
    DMXTimer::updateDatas({triplet(0, 1, 1)});
    EXPECT_EQ(DMXTimer::getValue(0, 1), 1);
    EXPECT_EQ(DMXTimer::getValue(0, 9), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("refused"), std::string::npos);
    // Without this the write below would call the hook again and cause a second refusal.
    listener->onChange = nullptr;
    DMXTimer::updateDatas({triplet(0, 9, 9)});  // the writer's thread is free again
    EXPECT_EQ(DMXTimer::getValue(0, 9), 9);
}

TEST_F(DMXTimerConcurrency, LateTicksAreCountedAndLoggedAtMostOnceASecond) {
    DMXTimer::startThread();
    ASSERT_TRUE(eventually([&] { return listener->tickCount() == 1; }));
    tickAfter(55ms);  // due at 40, run at 55: 15 ms late
    tickAfter(30ms);  // due at 80, run at 85: on time within the threshold
    tickAfter(40ms);  // due at 120, run at 125
    tickAfter(50ms);  // due at 160, run at 175: late again, within the second
    // The two ticks that ran 5 ms behind are not counted as late, but both that ran 15 ms behind
    // are. The grid stays fixed at multiples of 40, so one late tick does not shift the next due
    // time.
    auto stats = DMXTimer::statistics();
    EXPECT_EQ(stats.lateTicks, 2u);
    EXPECT_EQ(stats.maxLateness, 15ms);
    {
        // The sink locks the same mutex from the timer's thread, so the lock must be released
        // before the next tick is awaited.
        std::lock_guard<std::mutex> lock(logMutex);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "Tarnwick-DEBUG:  DMX tick 15.000 ms late (1 late since last line)");
    }
    tickAfter(1050ms);  // far behind: one tick, the missed beats skipped
    std::lock_guard<std::mutex> lock(logMutex);
    ASSERT_EQ(log.size(), 2u);
    // The line counts the late tick at 175, which was held back because it came 120 ms after the
    // first line, and the one at 1225.
    EXPECT_NE(log[1].find("(2 late since last line)"), std::string::npos);
    // The last tick was due at 200 and ran at 1225. The beats from 240 to 1200, 25 of them, passed
    // without a tick of their own.
    EXPECT_GT(DMXTimer::statistics().skippedBeats, 20u);
}

TEST_F(DMXTimerConcurrency, WritersTicksAndListenerChanges) {
    DMXTimer::setClock(nullptr);  // the real monotonic clock
    DMXTimer::addUnivers();
    DMXTimer::addUnivers();
    DMXTimer::startThread();
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([w] {
            for (int round = 0; round < 200; ++round) {
                std::vector<DMXTripletRef> list;
                // Each writer has 16 slots to itself, w * 16 onwards, in universe 0 or 1. No two
                // writers share a slot, so the final values do not depend on how the threads
                // interleave.
                for (int slot = 0; slot < 16; ++slot)
                    list.push_back(triplet(w % 2, w * 16 + slot, round % 256));
                DMXTimer::updateDatas(list);
            }
        });
    }
    // Adds and removes a listener again and again while writes and ticks are going on, so the list
    // of listeners changes under both.
    std::thread churn([&] {
        while (!done) {
            auto extra = std::make_shared<Listener>();
            DMXTimer::addDelegate(extra);
            std::this_thread::sleep_for(1ms);
            DMXTimer::removeDelegate(extra);
            (void)DMXTimer::statistics();
        }
    });
    for (auto& writer : writers) writer.join();
    ASSERT_TRUE(eventually([&] { return listener->tickCount() >= 3; }));
    done = true;
    churn.join();
    // The stop comes before the listener's mutex is taken: it waits for a tick in flight, and that
    // tick may need this very mutex.
    DMXTimer::stopThread();
    {
        std::lock_guard<std::mutex> lock(listener->mutex);
        // Four writers, 200 rounds and 16 slots make 12800 changes, and the listener must have
        // been told of each one.
        EXPECT_EQ(listener->changes.size(), 4u * 200u * 16u);
    }
    // The rounds of one writer run in order, so its slots end with the last round, 199.
    for (int w = 0; w < 4; ++w) EXPECT_EQ(DMXTimer::getValue(w % 2, w * 16), 199);
}

// A listener may ask the clock, and change its universes or its flag, from inside a change;
// only a write from there is refused. Run apart, so that a listener that hung would fail.
TEST_F(DMXTimerConcurrency, AListenerCallsTheClockFromInsideAChange) {
    // In this style the child runs the test binary afresh up to the statement instead of going on
    // from a fork, which matters where threads are in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The alarm ends a child that hangs, so a deadlock shows as a wrong exit instead of blocking
    // the run. Exit code 0 stands for success and 1 for a wrong end state.
    EXPECT_EXIT(
        {
            ::alarm(10);
            DMXTimer::addUnivers();
            DMXTimer::updateDatas({triplet(0, 3, 7)});
            std::vector<std::string> seen;
            listener->onChange = [&] {
                // Read before the universe calls below, so the entry is "1 7": one universe, and
                // the old value 7 although 9 is being written.
                seen.push_back(std::to_string(DMXTimer::countUnivers()) + " " +
                               std::to_string(int(DMXTimer::getValue(0, 3).value_or(0))));
                DMXTimer::addUnivers();
                DMXTimer::removeUnivers();
                // The listener's mutex is held throughout this callback, so a first tick would
                // block on it. The stop therefore must not wait for that tick.
                DMXTimer::startThread();
                DMXTimer::stopThread();
            };
            DMXTimer::updateDatas({triplet(0, 3, 9)});
            // The buffer still held the old value while the listener was told.
            const bool told = seen == std::vector<std::string>{"1 7"};
            std::_Exit(told && DMXTimer::getValue(0, 3) == 9 && !DMXTimer::isStart() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A tick that writes (a strobe) waits for the buffer lock, which the writer holds while it stops
// the clock from inside a change: the stop returns without waiting for that tick, which then
// stores its write.
TEST_F(DMXTimerConcurrency, AStopFromInsideAChangeDoesNotWaitForATickThatWrites) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The same scenario runs once through the started flag and once through the tick timer alone,
    // which does not raise the flag.
    struct Way {
        const char* name;
        void (*start)();
        void (*stop)();
    };
    const Way ways[] = {{"flag", DMXTimer::startThread, DMXTimer::stopThread},
                        {"ticks", DMXTimer::startTickTimer, DMXTimer::stopTickTimer}};
    for (const auto& way : ways) {
        // The usual listener is removed first, so its mutex plays no part. Exit code 2 means that
        // no tick came, 3 that the tick's write was not stored, and 1 that the end state is wrong.
        EXPECT_EXIT(
            {
                ::alarm(10);
                DMXTimer::removeDelegate(listener);
                DMXTimer::addUnivers();
                std::atomic<bool> ticked{false};
                std::atomic<bool> changed{false};
                auto hooks = std::make_shared<Hooks>();
                hooks->tick = [&] {
                    // Only the first tick writes; later ones return at once.
                    if (ticked.exchange(true)) return;
                    DMXTimer::updateDatas({triplet(0, 2, 4)});
                };
                hooks->change = [&] {
                    // The tick's own write is told to this hook too. The exchange keeps it from
                    // starting and stopping the clock a second time.
                    if (changed.exchange(true)) return;
                    way.start();
                    // Waits until the tick has begun, so the stop below really meets a tick that
                    // is about to write or is already waiting for the buffer lock.
                    if (!eventually([&] { return ticked.load(); })) std::_Exit(2);
                    way.stop();
                };
                DMXTimer::addDelegate(hooks);
                DMXTimer::updateDatas({triplet(0, 1, 1)});
                if (!eventually([&] { return DMXTimer::getValue(0, 2) == 4; })) std::_Exit(3);
                std::_Exit(DMXTimer::getValue(0, 1) == 1 && !DMXTimer::isStart() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << way.name;
    }
}

// A stop from inside a change overtakes a tick already let through but not yet timed: that tick
// leaves the times alone, so the first tick after the restart repeats the last period measured.
TEST_F(DMXTimerConcurrency, ATickAStopOvertookLeavesThePeriodOfTheRestart) {
    // The periods are 0 for the first tick, 40 for the second, 40 for the overtaken third and 40
    // for the restart. Three seconds pass before the restart, so a last period of 3000 would mean
    // that the overtaken tick had stored its time after the stop cleared it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(10);
            auto holding = std::make_shared<HoldingClock>(clock);
            DMXTimer::setClock(holding);
            std::atomic<std::thread::id> tickThread{};
            auto hooks = std::make_shared<Hooks>();
            hooks->tick = [&] { tickThread = std::this_thread::get_id(); };
            hooks->change = [&] {
                // Waits until the tick's thread is parked inside now(): already let through, but
                // without a time yet.
                if (!eventually([&] { return holding->holding.load(); })) std::_Exit(2);
                DMXTimer::stopThread();
                // Released only after the stop has returned, which fixes the order of the two. A
                // stop that waited for the tick would leave both threads waiting on each other.
                holding->released = true;
            };
            DMXTimer::addDelegate(hooks);
            DMXTimer::startThread();
            if (!eventually([&] { return listener->tickCount() == 1; })) std::_Exit(3);
            tickAfter(40ms);
            holding->holdOn = tickThread.load();
            settle();
            clock->advance(40ms);
            DMXTimer::updateDatas({triplet(0, 1, 1)});
            if (!eventually([&] { return listener->tickCount() == 3; })) std::_Exit(4);
            clock->advance(3s);
            DMXTimer::startThread();
            if (!eventually([&] { return listener->tickCount() == 4; })) std::_Exit(5);
            std::lock_guard<std::mutex> lock(listener->mutex);
            for (double period : listener->periods) std::fprintf(stderr, "%g ", period);
            std::_Exit(listener->periods == std::vector<double>{0, 40, 40, 40} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
