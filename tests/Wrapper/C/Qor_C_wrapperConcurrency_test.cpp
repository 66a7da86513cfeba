#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

using namespace std::chrono_literals;

class QorCWrapperConcurrency : public ::testing::Test, public CWrapperFixture {};

TEST_F(QorCWrapperConcurrency, GettersLoopWhileTheDeviceIsDestroyed) {
    for (int round = 0; round < 10; ++round) {
        auto* doomed = new TestDevice("ORB:Parvo11A:50");
        doomed->setDmxIoSupported(true);
        const uint64_t handle = Qor_CWrapper::handleFor(doomed);
        const uint64_t dmx = Qor_Device_getInterface(handle, 3);
        std::atomic<int> running{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                ++running;
                for (;;) {
                    char* uid = Qor_Device_getUID(handle);
                    Qor_releaseCharBuffer(uid);
                    if (i % 2                    ? Qor_Device_isOpen(handle),
                        Qor_getLastError() == 68 : Qor_Device_isSupportedInterface(handle, 3) == 0)
                        break;
                    if (!uid) break;
                }
            });
        while (running < 4) std::this_thread::yield();
        Qor_Device::DeleteDeviceAndNull(doomed);
        for (auto& thread : threads) thread.join();
        clearError();
        EXPECT_EQ(Qor_Device_getDeviceState(handle), 0);
        EXPECT_EQ(lastError(), 68);
        EXPECT_EQ(Qor_Device_isSupportedInterface(dmx, 3), 0);
    }
}

struct SlowListener {
    std::atomic<bool> inCall{false};
    std::atomic<bool> callEnded{false};
    std::atomic<int> calls{0};
};

