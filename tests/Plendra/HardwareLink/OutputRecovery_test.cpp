#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "Effects/EffectEngine.h"
#include "HardwareLink/QorManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"

using namespace Plendra;

namespace {

// Every link is given: `{}` or a list without the designer's side does not compile.
using RecoveryLinks = OutputRecovery::Links;
static_assert(!std::is_default_constructible_v<RecoveryLinks>);
static_assert(!std::is_constructible_v<RecoveryLinks, decltype(RecoveryLinks::listed),
                                       decltype(RecoveryLinks::reopen)>);

using Clock = std::chrono::steady_clock;
// A killed device's loss is told at once, from its closed connection: one seen only by the first
// alive, 10 s after the open (the tests kill soon after it), would come later than this.
constexpr unsigned kLossToldMs = 5000;

long msSince(Clock::time_point start) {
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Ten minutes of beats without the device: the search ends, and the designer is told it is
// no longer available (the menu's row then stops showing it reconnecting), once.
TEST(OutputRecoverySearch, TheSearchThatEndsWithoutTheDeviceSaysSo) {
    std::vector<std::pair<std::string, int64_t>> ended;
    OutputRecovery::Device endedOn;
    OutputRecovery recovery(
        {[] { return std::vector<OutputRecovery::Device>{}; },
         [](const OutputRecovery::Device&, const OutputRecovery::Device&) {
             return OutputRecovery::Reopened::Refused;
         },
         [] { return int64_t(0); }, [](const std::string&, const OutputRecovery::Device&) {}, [] {},
         [&](const std::string& name, int64_t code, const OutputRecovery::Device& device) {
             ended.emplace_back(name, code);
             endedOn = device;
         }});
    const auto lost = std::make_shared<Qorvane::Qor_Device>(0);
    recovery.deviceLost(lost, "ORB:7:1000001", "Hall");
    for (int beat = 0; beat < OutputRecovery::kMaxBeats && recovery.isSearching(); ++beat)
        recovery.beat();
    EXPECT_TRUE(ended.empty());
    recovery.beat();
    EXPECT_FALSE(recovery.isSearching());
    recovery.beat();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, "Hall");
    EXPECT_EQ(ended[0].second, int64_t(Qor_Error_System_Network_is_unreachable));
    EXPECT_EQ(endedOn, lost);
}

// A device that answered but refused the open is looked for again only when the refusal may
// pass by itself: a time-out, a lost link or a busy channel, not a password or a firmware.
TEST(OutputRecoverySearch, OnlyPassingRefusalsAreTriedAgain) {
    for (const int64_t code : {0, 6, 14, 17, 29, 34, 38, 41, 63})
        EXPECT_TRUE(OutputRecovery::retryMayCure(code)) << code;
    for (const int64_t code : {16, 36, 37, 100})
        EXPECT_FALSE(OutputRecovery::retryMayCure(code)) << code;
}

// Keeps arrivals and lets departures go, as the side menu answers.
class MenuHotPlug : public Qorvane::CallBackHotPlug {
public:
    bool onDeviceArrival(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_SupportState,
                         Qorvane::Qor_BusType, const std::string&, const std::string&) override {
        return true;
    }
    bool onDeviceLeft(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_BusType) override {
        return true;
    }
    void onDeviceListChanged() override {}
};

// The emulated Varn 1A at .5, in a namespace of its own so that its link can be cut, opened
// through the link while a clock thread ticks every 40 ms as the DMX clock does.
class OutputRecoveryTest : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        ASSERT_TRUE(Qor_Qorstack::pInstance()->enableBus(Qor_BusType_OrbNet));
        emulator = startVarn();
        ASSERT_EQ(enumerateQuickly(400), 1u) << errorLines();
        Qor_initCWrapper();
        started = true;
        Qorvane::Qor::libQRV().addCallBackHotPlug(menu);
        device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed("10.77.0.5"))));
        ASSERT_TRUE(device);
        link = std::make_unique<QorManager>(engine, notices);
        link->logSink = [](const std::string&) {};
        // As the side menu does: listed, the link told of its states, chosen, opened.
        link->addDevice(device);
        device->addDeviceStateChangeListener(link->deviceStateListener());
        link->setCurrentDevice(device);
        ASSERT_TRUE(device->open(true));
        openedAt = Clock::now();
        ASSERT_TRUE(waitUntil([&] { return link->bufferCount() > 0; }));
        link->onDataChange(0, 5, 77);
        clock = std::thread([this] {
            while (!stopClock) {
                link->onTimerTick();
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });
        ASSERT_TRUE(emulator->waitForRecord("dmx", {{"universe", "0"}}, 10000));
    }
    void TearDown() override {
        stopClock = true;
        if (clock.joinable()) clock.join();
        link.reset();
        if (started) {
            Qorvane::Qor::libQRV().removeCallBackHotPlug(menu);
            device.reset();
            Qorvane::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }
    std::unique_ptr<OrbNetEmulatorProcess> startVarn() {
        return startDevice(5, {{"family", "Varn__1A"}, {"name", "Hall"}}, deviceSide->name());
    }
    // Milliseconds from the start to the first frame of universe 0 the device took after it,
    // by the frame's arrival (a loaded host may keep the device or the test from reading it
    // for a while); -1 when none came within the time.
    long frameAfter(Clock::time_point start, size_t recordsBefore, long withinMs) {
        const auto end = start + std::chrono::milliseconds(withinMs);
        while (Clock::now() < end) {
            const auto frames = emulator->records("dmx");
            for (size_t i = recordsBefore; i < frames.size(); ++i) {
                if (frames[i].get("universe") != "0") continue;
                const long came = frames[i].number("us"), from = emulator->usAt(start);
                return came >= 0 && from >= 0 ? std::max(0L, came - from) / 1000 : msSince(start);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // The designer's side: what the link tells of the output's device.
    struct Designer : OutputNoticeSlot::Listener {
        explicit Designer(OutputRecoveryTest& test) : test(test) {}
        void outputDeviceLost(const std::string& name, bool,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {
            test.lostName = name;
            test.lostAt = Clock::now();
            test.framesAtLoss = test.emulator->records("dmx").size();
            ++test.losses;
        }
        void outputDeviceBack() override { ++test.returns; }
        void outputDeviceNotBack(const std::string& name, int64_t code,
                                 const std::shared_ptr<Qorvane::Qor_Device>& on) override {
            test.notBackDevice = on;
            test.notBackName = name;
            test.notBackCode = code;
            ++test.notBack;
        }
        OutputRecoveryTest& test;
    };

    StoreTest::TempStore store;
    EffectEngine engine{store.manager};
    OutputNoticeSlot notices;
    Designer designer{*this};
    OutputNoticeSlot::Registration attached{notices, designer};
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<MenuHotPlug> menu = std::make_shared<MenuHotPlug>();
    std::shared_ptr<Qorvane::Qor_Device> device;
    std::unique_ptr<QorManager> link;
    std::thread clock;
    std::atomic<bool> stopClock{false};
    std::atomic<int> losses{0}, returns{0}, notBack{0};
    std::atomic<int64_t> notBackCode{0};
    std::string lostName, notBackName;
    std::shared_ptr<Qorvane::Qor_Device> notBackDevice;
    Clock::time_point openedAt, lostAt;
    std::atomic<size_t> framesAtLoss{0};
    bool started = false;
};

// The device killed while its output plays: the designer is told at once; started again
// with the same identity, it takes frames again within 5 s of being back, the same values,
// through a new library device that the link now lists and holds as current.
TEST_F(OutputRecoveryTest, AKilledDeviceStartedAgainGetsTheOutputBack) {
    emulator->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return losses.load() == 1; }, kLossToldMs));
    EXPECT_EQ(lostName, "Hall");
    EXPECT_TRUE(link->isRecoveringOutput());
    std::this_thread::sleep_for(std::chrono::seconds(3));

    emulator = startVarn();
    const auto back = Clock::now();
    const long ms = frameAfter(back, 0, 10000);
    std::printf("[ measure  ] output back %ld ms after the device was\n", ms);
    ASSERT_GE(ms, 0) << errorLines();
    EXPECT_LT(ms, 5000);
    EXPECT_TRUE(waitUntil([&] { return returns.load() == 1; }, 10000));
    EXPECT_FALSE(link->isRecoveringOutput());
    const auto current = link->currentDevice();
    ASSERT_TRUE(current);
    EXPECT_NE(current, device);
    EXPECT_TRUE(current->isOpen());
    ASSERT_EQ(link->devices().size(), 1u);
    EXPECT_EQ(link->devices()[0]->identity(), current.get());
    OrbNetEmulatorProcess::Record frame;
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"universe", "0"}}, 1000, &frame));
    EXPECT_EQ(frame.get("data").substr(10, 2), "4d");  // channel 5 still holds 77
}

