#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/TestDevice.h"

namespace {

using QorstackConcurrencyTest = QorstackFixture;

class CountingHotPlug : public Qor_Bus::CallBackHotPlug {
public:
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string&) override {
        ++arrivals;
        return false;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
    void onDeviceListChanged() override {}
    std::atomic<int> arrivals{0};
};

TEST_F(QorstackConcurrencyTest, ThreadsCallingGetInstanceShareOneObject) {
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<Qor_Qorstack*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = Qor_Qorstack::getInstance();
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (Qor_Qorstack* library : seen) EXPECT_EQ(library, seen[0]);
}

TEST_F(QorstackConcurrencyTest, DestroyWaitsForARunningEnumeration) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Closing",
                           Qor_Qorstack::StandardSoftwareProfile());
    ScriptedBus* orbNet = bus(Qor_BusType_OrbNet);
    orbNet->closeGate();
    ASSERT_TRUE(library()->enumerateAssyncStart(false, false));
    ASSERT_TRUE(orbNet->waitEnumerationEntered(5000));

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        Qor_Qorstack::destroyInstance();
        destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(destroyed.load());
    orbNet->openGate();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    // The bus was deleted only after its enumeration had ended.
    EXPECT_EQ(ScriptedBus::finishedAtDestruction.load(), 1);
    EXPECT_FALSE(Qor_Qorstack::isInstanceStarted());
}

