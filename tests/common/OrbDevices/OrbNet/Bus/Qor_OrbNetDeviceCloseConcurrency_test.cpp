#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "ObjectModel/Qor_Device.h"
#include "OrbNetBusFixture.h"

namespace {

// Ends the program when a step does not finish in time: a deadlock fails the test instead of
// hanging it until the runner's time-out.
class HangGuard {
public:
    HangGuard(const char* step, std::chrono::seconds limit)
        : _watch([this, step, limit] {
              std::unique_lock<std::mutex> lock(_lock);
              if (!_done.wait_for(lock, limit, [this] { return _finished; })) {
                  std::fprintf(stderr, "deadlock: %s did not end within %lld s\n", step,
                               static_cast<long long>(limit.count()));
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(_lock);
            _finished = true;
        }
        _done.notify_all();
        _watch.join();
    }

private:
    std::mutex _lock;
    std::condition_variable _done;
    bool _finished = false;
    std::thread _watch;
};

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
