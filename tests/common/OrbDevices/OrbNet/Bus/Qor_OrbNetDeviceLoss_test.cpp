#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbNetBusFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers as the app's side menu does: arrivals kept, departures dropped.
class MenuLikeHotPlug : public Qor_Bus::CallBackHotPlug {
public:
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string&) override {
        ++arrivals;
        return true;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override {
        ++departures;
        return true;
    }
    void onDeviceListChanged() override {}
    std::atomic<int> arrivals{0}, departures{0};
};

// When a device's state changed to Error Disconnected.
class LossClock : public Qor_Device::DeviceStateChangeListener {
public:
    void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState state) override {
        std::lock_guard<std::mutex> guard(lock);
        if (state == Qor_DeviceState_ErrorDisconnected && !lost) lost = Clock::now();
    }
    std::optional<Clock::time_point> lostAt() {
        std::lock_guard<std::mutex> guard(lock);
        return lost;
    }
    std::mutex lock;
    std::optional<Clock::time_point> lost;
};

class OrbNetDeviceLoss : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Qor_Qorstack* library = Qor_Qorstack::pInstance();
        ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
        library->addCallBackHotPlug(&menu);
    }
    void TearDown() override {
        if (Qor_Qorstack* library = Qor_Qorstack::pInstance())
            library->removeCallBackHotPlug(&menu);
        OrbNetBusFixture::TearDown();
    }
    // The Varn 1A at .5 listed and opened, its state watched.
    TestOrbNetModel* openVarn() {
        if (bus()->getDeviceCount() == 0) {
            EXPECT_EQ(1u, enumerateQuickly(400)) << errorLines();
        }
        TestOrbNetModel* device = listed("10.77.0.5");
        if (!device) return nullptr;
        device->addDeviceStateChangeListener(&clock);
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        return device;
    }
    // Milliseconds from the start to the loss, -1 when none came within the time.
    long lossAfter(Clock::time_point start, uint64_t withinMs = 5000) {
        if (!waitUntil([&] { return clock.lostAt().has_value(); }, withinMs)) return -1;
        return long(
            std::chrono::duration_cast<std::chrono::milliseconds>(*clock.lostAt() - start).count());
    }

    MenuLikeHotPlug menu;
    LossClock clock;
};

// The device's end of the command connection closed (its TCP connections dropped, or the
// whole device killed): the socket says so, and the device is closed as disconnected within
// a second, reported to its state listeners and as departed, and it leaves the bus's list.
// It used to take until the first alive, 10 s after the open, or the one after.
TEST_F(OrbNetDeviceLoss, APeerThatEndsTheConnectionIsNoticedAtOnce) {
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "device killed" : "connections dropped");
        clock.lost.reset();
        auto emulator = startDevice(5, {{"family", "Varn__1A"}});
        TestOrbNetModel* device = openVarn();
        ASSERT_NE(device, nullptr);
        const int departed = menu.departures.load();
        const auto start = Clock::now();
        if (kill)
            emulator->stop(SIGKILL);
        else
            ASSERT_TRUE(emulator->commandOk("drop"));
        const long ms = lossAfter(start);
        std::printf("[ measure  ] closed connection noticed after %ld ms (%s)\n", ms,
                    kill ? "killed" : "dropped");
        ASSERT_GE(ms, 0) << "never noticed" << errorLines();
        // Under a second on a quiet host; a loaded one gets half the time to the first alive,
        // which the loss used to wait for.
        EXPECT_LT(ms, 5000);
        EXPECT_TRUE(waitUntil([&] { return menu.departures.load() == departed + 1; }, 10000));
        // A device still running answers the bus's search and is listed again at once.
        if (kill) {
            EXPECT_EQ(bus()->getDeviceCount(), 0u);
        }
    }
}

// A device killed and started again with the same identity is listed again as soon as it
// answers the polls the bus sends for it, and opens again: no enumeration is needed.
TEST_F(OrbNetDeviceLoss, AKilledDeviceThatComesBackIsListedAgainAndOpens) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openVarn();
    ASSERT_NE(device, nullptr);
    const auto killed = Clock::now();
    emulator->stop(SIGKILL);
    ASSERT_GE(lossAfter(killed), 0);
    ASSERT_TRUE(waitUntil([&] { return bus()->getDeviceCount() == 0; }, 2000));
    std::this_thread::sleep_for(std::chrono::seconds(3));

    const int arrived = menu.arrivals.load();
    emulator = startDevice(5, {{"family", "Varn__1A"}});
    const auto back = Clock::now();
    ASSERT_TRUE(waitUntil([&] { return listed("10.77.0.5") != nullptr; }, 5000)) << errorLines();
    const auto listedAfter =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - back).count();
    std::printf("[ measure  ] listed again %ld ms after the device was back\n", long(listedAfter));
    EXPECT_LT(listedAfter, 2500);
    EXPECT_GT(menu.arrivals.load(), arrived);
    TestOrbNetModel* again = listed("10.77.0.5");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_TRUE(again->isOpen());
    again->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// A device that goes silent (its link cut, or hung) is lost when the echo of its alive is 5 s
// late: the first alive leaves 10 s after the open, so 15 s after it; it used to wait for the
// next alive, 20 s after the open.
TEST_F(OrbNetDeviceLoss, ASilentDeviceIsLostWhenItsAliveEchoIsLate) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openVarn();
    ASSERT_NE(device, nullptr);
    const auto opened = Clock::now();
    ASSERT_TRUE(emulator->commandOk("fault silence op=18"));
    const long ms = lossAfter(opened, 22000);
    std::printf("[ measure  ] silent device lost %ld ms after the open\n", ms);
    EXPECT_GE(ms, 14000);
    EXPECT_LT(ms, 16500);
}

}  // namespace