// The device's link cut for 8 s while its output plays, from just before the first alive
// (10 s after the open), whose echo the cut holds back: the device is lost in the cut, and
// once the link is back frames reach it again within 5 s (a loss seen only after the link is
// back is recovered within 5 s of it too).
TEST_F(OutputRecoveryTest, ALinkCutForEightSecondsGetsTheOutputBack) {
    std::this_thread::sleep_until(openedAt + std::chrono::milliseconds(9500));
    ASSERT_TRUE(deviceSide->ip("link set vb down"));
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const size_t before = emulator->records("dmx").size();
    ASSERT_TRUE(deviceSide->ip("link set vb up"));
    const auto back = Clock::now();
    const long ms = frameAfter(back, before, 10000);
    std::printf("[ measure  ] output back %ld ms after the link\n", ms);
    ASSERT_GE(ms, 0) << errorLines();
    EXPECT_LT(ms, 5000);
    // The alive sent in the cut finds its echo late (the device lost then) or not at all.
    std::this_thread::sleep_until(openedAt + std::chrono::milliseconds(21000));
    std::printf("[ measure  ] losses %d\n", losses.load());
    if (losses.load() > 0 && lostAt > back) {
        // Lost after the link was back: open again within 5 s of that.
        const long again = frameAfter(lostAt, framesAtLoss.load(), 10000);
        std::printf(
            "[ measure  ] lost %ld ms after the link, output back %ld ms after that\n",
            long(std::chrono::duration_cast<std::chrono::milliseconds>(lostAt - back).count()),
            again);
        EXPECT_GE(again, 0);
        EXPECT_LT(again, 5000);
    }
    EXPECT_TRUE(waitUntil([&] { return returns.load() == losses.load(); }, 5000));
    const size_t later = emulator->records("dmx").size();
    EXPECT_GE(frameAfter(Clock::now(), later, 3000), 0);
}

