#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "../support/ChildTest.h"
#include "Tarnwick/DMXTimer.h"

using namespace Tarnwick;
using namespace std::chrono_literals;

namespace {

class TickListener : public DMXTimerProtocol {
public:
    void onTimerStart() override {}
    void onDataChange(int64_t, int64_t, uint8_t) override {}
    void onTimerTick(double) override {
        if (onTick) onTick();
    }
    void onTimerStop() override {}
    std::function<void()> onTick;
};

template <class Predicate>
bool eventually(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done())
        if (std::chrono::steady_clock::now() > end) return false;
    return true;
}

// A stop returns once the tick under way has returned: what the tick reads may go next.
// A tick may also stop the clock from inside itself without waiting for itself.
TEST(DMXTimerConcurrencyStop, StoppingWaitsForTheTickInFlightButNotFromInsideIt) {
    DMXTimer::reset();
    auto listener = std::make_shared<TickListener>();
    std::atomic<bool> started{false}, finished{false};
    listener->onTick = [&] {
        started = true;
        std::this_thread::sleep_for(150ms);
        finished = true;
    };
    DMXTimer::addDelegate(listener);
    DMXTimer::startThread();
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    DMXTimer::stopThread();
    EXPECT_TRUE(finished);

    for (bool whole : {false, true}) {
        std::atomic<bool> stoppedInside{false};
        listener->onTick = [&, whole] {
            if (stoppedInside) return;
            whole ? DMXTimer::stopThread() : DMXTimer::stopTickTimer();
            stoppedInside = true;
        };
        DMXTimer::startThread();
        EXPECT_TRUE(eventually([&] { return stoppedInside.load(); })) << whole;
        if (!whole) DMXTimer::stopThread();
        EXPECT_FALSE(DMXTimer::isStart());
    }
    DMXTimer::reset();
}

// The child: a static made before the clock, read by every tick; the program then ends
// with the clock running. A handler registered first runs after every static is gone and
// waits there for several beats: a tick in that time would read freed memory.
TEST(DMXTimerExit, ChildEndsWithTheClockRunning) {
    if (!std::getenv("TARNWICK_CLOCK_EXIT_CHILD")) GTEST_SKIP() << "run by the exit test";
    std::atexit([] { std::this_thread::sleep_for(200ms); });
    static const std::string touched(64, 'x');
    auto listener = std::make_shared<TickListener>();
    std::atomic<bool> ticked{false};
    static volatile size_t sink = 0;
    listener->onTick = [&ticked] {
        for (char c : touched) sink = sink + size_t(c);
        ticked = true;
    };
    DMXTimer::addDelegate(listener);
    DMXTimer::startThread();
    if (!eventually([&] { return ticked.load(); })) std::_Exit(3);
    std::exit(0);
}

// Ending the program stops the clock's ticks before any static it may reach is destroyed
// (the sanitizers watch the child).
TEST(DMXTimerExit, TheClockStopsBeforeTheStaticsItReachesAreDestroyed) {
    const int status =
        ChildTest::run("DMXTimerExit.ChildEndsWithTheClockRunning", "TARNWICK_CLOCK_EXIT_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

}  // namespace
