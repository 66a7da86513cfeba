#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Qor_HighResolutionTimer.h"
#include "Qor_ListenerManager.h"

namespace {

class Listener : public Qor_Listener {
public:
    virtual void onEvent(int value) = 0;
};
using Manager = Qor_ListenerManager<Listener>;

// A listener that can hold its emitter inside the call until released.
class Gate : public Listener {
public:
    void onEvent(int) override {
        ++calls;
        if (removedFinally) ++callsAfterRemoval;
        inside = true;
        while (hold) std::this_thread::yield();
        inside = false;
    }
    std::atomic<int> calls{0};
    std::atomic<int> callsAfterRemoval{0};
    std::atomic<bool> hold{false};
    std::atomic<bool> inside{false};
    std::atomic<bool> removedFinally{false};
};

void waitFor(const std::atomic<bool>& flag) {
    Qor_HighResolutionTimer timer;
    while (!flag && timer.getElapsedSeconds() < 10) std::this_thread::yield();
}

TEST(QorListenerManagerConcurrency, AdditionDuringEmissionWaitsForTheNext) {
    Manager manager;
    Gate blocking, late;
    blocking.hold = true;
    manager.addListener(&blocking);
    std::thread emitter([&] { manager.emitListener(&Listener::onEvent, 1); });
    waitFor(blocking.inside);
    std::atomic<bool> added{false};
    std::thread adder([&] {
        manager.addListener(&late);
        added = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(added);
    EXPECT_FALSE(manager.waitEmitingDone(20));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    blocking.hold = false;
    emitter.join();
    adder.join();
    EXPECT_TRUE(manager.waitEmitingDone(1000));
    EXPECT_EQ(late.calls, 0);
    manager.emitListener(&Listener::onEvent, 2);
    EXPECT_EQ(late.calls, 1);
}

TEST(QorListenerManagerConcurrency, RemovalByAnotherThreadWhileCalledIsDeferred) {
    Manager manager;
    Gate gate;
    gate.hold = true;
    manager.addListener(&gate);
    std::thread emitter([&] { manager.emitListener(&Listener::onEvent, 1); });
    waitFor(gate.inside);
    bool pending = false;
    manager.removeListener(&gate, &pending);  // does not wait for the emitter
    EXPECT_TRUE(pending);
    gate.hold = false;
    emitter.join();
    EXPECT_EQ(manager.getListenerCount(), 0u);
    manager.emitListener(&Listener::onEvent, 2);
    EXPECT_EQ(gate.calls, 1);
}

TEST(QorListenerManagerConcurrency, DestructionWaitsForEmission) {
    auto* manager = new Manager;
    Gate gate;
    gate.hold = true;
    manager->addListener(&gate);
    std::atomic<bool> emitted{false};
    std::thread emitter([&] {
        manager->emitListener(&Listener::onEvent, 1);
        emitted = true;
    });
    waitFor(gate.inside);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.hold = false;
    });
    delete manager;
    EXPECT_TRUE(gate.calls == 1);
    releaser.join();
    emitter.join();
    EXPECT_TRUE(emitted);
}

// Emitters, adders and removers on one manager: nothing is called after its
// immediate removal, and counts add up at the end.
TEST(QorListenerManagerConcurrency, HammerAddRemoveEmit) {
    Manager manager;
    constexpr int kListeners = 16;
    Gate listeners[kListeners];
    Gate permanent[4];
    for (Gate& g : permanent) manager.addListener(&g);
    std::vector<std::thread> threads;
    for (int e = 0; e < 4; ++e)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) manager.emitListener(&Listener::onEvent, i);
        });
    for (int m = 0; m < 2; ++m)
        threads.emplace_back([&, m] {
            for (int round = 0; round < 300; ++round) {
                Gate& g = listeners[(round * 2 + m) % kListeners];
                if (g.removedFinally) continue;
                manager.addListener(&g);
                bool pending = true;
                manager.removeListener(&g, &pending);
                if (!pending && round % 7 == 0) g.removedFinally = true;
            }
        });
    for (std::thread& t : threads) t.join();
    for (Gate& g : permanent) EXPECT_EQ(g.calls, 8000);
    EXPECT_EQ(manager.getListenerCount(), 4u);
    for (Gate& g : listeners) EXPECT_EQ(g.callsAfterRemoval, 0);
    EXPECT_FALSE(manager.isEmiting());
    EXPECT_TRUE(manager.waitEmitingDone(0));
}

}  // namespace