// The device back but in use by another program refuses the open: a retry each second would
// keep the row reconnecting unseen for ten minutes, so the designer is told why at once and
// the search ends.
TEST_F(OutputRecoveryTest, ADeviceBackThatRefusesTheOpenIsToldAndNotRetried) {
    emulator->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return losses.load() == 1; }, kLossToldMs));
    emulator = startDevice(5, {{"family", "Varn__1A"}, {"name", "Hall"}, {"busy", "1"}},
                           deviceSide->name());
    // Its discovery and refused open take some seconds on a loaded host; a retry each second
    // would go on for ten minutes.
    ASSERT_TRUE(waitUntil([&] { return notBack.load() == 1; }, 30000)) << errorLines();
    EXPECT_EQ(notBackName, "Hall");
    EXPECT_EQ(notBackCode.load(), int64_t(Qor_Error_Qor_DeviceAlreadyInUse));
    // Told of the device that refused, listed in the lost one's row.
    ASSERT_TRUE(notBackDevice);
    EXPECT_NE(notBackDevice, device);
    ASSERT_EQ(link->devices().size(), 1u);
    EXPECT_EQ(link->devices()[0]->identity(), notBackDevice.get());
    EXPECT_FALSE(link->isRecoveringOutput());
    EXPECT_EQ(returns.load(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(notBack.load(), 1);
}

// The designer chose another device (here none) at the very beat a reopen came, before that
// choice ended the search: the link opens nothing and the search ends without a word, whatever
// code an earlier call left on the thread (a device in use elsewhere would show its alert, a
// password its prompt, for the designer's new choice).
TEST_F(OutputRecoveryTest, AReopenOvertakenByTheDesignersChoiceTellsNothing) {
    std::vector<std::pair<std::string, int64_t>> told;
    OutputRecovery search(
        {[this] { return link->libraryDevices(); },
         [this](const auto& found, const auto& lost) { return link->reopen(found, lost); },
         [] { return int64_t(Qorvane::Qor::libQRV().getLastError()); },
         [](const std::string&, const OutputRecovery::Device&) {}, [] {},
         [&](const std::string& name, int64_t code, const OutputRecovery::Device&) {
             told.emplace_back(name, code);
         }});
    search.deviceLost(device, device->getUID(), "Hall");
    // The choice reached the link; its end of this search has not come yet.
    link->setCurrentDevice(nullptr);
    for (const int64_t old : {Qor_Error_Qor_DeviceAlreadyInUse, Qor_Error_InvalidLoginPassword}) {
        Qor_Object::setErrorD(static_cast<Qor_ErrorCode>(old), "left over");
        search.beat();
        EXPECT_TRUE(told.empty()) << told.front().second;
        EXPECT_FALSE(search.isSearching()) << old;
        told.clear();
        search.deviceLost(device, device->getUID(), "Hall");
    }
    EXPECT_FALSE(link->currentDevice());
}

// The device back, but its first open cut short (the link key's exchange dropped once), which a
// retry cures: the next beat opens it again through the library and the output comes back. A
// code an earlier call left on the beat's thread (a device in use elsewhere) is never read as
// this device's refusal.
TEST_F(OutputRecoveryTest, AReopenThatFailedOnceIsTriedAgainAtTheNextBeat) {
    const auto listed = link->libraryDevices;
    link->libraryDevices = [listed] {
        Qor_Object::setErrorD(Qor_Error_Qor_DeviceAlreadyInUse, "left over");
        return listed();
    };
    emulator->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return losses.load() == 1; }, kLossToldMs));
    emulator =
        startDevice(5, {{"family", "Varn__1A"}, {"name", "Hall"}, {"fault", "drop op=15 count=1"}},
                    deviceSide->name());
    const long ms = frameAfter(Clock::now(), 0, 15000);
    std::printf("[ measure  ] output back %ld ms after the device was\n", ms);
    EXPECT_GE(ms, 0) << errorLines();
    EXPECT_TRUE(waitUntil([&] { return returns.load() == 1; }, 10000));
    EXPECT_EQ(notBack.load(), 0) << "told code " << notBackCode.load();
}

