#include <chrono>
#include <functional>
#include <thread>

#include "ObjectModel/Qor_Device.h"
#include "OrbNetBusFixture.h"
#include "support/HangGuard.h"

namespace {

class OrbNetDeviceCloseConcurrency : public OrbNetBusFixture {
protected:
    TestOrbNetModel* openVarn() {
        if (!listed("10.77.0.5")) {
            EXPECT_EQ(1u, enumerateQuickly(400)) << errorLines();
        }
        TestOrbNetModel* device = listed("10.77.0.5");
        if (!device) return nullptr;
        // A restarted device is away for a moment.
        waitUntil([&] { return device->open(true); }, 5000);
        return device->isOpen() ? device : nullptr;
    }
};

}  // namespace

// A caller holds the device (a restart, a close, the alive switched off: each stops the alive
// job under the device mutex) while the peer ends the connection, so the alive job, hurried to
// report the loss, reaches the device while that caller waits for the job. Each round hung
// there: the job waited for the device mutex, its holder for the job.
TEST_F(OrbNetDeviceCloseConcurrency, APeerCloseWhileTheDeviceIsHeldToStopTheAliveEnds) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"restart-ms", "300"}});
    struct Case {
        const char* name;
        std::function<void(TestOrbNetModel*)> stopsAlive;
    };
    const Case cases[] = {
        {"close", [](TestOrbNetModel* d) { d->close(Qor_DeviceState_Closed, Qor_Error_NoError); }},
        {"restart", [](TestOrbNetModel* d) { d->restart(false, false); }},
        {"alive off", [](TestOrbNetModel* d) { d->enabledSendAlive(false); }},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& step : cases) {
            SCOPED_TRACE(std::string(step.name) + ", round " + std::to_string(round));
            TestOrbNetModel* device = openVarn();
            ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
            ASSERT_TRUE(device->isSendAliveEnabled());
            {
                HangGuard guard(step.name, std::chrono::seconds(20));
                device->lock();
                ASSERT_TRUE(emulator->commandOk("drop"));
                // The socket reports the end and the alive job runs at once.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                step.stopsAlive(device);
                device->unlock();
            }
            EXPECT_FALSE(device->isSendAliveEnabled());
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        }
    }
    // The device still answers and opens.
    EXPECT_NE(openVarn(), nullptr) << errorLines();
}

// The older families' alive expects no answer and was sent under the device mutex, taken as
// any caller takes it. Due while a caller held the device, it waited there, and a close by
// that caller waited for it: the close never ended. Now it finds the device taken and comes
// back a second later.
TEST_F(OrbNetDeviceCloseConcurrency,
       AnAliveWithoutAnswerDueWhileTheDeviceIsHeldLetsItsHolderCloseAndComesBack) {
    auto closed = startDevice(5, {{"family", "Drune_U1"}});
    auto released = startDevice(6, {{"family", "Drune_U1"}});
    ASSERT_EQ(2u, enumerateQuickly(400)) << errorLines();
    TestOrbNetModel* devices[] = {listed("10.77.0.5"), listed("10.77.0.6")};
    for (TestOrbNetModel* device : devices) {
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        ASSERT_TRUE(device->isSendAliveEnabled());
    }
    const auto opened = std::chrono::steady_clock::now();
    {
        HangGuard guard("a close while the alive was due", std::chrono::seconds(30));
        for (TestOrbNetModel* device : devices) device->lock();
        // The first alive is due 10 s after the open.
        std::this_thread::sleep_until(opened + std::chrono::milliseconds(10600));
        devices[0]->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        devices[0]->unlock();
        devices[1]->unlock();
    }
    EXPECT_FALSE(devices[0]->isSendAliveEnabled());
    EXPECT_TRUE(released->waitForRecord("keep-alive", {}, 2500)) << errorLines();
    EXPECT_EQ(Qor_DeviceState_Open, devices[1]->getDeviceState());
    EXPECT_TRUE(closed->records("keep-alive").empty());
}

// The alive job that finds its device lost reports it to the bus and waits for the bus mutex.
// A caller who held the bus and cleaned its list freed the device, which waited for that job:
// neither ended. The job now gives up its report when its device waits for it to end.
TEST_F(OrbNetDeviceCloseConcurrency, ALossFoundWhileTheBusIsHeldToCleanItsListEnds) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openVarn();
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    {
        HangGuard guard("cleaning the list while a loss was reported", std::chrono::seconds(20));
        bus()->lock();
        ASSERT_TRUE(emulator->commandOk("drop"));
        // The socket reports the end, and the alive job closes the device and reports it.
        ASSERT_TRUE(waitUntil([&] { return !device->isOpen(); }, 3000));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bus()->closeAndCleanDeviceList();
        bus()->unlock();
    }
    EXPECT_EQ(0u, bus()->getDeviceCount());
    // The device still answers and opens.
    EXPECT_NE(openVarn(), nullptr) << errorLines();
}
