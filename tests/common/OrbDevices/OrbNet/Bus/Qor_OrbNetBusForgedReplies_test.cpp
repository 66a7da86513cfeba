#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_ThreadPool.h"
#include "common/OrbDevices/OrbNet/Varn/VarnNetFixture.h"
#include "support/Network/ForgedOrbNetReplies.h"

// A hostile host at 10.77.0.6 on the library's network, beside one emulated Varn 1A at
// 10.77.0.5: it sends discovery replies that no device wrote. The other addresses of the
// /24 are empty: a connection to one of them fails after the neighbour lookup gives up.
class OrbNetBusForgedReplies : public VarnNetFixture {
protected:
    static constexpr const char* Forger = "10.77.0.6";

    void SetUp() override {
        VarnNetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        library = Qor_Qorstack::pInstance();
        library->setSoftware(static_cast<Qor_SoftwareCode>(5), "Forged",
                             Qor_Qorstack::StandardSoftwareProfile());
        ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
    }

    // One forged reply for every free address of the /24, each with a serial of its own.
    static std::vector<std::vector<uint8_t>> sweep() {
        std::vector<std::vector<uint8_t>> datagrams;
        for (const auto& reply :
             ForgedOrbNetReplies::sweep("10.77.0.", 2, 254, {5, 6, 7, 9}, 3000000))
            datagrams.push_back(ForgedOrbNetReplies::bytes(reply));
        return datagrams;
    }

    // The longest getDeviceCount took while `until` was false, sampled every 10 ms.
    uint64_t longestCountWhile(const std::function<bool()>& going, uint64_t limitMs) {
        uint64_t longest = 0;
        const Qor_HighResolutionTimer overall;
        while (going() && overall.getElapsedMilliSeconds() < limitMs) {
            const Qor_HighResolutionTimer one;
            library->getDeviceCount();
            longest = std::max<uint64_t>(longest, one.getElapsedMilliSeconds());
            Qor_Thread::msleep(10);
        }
        return longest;
    }

    Qor_Qorstack* library = nullptr;
};

// 250 forged replies a second, sweeping the free addresses, before and during an enumeration:
// the list answers at once, the real device is listed within 2 s, no address that never
// answered is listed, and the library closes without waiting for the connections tried.
TEST_F(OrbNetBusForgedReplies, SweepNeitherStallsTheListNorListsAddressesThatNeverAnswered) {
    startVarn("Varn__1A", "");
    ForgedOrbNetReplies forger(Forger, Host);
    ASSERT_TRUE(forger.isReady());
    bus()->setEnumerationDelay(1500);
    // One claim names the real device's address with another identity.
    auto datagrams = sweep();
    ForgedOrbNetReplies::Reply impostor;
    impostor.serial = 999;
    impostor.recordAddress = DeviceAddress;
    datagrams.insert(datagrams.begin(), ForgedOrbNetReplies::bytes(impostor));
    forger.startFlood(datagrams, 250, 30000);
    // Outside enumerations the replies are taken as arrivals.
    EXPECT_LT(longestCountWhile([] { return true; }, 500), 200u);

    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(library->enumerateAssyncStart(false, false));
    uint64_t listedMs = 0;
    const uint64_t longest = longestCountWhile(
        [&] {
            if (!listedMs && listedVarn<Qor_Varn1ANet>()) listedMs = timer.getElapsedMilliSeconds();
            return library->enumerateAssyncIsRunning();
        },
        20000);
    const uint64_t enumerationMs = timer.getElapsedMilliSeconds();
    EXPECT_LT(longest, 200u);
    EXPECT_GT(listedMs, 0u);
    EXPECT_LT(listedMs, 2000u);
    EXPECT_LT(enumerationMs, 2500u);
    // The empty addresses have given up by now: none of them is a device.
    EXPECT_LT(longestCountWhile([] { return true; }, 3500), 200u);
    EXPECT_EQ(1u, library->getDeviceCount()) << errorLines();
    ASSERT_NE(nullptr, listedVarn<Qor_Varn1ANet>());
    EXPECT_EQ(470005u, listedVarn<Qor_Varn1ANet>()->getSerialNumber());
    EXPECT_GT(bus()->getDroppedCandidateCount(), 0u);

    // Checks of later forged replies are still under way: the library ends without them.
    const Qor_HighResolutionTimer exit;
    Qor_Qorstack::destroyInstance();
    EXPECT_LT(exit.getElapsedMilliSeconds(), 1000u);
    forger.stop();
}

// Replies as a forger that sends from the addresses it names would bring them (each reply
// from its own address): no host has those addresses, so their check's connection finds no
// route. A candidate that never answered at all is no device.
TEST_F(OrbNetBusForgedReplies, CandidateThatNeverAnsweredIsNoDevice) {
    // The app takes every arrival.
    struct Welcome : Qor_Bus::CallBackHotPlug {
        bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                             const std::string&) override {
            return true;
        }
        bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
        void onDeviceListChanged() override {}
    } welcome;
    bus()->addCallBackHotPlug(&welcome);
    for (int host : {50, 51, 52}) {
        Qor_OrbNetBus::DeviceReference reference;
        reference.type = Qor_OrbNetConstant::NetDevice_Varn1A;
        reference.record.serialNumber = 4000000 + host;
        reference.record.directPort = 24310;
        reference.record.firmwareVersion = 200;
        reference.address = Qor_HostAddress(10, 77, 0, uint8_t(host));
        reference.sender = reference.address;
        bus()->checkNewDeviceReference(reference);
    }
    // The neighbour lookup gives up after about 3 s; the list answers meanwhile.
    EXPECT_LT(longestCountWhile([] { return true; }, 4500), 200u);
    // Each candidate is refused in its own time (the last one later on a slow host).
    EXPECT_TRUE(waitUntil(
        [&] { return errorLines().find("Cannot connect to 10.77.0.52") != std::string::npos; },
        10000))
        << errorLines();
    EXPECT_EQ(0u, bus()->getDeviceCount());
    bus()->removeCallBackHotPlug(&welcome);
}

