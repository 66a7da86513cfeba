#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Interfaces/Qor_RtcInterface.h"
#include "ObjectModel/Qor_HandleManager.h"
#include "support/TestDevice.h"

namespace {

class Counted : public Qor_ApiObject {
public:
    explicit Counted(std::atomic<int>* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { ++*_destroyed; }
    std::atomic<int> calls{0};

private:
    std::atomic<int>* _destroyed;
};

// Registers, calls on and releases objects of its own until stopped.
void churn(Qor_HandleManager& table, const std::atomic<bool>& stop, std::atomic<int>& destroyed) {
    while (!stop) {
        const uint64_t own = table.getHandleFor(new Counted(&destroyed), true);
        (void)table.pinObject<Counted>(own);
        table.deleteTemporaryObject(own);
    }
}

TEST(QorHandleManagerConcurrency, EightThreadsRegisteringOneObjectGetOneHandle) {
    for (int round = 0; round < 20; ++round) {
        Qor_HandleManager table;
        std::atomic<int> destroyed{0};
        auto* object = new Counted(&destroyed);
        std::atomic<bool> go{false};
        std::vector<uint64_t> handles(8);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < handles.size(); ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                handles[i] = table.getHandleFor(object, i % 2 == 0);
            });
        go = true;
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(std::set<uint64_t>(handles.begin(), handles.end()).size(), 1u);
        EXPECT_EQ(handles[0], 2u);
        // One listener entry: the one destruction is seen once and forgets the handle.
        table.deleteTemporaryObject(handles[0]);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(table.isValidHandle(handles[0]));
    }
}

TEST(QorHandleManagerConcurrency, ReleaseWaitsForTheRunningCall) {
    Qor_HandleManager table;
    std::atomic<int> destroyed{0};
    const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
    std::atomic<bool> pinned{false};
    std::atomic<int> seenDestroyedDuringCall{-1};
    std::thread caller([&] {
        auto pin = table.pinObject<Counted>(handle);
        ASSERT_TRUE(pin);
        pinned = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ++pin->calls;
        seenDestroyedDuringCall = destroyed.load();
    });
    while (!pinned) std::this_thread::yield();
    table.deleteTemporaryObject(handle);
    // The release returned after the call did.
    EXPECT_EQ(destroyed, 1);
    caller.join();
    EXPECT_EQ(seenDestroyedDuringCall, 0);
}

TEST(QorHandleManagerConcurrency, BoundedWaitLeavesDestructionToTheLastCall) {
    Qor_HandleManager table;
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    Qor_HandleManager::setReleaseWaitTimeOut(50);
    std::atomic<int> destroyed{0};
    const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
    std::atomic<bool> pinned{false}, finish{false};
    std::thread caller([&] {
        auto pin = table.pinObject<Counted>(handle);
        pinned = true;
        while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++pin->calls;
    });
    while (!pinned) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    table.deleteTemporaryObject(handle);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(table.isValidHandle(handle));
    EXPECT_EQ(destroyed, 0);
    finish = true;
    caller.join();
    EXPECT_EQ(destroyed, 1);
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
}

// Eight threads calling on one handle while others register and release their own
// objects: every call that got in finds the object whole, and the release destroys it
// once, after the last of those calls.
TEST(QorHandleManagerConcurrency, CallsOnOneHandleWhileTheTableChanges) {
    for (int round = 0; round < 5; ++round) {
        Qor_HandleManager table;
        std::atomic<int> destroyed{0}, others{0};
        auto* object = new Counted(&destroyed);
        const uint64_t handle = table.getHandleFor(object, true);
        std::atomic<bool> stop{false};
        std::atomic<int> running{0}, badCalls{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                ++running;
                for (;;) {
                    auto pin = table.pinObject<Counted>(handle);
                    if (!pin) break;
                    ++pin->calls;
                    if (destroyed.load() != 0) ++badCalls;
                }
            });
        for (int i = 0; i < 2; ++i) threads.emplace_back([&] { churn(table, stop, others); });
        while (running < 8) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        table.deleteTemporaryObject(handle);
        EXPECT_EQ(destroyed, 1);
        stop = true;
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(badCalls, 0);
        EXPECT_EQ(destroyed, 1);
    }
}

// A release no call holds any more returns with the object destroyed, while other
// releases and the last pins of other retired objects reclaim at the same time (one
// entry stays retired under its own thread's pin throughout, so every unpin reclaims).
TEST(QorHandleManagerConcurrency, ReleaseReturnsWithTheObjectDestroyed) {
    Qor_HandleManager table;
    std::atomic<int> kept{0};
    const uint64_t held = table.getHandleFor(new Counted(&kept), true);
    std::atomic<bool> holding{false}, stop{false};
    std::thread holder([&] {
        auto pin = table.pinObject<Counted>(held);
        table.deleteTemporaryObject(held);
        holding = true;
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!holding) std::this_thread::yield();
    std::vector<std::thread> churning;
    std::atomic<int> others{0};
    for (int i = 0; i < 2; ++i) churning.emplace_back([&] { churn(table, stop, others); });
    int early = 0;
    for (int round = 0; round < 500; ++round) {
        std::atomic<int> destroyed{0};
        const uint64_t handle = table.getHandleFor(new Counted(&destroyed), true);
        std::atomic<int> running{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                ++running;
                while (auto pin = table.pinObject<Counted>(handle)) ++pin->calls;
            });
        while (running < 4) std::this_thread::yield();
        table.deleteTemporaryObject(handle);
        early += destroyed.load() != 1;
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(early, 0);
    stop = true;
    holder.join();
    for (auto& thread : churning) thread.join();
    EXPECT_EQ(kept, 1);
}

TEST(QorHandleManagerConcurrency, CallsLoopingWhileTheDeviceIsDestroyed) {
    for (int round = 0; round < 10; ++round) {
        Qor_HandleManager table;
        auto* device = new TestDevice("ORB:Parvo11A:9");
        device->setDmxIoSupported(true);
        const uint64_t handle = table.getHandleFor(device, false);
        Qor_Interface* const io = device->getInterface(Qor_InterfaceType_DmxIo);
        auto* const expected = dynamic_cast<Qor_DmxIoInterface*>(io);
        const uint64_t dmx = table.getHandleFor(io, device);
        std::atomic<bool> stop{false};
        std::atomic<int> started{0}, wrong{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                ++started;
                while (!stop) {
                    if (i % 2) {
                        if (auto pin = table.pinObject<Qor_Device>(handle))
                            (void)pin->getDeviceState();
                        else
                            break;
                        continue;
                    }
                    // The interface asked as a class it is not, in turn with the one it is:
                    // each thread's answer is the cast's, whatever the other asked last.
                    if (table.pinInterface<Qor_RtcInterface>(dmx)) ++wrong;
                    auto pin = table.pinInterface<Qor_DmxIoInterface>(dmx);
                    if (!pin) break;
                    if (pin.get() != expected) ++wrong;
                    (void)pin->getInterfaceName();
                }
            });
        while (started < 4) std::this_thread::yield();
        Qor_Device::DeleteDeviceAndNull(device);
        EXPECT_FALSE(table.isValidHandle(handle));
        stop = true;
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
