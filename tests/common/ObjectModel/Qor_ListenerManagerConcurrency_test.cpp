/*
 * Checks how Qor_ListenerManager orders additions, removals and its own destruction against
 * emissions running on other threads. Listeners that stop inside their callback keep an emission
 * open; atomic flags tell the test thread when that point is reached and let the callback go on.
 * Each held callback has to be released before its emitter thread is joined, or the join would not
 * return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_ListenerManager.h"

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
        // Counted before inside is set, so a thread that has seen inside also sees this call in
        // calls.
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

// Gives up after 10 seconds without reporting it, so a missed signal shows only in the
// expectations that follow.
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
    // An addition from a thread that is not emitting blocks until the running emission ends, so
    // the flag behind addListener is still unset after 20 ms.
    EXPECT_FALSE(added);
    EXPECT_FALSE(manager.waitEmitingDone(20));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // Must come before the joins: the emitter spins on hold, and the adder waits for the emitter.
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
    // A pending result of true means the removal is noted while the callback still runs, so the
    // gate has to stay alive until the emitter is joined.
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
    // The main thread is about to block in the destructor, so another thread has to open the gate.
    // The delay gives the delete time to start while the callback is still held.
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

// Listener L stands first and last, X between them. Emission 1 (thread one) is in
// L's first entry when L removes itself; emission 2 (thread two) is in L's last
// entry then, and returns first. The removal belongs to emission 1's call, so the
// first entry goes and the order becomes X, L.
class Marker : public Listener {
public:
    explicit Marker(std::vector<std::string>* log, std::string name, Manager* manager = nullptr)
        : log(log), name(std::move(name)), manager(manager) {}
    void onEvent(int value) override {
        if (value == 0) {
            std::lock_guard<std::mutex> lock(logMutex);
            log->push_back(name);
            return;
        }
        // A marker without a manager, such as X, only logs on value 0 and neither counts nor
        // blocks.
        if (!manager) return;
        ++calls;
        if (value == 1 && !removed) {  // thread one, first entry
            inFirst = true;
            waitFor(removeNow);
            manager->removeListener(this, &pending);
            // Set after removeListener has written pending, a plain bool, so the test thread reads
            // pending only once it has seen this flag.
            removed = true;
            waitFor(releaseFirst);
        } else if (value == 2 && calls.load() >= 3) {  // thread two, last entry
            inLast = true;
            waitFor(releaseLast);
        }
    }
    std::vector<std::string>* log;
    std::string name;
    Manager* manager;
    std::mutex logMutex;
    std::atomic<int> calls{0};
    std::atomic<bool> inFirst{false}, inLast{false}, removeNow{false}, removed{false};
    std::atomic<bool> releaseFirst{false}, releaseLast{false};
    bool pending = false;
};

TEST(QorListenerManagerConcurrency, OverlappingEmissionsKeepTheirOwnRemovals) {
    Manager manager;
    std::vector<std::string> log;
    Marker l(&log, "L", &manager), x(&log, "X");
    manager.addListener(&l);
    manager.addListener(&x);
    manager.addListener(&l);
    std::thread one([&] { manager.emitListener(&Listener::onEvent, 1); });
    waitFor(l.inFirst);
    std::thread two([&] { manager.emitListener(&Listener::onEvent, 2); });
    waitFor(l.inLast);
    l.removeNow = true;
    waitFor(l.removed);
    EXPECT_TRUE(l.pending);
    // Emission 2 has to end while emission 1 is still inside its first entry; only then could the
    // removal be applied to the wrong entry.
    l.releaseLast = true;
    two.join();
    l.releaseFirst = true;
    one.join();
    EXPECT_EQ(manager.getListenerCount(), 2u);
    manager.emitListener(&Listener::onEvent, 0);
    // Had the last entry been removed instead, the log would read L, X.
    EXPECT_EQ(log, (std::vector<std::string>{"X", "L"}));
}

// A callback adds to its own manager while another thread's emission is held:
// neither emission deadlocks or calls the new listener, which is recorded once
// both have ended.
TEST(QorListenerManagerConcurrency, AdditionFromACallbackWhileAnotherThreadEmits) {
    class Adder : public Listener {
    public:
        Adder(Manager& m, Listener& l) : manager(m), added(l) {}
        void onEvent(int value) override {
            if (value == 7) manager.addListener(&added);
        }
        Manager& manager;
        Listener& added;
    };
    class HoldOnOne : public Gate {
    public:
        void onEvent(int value) override {
            // Only emission 1 is held; emission 7 passes through this gate, so its thread can
            // finish the round.
            if (value == 1) Gate::onEvent(value);
        }
    };
    Manager manager;
    Gate late;
    HoldOnOne gate;
    Adder adder(manager, late);
    gate.hold = true;
    manager.addListener(&adder);
    manager.addListener(&gate);
    std::thread blocker([&] { manager.emitListener(&Listener::onEvent, 1); });
    waitFor(gate.inside);
    std::atomic<bool> emitted{false};
    std::thread emitter([&] {
        manager.emitListener(&Listener::onEvent, 7);
        emitted = true;
    });
    Qor_HighResolutionTimer timer;
    while (!manager.hasListener(&late) && timer.getElapsedSeconds() < 10) std::this_thread::yield();
    // The addition is already visible while the gate still holds emission 1: adder, gate and late
    // make 3.
    EXPECT_TRUE(manager.hasListener(&late));
    EXPECT_EQ(manager.getListenerCount(), 3u);
    gate.hold = false;
    blocker.join();
    emitter.join();
    EXPECT_TRUE(emitted);
    EXPECT_EQ(late.calls, 0);
    manager.emitListener(&Listener::onEvent, 8);
    EXPECT_EQ(late.calls, 1);
    EXPECT_FALSE(manager.isEmiting());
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
                // Thread 0 takes the even indexes and thread 1 the odd ones, so the two never
                // handle the same listener. Round 3 gives 6 and 7, and round 8 starts again at 0
                // and 1.
                Gate& g = listeners[(round * 2 + m) % kListeners];
                if (g.removedFinally) continue;
                manager.addListener(&g);
                // Starts as true so that only a false written by removeListener counts as an
                // immediate removal.
                bool pending = true;
                manager.removeListener(&g, &pending);
                // After a deferred removal an emitter may still be calling the listener, so only
                // an immediate one sets the mark. A marked listener is not added again, which
                // makes any later call an error.
                if (!pending && round % 7 == 0) g.removedFinally = true;
            }
        });
    for (std::thread& t : threads) t.join();
    // The permanent gates are added before any thread starts, so each gets all 4 * 2000 = 8000
    // calls.
    for (Gate& g : permanent) EXPECT_EQ(g.calls, 8000);
    // Each addition in the loop is paired with a removal, so only the 4 permanent gates remain,
    // deferred removals included.
    EXPECT_EQ(manager.getListenerCount(), 4u);
    for (Gate& g : listeners) EXPECT_EQ(g.callsAfterRemoval, 0);
    EXPECT_FALSE(manager.isEmiting());
    EXPECT_TRUE(manager.waitEmitingDone(0));
}

}  // namespace