// A device added by hand that has left the network: the enumeration's check of it waits for a
// connection that never comes, and the list answers at once meanwhile.
TEST_F(OrbNetBusForgedReplies, ManualDeviceGoneDoesNotStallTheListDuringAnEnumeration) {
    startVarn("Varn__1A", "");
    const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName(DeviceAddress), 24310, "software", "");
    ASSERT_NE(bus()->addManualDevice(reference), nullptr) << errorLines();
    // Off the list (it stays a manual device), so the next enumeration checks it again.
    bus()->closeAndCleanDeviceList();
    ASSERT_TRUE(deviceSide->ip("addr del 10.77.0.5/24 dev vb"));
    bus()->setEnumerationDelay(300);
    std::atomic<bool> done{false};
    std::thread enumeration([&] {
        bus()->enumerate(false, false);
        done = true;
    });
    const Qor_HighResolutionTimer timer;
    EXPECT_LT(longestCountWhile([&] { return !done.load(); }, 20000), 200u);
    enumeration.join();
    // The check did wait for its connection.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 2000u);
    EXPECT_EQ(0u, bus()->getDeviceCount());
}

namespace {

// Holds a pool worker until released, as a long job would.
class HeldJob : public Qor_ThreadPool::Job {
public:
    explicit HeldJob(std::atomic<bool>& release)
        : Qor_Object("HeldJob"), Qor_ThreadPool::Job(true), _release(release) {}
    void run() override {
        while (!_release.load()) Qor_Thread::msleep(5);
    }

private:
    std::atomic<bool>& _release;
};

}  // namespace

// With every worker of the pool held, datagrams on the bus port that are malformed, of no
// known family or from no listed device are dropped on the receive thread, and a flood of
// well-formed replies keeps a bounded number waiting, the rest dropped and counted.
TEST_F(OrbNetBusForgedReplies, BusPortFloodIsCheckedAndBoundedBeforeTheQueue) {
    Qor_ThreadPool* pool = library->getThreadPool();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(bus()->getUdpSocket(), nullptr);
    std::atomic<bool> release{false};
    const uint32_t workers = pool->getMaxThreadsCount();
    for (uint32_t i = 0; i < workers; ++i) ASSERT_TRUE(pool->addJob(new HeldJob(release)));
    ASSERT_TRUE(waitUntil([&] { return pool->getRunningJobsCount() == workers; }));
    const uint32_t before = pool->getPendingJobsCount();

    ForgedOrbNetReplies forger(Forger, Host);
    ASSERT_TRUE(forger.isReady());
    ForgedOrbNetReplies::Reply reply;
    reply.serial = 42;
    const std::vector<uint8_t> good = ForgedOrbNetReplies::bytes(reply);
    std::vector<uint8_t> unknownFamily = good, shortHeader(good.begin(), good.begin() + 9),
                         shortRecord(good.begin(), good.begin() + 50), dmxInput = good,
                         noHandler = good;
    std::memcpy(unknownFamily.data(), "XXXXXXXX", 8);
    dmxInput[8] = 21;  // DMX input from an address no listed device has
    dmxInput[9] = 0;
    noHandler[8] = 90;
    noHandler[9] = 0;
    for (int round = 0; round < 200; ++round)
        for (const auto* datagram :
             {&unknownFamily, &shortHeader, &shortRecord, &dmxInput, &noHandler})
            forger.sendRaw(*datagram);
    Qor_Thread::msleep(300);
    EXPECT_EQ(before, pool->getPendingJobsCount());

    forger.startFlood(sweep(), 10000, 1000);
    Qor_Thread::msleep(1300);
    forger.stop();
    EXPECT_LE(pool->getPendingJobsCount(), before + Qor_OrbNetBus::MaxQueuedDatagrams);
    EXPECT_GT(bus()->getDroppedDatagramCount(), forger.sentCount() / 2);

    release = true;
    EXPECT_TRUE(waitUntil([&] { return pool->getPendingJobsCount() == 0; }, 10000));
}

// A reply naming the listed device, with the busy flag set, sent from another address, is
// not the device's: it neither locks the device out nor moves the open device elsewhere.
// The same flag in the device's own reply still tells that another program holds it.
TEST_F(OrbNetBusForgedReplies, BusyReplyFromAnotherAddressDoesNotLockTheDeviceOut) {
    startVarn("Varn__1A", "");
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    Qor_Varn1ANet* device = listedVarn<Qor_Varn1ANet>();
    ASSERT_NE(device, nullptr);
    ForgedOrbNetReplies forger(Forger, Host);
    ASSERT_TRUE(forger.isReady());
    ForgedOrbNetReplies::Reply claim;
    claim.serial = 470005;
    claim.busy = 1;
    claim.recordAddress = DeviceAddress;
    for (int i = 0; i < 20; ++i) forger.send(claim);
    Qor_Thread::msleep(300);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();

    // From its own address (the forger claims to be the device), while the device is open.
    claim.recordAddress.clear();
    for (int i = 0; i < 20; ++i) forger.send(claim);
    Qor_Thread::msleep(300);
    EXPECT_EQ(device, listedVarn<Qor_Varn1ANet>());
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);

    ASSERT_TRUE(emulator->commandOk("set busy 1"));
    ASSERT_TRUE(waitUntil([&] {
        bus()->sendBroadcastPool();
        return device->getInUseStatus() == 1;
    }));
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_Qor_DeviceAlreadyInUse, Qor_Object::getLastError());
}