// The user choosing none while the device found again is being opened (its link key's
// answer late): the search ends, and that device is not left open beside the user's choice.
TEST_F(OutputRecoveryTest, TheUsersChoiceDuringTheReopenLeavesTheDeviceClosed) {
    emulator->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return losses.load() == 1; }, kLossToldMs));
    emulator = startDevice(
        5, {{"family", "Varn__1A"}, {"name", "Hall"}, {"fault", "late op=15 param=2500 count=1"}},
        deviceSide->name());
    ASSERT_TRUE(emulator->waitForRecord("tcp-in", {{"op", "15"}}, 8000)) << errorLines();
    link->setCurrentDevice(nullptr);
    EXPECT_FALSE(link->isRecoveringOutput());
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    TestOrbNetModel* found = listed("10.77.0.5");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->isOpen());
    EXPECT_EQ(returns.load(), 0);
    EXPECT_FALSE(link->currentDevice());
}

// The user choosing another device (or closing it) ends the search: nothing is reopened.
TEST_F(OutputRecoveryTest, TheUsersChoiceEndsTheSearch) {
    emulator->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return losses.load() == 1; }, kLossToldMs));
    link->setCurrentDevice(nullptr);
    EXPECT_FALSE(link->isRecoveringOutput());
    emulator = startVarn();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(returns.load(), 0);
    EXPECT_FALSE(link->currentDevice());
}

}  // namespace
