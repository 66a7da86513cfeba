#include <list>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

// Holds a worker of the pool until the library is gone from view and its teardown has had
// the time to delete its buses.
class WorkerHeldPastTeardown : public Qor_ThreadPool::Job {
public:
    WorkerHeldPastTeardown() : Qor_Object("WorkerHeldPastTeardown"), Qor_ThreadPool::Job(true) {}
    void run() override {
        while (Qor_Qorstack::pInstance()) Qor_Thread::msleep(5);
        Qor_Thread::msleep(500);
    }
};

}  // namespace

// The bus singleton destroyed while the library holds it leaves the library too, so the
// library's own teardown never touches a freed bus.
TEST_F(OrbNetBusFixture, DestroyingTheBusTheLibraryHoldsDisablesItThere) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
    ASSERT_TRUE(library->isBusEnabled(Qor_BusType_OrbNet));
    Qor_OrbNetBus::destroyInstance();
    EXPECT_FALSE(library->isBusEnabled(Qor_BusType_OrbNet));
    EXPECT_EQ(library->getDeviceCount(), 0u);
    // The library is destroyed with no bus of its own left (ASan sees any freed bus used).
    Qor_Qorstack::destroyInstance();
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
}

// Destroying the library that holds the bus, with a device still open, returns promptly
// (the device's alive job, due seconds later, is taken off the library's pool rather than
// waited for) and ends the device's connection on the way.
TEST_F(OrbNetBusFixture, DestroyingTheLibraryWithAnOpenDeviceIsPrompt) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_TRUE(Qor_Qorstack::pInstance()->enableBus(Qor_BusType_OrbNet));
    ASSERT_EQ(1u, enumerateQuickly(400)) << errorLines();
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->isSendAliveEnabled());
    const auto start = std::chrono::steady_clock::now();
    Qor_Qorstack::destroyInstance();
    const auto took = std::chrono::steady_clock::now() - start;
    // The alive waited for was due 10 s after the open: half that, however loaded the host.
    EXPECT_LT(took, std::chrono::milliseconds(5000))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
    EXPECT_TRUE(emulator->waitForRecord("close", {}, 10000));
    EXPECT_TRUE(emulator->records("keep-alive").empty());
}

// The bus destroyed (without the library) while an enumeration waits for replies: the
// destruction waits for the enumeration's end, which still uses the bus (ASan sees a freed one).
TEST_F(OrbNetBusFixture, DestroyingTheBusWaitsForAnEnumerationUnderWay) {
    Qor_OrbNetBus* bus = this->bus();
    bus->setEnumerationDelay(800);
    std::thread enumeration([bus] { EXPECT_TRUE(bus->enumerate(false, false)); });
    ASSERT_TRUE(waitUntil([bus] { return enumerationUnderWay(bus); }));
    Qor_OrbNetBus::destroyInstance();
    enumeration.join();
}

// Threads waiting for the enumeration lock as the bus is destroyed (the test's thread holds it,
// as an enumeration at its end would) wake to a lock that is still there, marked retired, and
// leave the gone bus alone: no lookup, no enumeration (ASan sees a freed lock or bus used).
TEST_F(OrbNetBusFixture, ThreadsWaitingForTheEnumerationLockOutliveTheBus) {
    Qor_OrbNetBus* bus = this->bus();
    const std::shared_ptr<Qor_EnumerationLock> lock = bus->sharedEnumerationLock();
    ASSERT_TRUE(lock);
    ASSERT_TRUE(lock->lock());
    std::list<Qor_Device*> found{nullptr};
    bool enumerated = true;
    bool searched = true;
    const long holders = lock.use_count();
    std::thread lookup([&] { found = bus->getDeviceByUid("ORB:none"); });
    std::thread enumeration([&] { enumerated = bus->enumerate(false, false); });
    std::thread search([&] { searched = bus->findDevice(1234); });
    // Each keeps the lock alive before it waits for it, past its last look at the bus.
    EXPECT_TRUE(waitUntil([&] { return lock.use_count() == holders + 3; }, 30000));
    Qor_OrbNetBus::destroyInstance();
    EXPECT_TRUE(lock->isRetired());
    lock->unlock();
    lookup.join();
    enumeration.join();
    search.join();
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(enumerated);
    EXPECT_FALSE(searched);
}

// A discovery poll still waiting in the library's pool (a network refresh's) as the library is
// destroyed leaves with the bus: it never runs later on the freed bus and socket (ASan).
TEST_F(OrbNetBusFixture, APollWaitingInThePoolLeavesWithTheLibrarysBus) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
    ASSERT_NE(bus()->getUdpSocket(), nullptr);
    Qor_ThreadPool* pool = library->getThreadPool();
    ASSERT_NE(pool, nullptr);
    const uint32_t workers = pool->getMaxThreadsCount();
    for (uint32_t i = 0; i < workers; ++i) ASSERT_TRUE(pool->addJob(new WorkerHeldPastTeardown));
    ASSERT_TRUE(waitUntil([&] { return pool->getRunningJobsCount() == workers; }));
    const uint32_t before = pool->getPendingJobsCount();
    EXPECT_TRUE(bus()->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_GT(pool->getPendingJobsCount(), before);
    Qor_Qorstack::destroyInstance();
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
}