TEST_F(QorCWrapperConcurrency, RemovalWaitsForTheRunningCallOfAnotherThread) {
    SlowListener user;
    const uint64_t handle = Qor_CWrapper::handleFor(device);
    Qor_C_DeviceStateChange record{0, [](void* u, uint64_t, int32_t, int32_t) {
                                       auto& s = *static_cast<SlowListener*>(u);
                                       ++s.calls;
                                       s.inCall = true;
                                       std::this_thread::sleep_for(100ms);
                                       s.callEnded = true;
                                   }};
    Qor_Device_addDeviceStateChangeListener(handle, &record, &user);
    std::thread changer([&] { device->setDeviceState(Qor_DeviceState_Error); });
    while (!user.inCall) std::this_thread::yield();
    Qor_Device_removeDeviceStateChangeListener(handle, &record._cbind);
    EXPECT_TRUE(user.callEnded);
    changer.join();
    device->setDeviceState(Qor_DeviceState_Closed);
    EXPECT_EQ(user.calls, 1);
    clearError();
    Qor_Device_removeDeviceStateChangeListener(handle, &record._cbind);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperConcurrency, HotPlugBridgeRemovedWhileThreadsEmit) {
    std::atomic<int> calls{0};
    Qor_C_CallBackHotPlug record{};
    record.onDeviceListChanged = [](void* u) { ++*static_cast<std::atomic<int>*>(u); };
    Qor_addCallBackHotPlug(&calls, &record);
    std::atomic<bool> stop{false};
    std::vector<std::thread> emitters;
    for (int i = 0; i < 4; ++i)
        emitters.emplace_back([&] {
            while (!stop) libQRV()->onDeviceListChanged();
        });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (calls < 100 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_GE(calls.load(), 100) << "the listener heard too few changes";
    Qor_removeCallBackHotPlug(&record);
    const int atRemoval = calls.load();
    std::this_thread::sleep_for(20ms);
    stop = true;
    for (auto& thread : emitters) thread.join();
    // Only calls already running when the removal returned may still count.
    EXPECT_LE(calls.load(), atRemoval + 4);
}

TEST_F(QorCWrapperConcurrency, EightThreadsAddingListenersGetDistinctHandles) {
    std::vector<Qor_C_CallBackEnumerate> records(8);
    std::vector<std::thread> threads;
    for (auto& record : records)
        threads.emplace_back([&record] { Qor_addCallBackEnumerate(nullptr, &record); });
    for (auto& thread : threads) thread.join();
    std::set<uint64_t> handles;
    for (const auto& record : records) handles.insert(record._cbind);
    EXPECT_EQ(handles.size(), records.size());
    EXPECT_EQ(handles.count(QOR_NO_HANDLE), 0u);
    threads.clear();
    for (auto& record : records)
        threads.emplace_back([&record] { Qor_removeCallBackEnumerate(&record); });
    for (auto& thread : threads) thread.join();
    // Removed, not destroyed: the bridges keep their handles.
    for (const auto& record : records)
        EXPECT_TRUE(cWrapperHandleManger.load()->isValidHandle(record._cbind));
}

// Holds the test's one handle making until it is let go.
struct HeldMaking {
    static inline std::atomic<bool> held{false};
    static inline std::atomic<bool> go{false};
    static void hook() {
        held = true;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!go && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
};

template <typename Done>
bool waitUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::yield();
    return true;
}

// Held past the finalize's wait, the call leaves the table alive rather than the finalize
// waiting for it without end.
TEST_F(QorCWrapperConcurrency, AHandleMadeWhileTheInterfaceIsFinalizedIsRefused) {
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    for (const bool pastTheWait : {false, true}) {
        SCOPED_TRACE(pastTheWait ? "held past the wait" : "held within the wait");
        Qor_initCWrapper();
        Qor_HandleManager::setReleaseWaitTimeOut(pastTheWait ? 50 : saved);
        const uint64_t handle = Qor_CWrapper::handleFor(device);
        HeldMaking::held = false;
        HeldMaking::go = false;
        Qor_CWrapper::setHandleMakingHook(&HeldMaking::hook);
        uint64_t made = 0;
        int32_t error = 0;
        std::thread caller([&] {
            made = Qor_Device_getInterface(handle, 3);
            error = Qor_getLastError();
        });
        EXPECT_TRUE(waitUntil([] { return HeldMaking::held.load(); }));
        std::atomic<bool> finalized{false};
        std::thread finalizer([&] {
            Qor_finalizeCWrapper();
            finalized = true;
        });
        // Cleared, and the table destroyed unless the held call keeps it.
        EXPECT_TRUE(waitUntil([] { return cWrapperHandleManger.load() == nullptr; }));
        if (pastTheWait) {
            EXPECT_TRUE(waitUntil([&] { return finalized.load(); }));
        }
        HeldMaking::go = true;
        caller.join();
        finalizer.join();
        Qor_CWrapper::setHandleMakingHook(nullptr);
        EXPECT_EQ(made, QOR_NO_HANDLE);
        EXPECT_EQ(error, 68);
    }
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
}

// A call that read the table before a finalize closed it offers its object too late: the closed
// table makes no handle and leaves the object alone, since the caller then frees it and its end
// would race the table's own.
TEST_F(QorCWrapperConcurrency, ATableBeingFinalizedLeavesAnObjectOfferedAlone) {
    const uint64_t saved = Qor_HandleManager::getReleaseWaitTimeOut();
    Qor_HandleManager::setReleaseWaitTimeOut(50);
    HeldMaking::held = false;
    HeldMaking::go = false;
    Qor_CWrapper::setHandleMakingHook(&HeldMaking::hook);
    Qor_HostAddress offered(0x7f000001);
    uint64_t made = 0;
    int32_t error = 0;
    std::thread caller([&] {
        made = Qor_CWrapper::handleFor(&offered, true);
        error = Qor_getLastError();
    });
    EXPECT_TRUE(waitUntil([] { return HeldMaking::held.load(); }));
    // Its wait ends while the call is held: the table stays, closed.
    Qor_finalizeCWrapper();
    HeldMaking::go = true;
    caller.join();
    Qor_CWrapper::setHandleMakingHook(nullptr);
    Qor_HandleManager::setReleaseWaitTimeOut(saved);
    EXPECT_EQ(made, QOR_NO_HANDLE);
    EXPECT_EQ(error, 68);
    EXPECT_FALSE(offered.hasDestroyedListenerManager()) << "the closed table listens to it";
}

// Keeps a device's state change on its way, so a registration of that device waits inside
// the table's registration, holding it, until the change ends.
struct HeldStateChange : Qor_Device::DeviceStateChangeListener {
    std::atomic<bool> inCall{false};
    std::atomic<bool> go{false};
    void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState) override {
        inCall = true;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!go && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
};

// Calls that read the table before a finalize cleared it and make their handle after: one
// making an interface's handle (held by the hook) and one registering an object (held in its
// registration, which also holds the finalize). Neither may report a handle the finalize then
// destroys.
TEST_F(QorCWrapperConcurrency, NoHandleIsMadeAfterTheFinalizeClearedTheTable) {
    const uint64_t handle = Qor_CWrapper::handleFor(device);
    auto* offered = new TestDevice("ORB:Parvo11A:52");
    ASSERT_FALSE(offered->hasDestroyedListenerManager());
    HeldStateChange change;
    offered->addDeviceStateChangeListener(&change);
    std::thread changer([&] { offered->setDeviceState(Qor_DeviceState_Error); });
    EXPECT_TRUE(waitUntil([&] { return change.inCall.load(); }));
    uint64_t registered = 0;
    int32_t registeredError = 0;
    std::thread registrar([&] {
        registered = Qor_CWrapper::handleFor(offered);
        registeredError = Qor_getLastError();
    });
    // It listens to the object's end before its state: it is inside the registration.
    EXPECT_TRUE(waitUntil([&] { return offered->hasDestroyedListenerManager(); }));
    HeldMaking::held = false;
    HeldMaking::go = false;
    Qor_CWrapper::setHandleMakingHook(&HeldMaking::hook);
    uint64_t made = 0;
    int32_t madeError = 0;
    std::thread caller([&] {
        made = Qor_Device_getInterface(handle, 3);
        madeError = Qor_getLastError();
    });
    EXPECT_TRUE(waitUntil([] { return HeldMaking::held.load(); }));
    std::thread finalizer([] { Qor_finalizeCWrapper(); });
    EXPECT_TRUE(waitUntil([] { return cWrapperHandleManger.load() == nullptr; }));
    HeldMaking::go = true;
    caller.join();
    Qor_CWrapper::setHandleMakingHook(nullptr);
    change.go = true;
    registrar.join();
    changer.join();
    finalizer.join();
    EXPECT_EQ(made, QOR_NO_HANDLE);
    EXPECT_EQ(madeError, 68);
    EXPECT_EQ(registered, QOR_NO_HANDLE);
    EXPECT_EQ(registeredError, 68);
    offered->removeDeviceStateChangeListener(&change);
    Qor_Device::DeleteDeviceAndNull(offered);
}

}  // namespace