// Callers waiting for the enumeration wake with the destruction's own wait: the library is
// freed only once they have left it (the app's enumeration job was seen inside it at exit).
TEST_F(QorstackConcurrencyTest, DestroyWaitsForTheCallersWaitingForTheEnumeration) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Closing",
                           Qor_Qorstack::StandardSoftwareProfile());
    ScriptedBus* orbNet = bus(Qor_BusType_OrbNet);
    orbNet->closeGate();
    Qor_Qorstack* old = library();
    ASSERT_TRUE(old->enumerateAssyncStart(false, false));
    ASSERT_TRUE(orbNet->waitEnumerationEntered(5000));
    std::atomic<int> waiting{0}, ended{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 8; ++i)
        waiters.emplace_back([&] {
            ++waiting;
            if (old->enumerateAssyncWaitFor()) ++ended;
        });
    QorstackFixture::waitUntil([&] { return waiting.load() == 8; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread destroyer([] { Qor_Qorstack::destroyInstance(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    orbNet->openGate();
    destroyer.join();
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(ended.load(), 8);
    EXPECT_FALSE(Qor_Qorstack::isInstanceStarted());
}

// Plugs a device into the bus once the waiting thread holds the library mutex.
std::thread plugWhenWaiting(Qor_Qorstack* library, ScriptedBus* bus, TestDevice* device,
                            std::atomic<bool>& kept) {
    return std::thread([=, &kept] {
        QorstackFixture::waitUntil([&] {
            if (!library->Qor_Mutex::tryLock()) return true;
            library->Qor_Mutex::unlock();
            return false;
        });
        // The waiter is listed right after it takes the library mutex.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kept = bus->plugIn(device);
    });
}

TEST_F(QorstackConcurrencyTest, WaitForDeviceWithUidWakesOnArrival) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Waiting",
                           Qor_Qorstack::StandardSoftwareProfile());
    CountingHotPlug listener;
    library()->addCallBackHotPlug(&listener);

    for (bool passOn : {false, true}) {
        SCOPED_TRACE(passOn);
        const std::string uid = std::string("ORB:Parvo11A:") + (passOn ? "2" : "1");
        auto* device = new TestDevice(uid);
        std::atomic<bool> kept{false};
        const int arrivalsBefore = listener.arrivals.load();
        std::thread plugger = plugWhenWaiting(library(), bus(Qor_BusType_OrbNet), device, kept);
        Qor_Device* found = library()->waitForDeviceWithUID(uid, 10000, passOn, true);
        plugger.join();
        ASSERT_EQ(found, device);
        // Locked for the caller, and kept by the bus although no listener wanted it.
        EXPECT_EQ(device->Qor_Mutex::getLockCount(), 1u);
        device->Qor_Mutex::unlock();
        EXPECT_TRUE(kept.load());
        EXPECT_EQ(library()->getDevice(uid), device);
        EXPECT_EQ(listener.arrivals.load() - arrivalsBefore, passOn ? 1 : 0);
    }
    library()->removeCallBackHotPlug(&listener);
}

TEST_F(QorstackConcurrencyTest, GetInstanceNeverHandsOutAnObjectBeingDestroyed) {
    Qor_Qorstack* old = library();
    old->setSoftware(static_cast<Qor_SoftwareCode>(5), "Old",
                     Qor_Qorstack::StandardSoftwareProfile());
    ScriptedBus* orbNet = bus(Qor_BusType_OrbNet);
    orbNet->closeGate();
    ASSERT_TRUE(old->enumerateAssyncStart(false, false));
    ASSERT_TRUE(orbNet->waitEnumerationEntered(5000));

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        Qor_Qorstack::destroyInstance();
        destroyed = true;
    });
    // Unpublished as soon as its destruction starts, while that waits for the enumeration.
    ASSERT_TRUE(waitUntil([] { return Qor_Qorstack::pInstance() == nullptr; }));
    // Set before the gate opens: the destruction cannot end before it.
    std::atomic<bool> gateOpened{false};
    std::atomic<bool> servedBeforeTheGateOpened{true};
    std::atomic<Qor_SoftwareCode> servedSoftware{static_cast<Qor_SoftwareCode>(5)};
    std::thread getter([&] {
        Qor_Qorstack* served = Qor_Qorstack::getInstance();
        servedBeforeTheGateOpened = !gateOpened.load();
        servedSoftware = served->getSoftware();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gateOpened = true;
    orbNet->openGate();
    destroyer.join();
    getter.join();
    EXPECT_TRUE(destroyed.load());
    // The getter waited for the end of the destruction and got a new object.
    EXPECT_FALSE(servedBeforeTheGateOpened.load());
    EXPECT_EQ(servedSoftware.load(), Qor_SoftwareCode_NotSet);
}

TEST_F(QorstackConcurrencyTest, DestructionFreesNothingAnotherThreadHolds) {
    Qor_Qorstack::setDestructionLockTimeOut(200);
    Qor_Qorstack* old = library();
    ASSERT_TRUE(old->enableBus(Qor_BusType_OrbNet));
    ASSERT_TRUE(old->enableBus(Qor_BusType_ArtNet));
    ScriptedBus* artNet = bus(Qor_BusType_ArtNet);
    artNet->addDevice(new TestDevice("ORB:Art:1", "art-1", Qor_BusType_ArtNet));

    // A thread holding the library mutex keeps the whole object alive.
    std::atomic<int> step{0};
    std::thread holder([&] {
        old->Qor_Mutex::lock();
        step = 1;
        QorstackFixture::waitUntil([&] { return step.load() == 2; }, 10000);
        EXPECT_EQ(old->getDeviceCount(), 1u);  // still a live object
        old->Qor_Mutex::unlock();
        step = 3;
    });
    ASSERT_TRUE(waitUntil([&] { return step.load() == 1; }));
    Qor_Qorstack::destroyInstance();
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
    EXPECT_NE(errorLines().find("[Qor_Qorstack::destroyInstance] Another thread still holds"),
              std::string::npos)
        << errorLines();
    step = 2;
    holder.join();

    // A thread holding one bus's device keeps that bus and the job pool its devices use; the
    // rest goes.
    Qor_Device* held = artNet->getDevice(0u);
    Qor_ThreadPool* pool = old->getThreadPool();
    ASSERT_NE(pool, nullptr);
    std::thread busHolder([&] {
        held->Qor_Mutex::lock();
        step = 4;
        QorstackFixture::waitUntil([&] { return step.load() == 5; }, 10000);
        held->Qor_Mutex::unlock();
    });
    ASSERT_TRUE(waitUntil([&] { return step.load() == 4; }));
    Qor_Qorstack::destroyInstance();  // the object left in memory is tried again
    EXPECT_NE(errorLines().find("The ArtNet bus is still locked by another thread: not deleted"),
              std::string::npos)
        << errorLines();
    EXPECT_EQ(ScriptedBus::finishedAtDestruction.load(), 0);  // the OrbNet bus was deleted
    EXPECT_NE(errorLines().find("the job pool is left in memory"), std::string::npos);
    // A device of the held bus takes its jobs off the pool as its deletion does (AddressSanitizer
    // sees a freed pool).
    pool->removePendingAndWaitRunningJobUsingObject(held);
    step = 5;
    busHolder.join();
    EXPECT_EQ(artNet->getDeviceCount(), 1u);  // the bus is still there
    delete artNet;                            // left to its holder
    delete pool;                              // and the pool with it
    Qor_Qorstack::setDestructionLockTimeOut(60000);
}

TEST_F(QorstackConcurrencyTest, DisablingABusWhileOthersLookUpDevices) {
    ASSERT_TRUE(library()->enableBus(Qor_BusType_ArtNet));
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        // Bounded: the main thread stops it after its own rounds.
        for (int round = 0; round < 100000 && !stop.load(); ++round) {
            library()->getDevice("ORB:Net:1");
            library()->getDeviceCount();
        }
    });
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
        bus(Qor_BusType_OrbNet)->addDevice(new TestDevice("ORB:Net:1"));
        library()->disableBus(Qor_BusType_OrbNet);
        EXPECT_FALSE(library()->isBusEnabled(Qor_BusType_OrbNet));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(createdBuses(Qor_BusType_OrbNet), 20);
}

TEST_F(QorstackConcurrencyTest, LockAllKeepsOtherThreadsOut) {
    ASSERT_TRUE(library()->enableBus(Qor_BusType_OrbNet));
    bus(Qor_BusType_OrbNet)->addDevice(new TestDevice("ORB:Parvo11A:7"));
    library()->lockAll();
    bool otherGotIt = true;
    std::thread other([&] { otherGotIt = library()->tryLockAll(); });
    other.join();
    EXPECT_FALSE(otherGotIt);
    library()->unlockAll();
    std::thread again([&] {
        otherGotIt = library()->tryLockAll();
        if (otherGotIt) library()->unlockAll();
    });
    again.join();
    EXPECT_TRUE(otherGotIt);
}

}  // namespace
