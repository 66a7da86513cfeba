/*
 * Drives the link with fake devices and reads back what reached them. Opening a device can widen
 * the engine's shared buffers, a channel write lands in one of those buffers, and a clock tick
 * sends them to the open devices and flushes. Device searches run on another thread until their
 * end is reported, so those tests hold or fence the search job before they look at its results.
 * The last tests check the bus choices of the software profile and the starting of the clock,
 * whose state is static.
 */
#include "HardwareLink/QorManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "Effects/EffectEngine.h"
#include "FakeLinkedDevice.h"
#include "HardwareLink/CustomSoftwareProfile.h"
#include "HardwareLink/DMXManager.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Runtime/Qor_Object.h"
#include "Tarnwick/DMXTimer.h"

using namespace Plendra;

namespace {

// The order of the members matters: the engine is built from the store, and the link from the
// engine and the notice slot. Destruction runs in reverse, so the link goes before the three it
// was built on.
class QorManagerTest : public ::testing::Test {
protected:
    StoreTest::TempStore store;
    EffectEngine engine{store.manager};
    OutputNoticeSlot notices;
    QorManager link{engine, notices};
    std::vector<std::string> lines;

    void SetUp() override {
        link.logSink = [this](const std::string& l) { lines.push_back(l); };
    }
    std::shared_ptr<FakeLinkedDevice> device(int64_t universes, bool open = true) {
        return std::make_shared<FakeLinkedDevice>(universes, open);
    }
    // Keeps the order of sending and any repeats, so a comparison also fails on a universe sent
    // twice or out of turn.
    static std::vector<int64_t> universesOf(
        const std::vector<std::pair<int64_t, LinkedDevice::Frame>>& sent) {
        std::vector<int64_t> out;
        for (const auto& s : sent) out.push_back(s.first);
        return out;
    }
};

// The count follows the widest device, not the sum or the latest: widths 1, 2, 1 and 2 again give
// 1, 2, 2 and 2 buffers.
TEST_F(QorManagerTest, BuffersGrowToTheWidestOpenedDeviceAndDevicesAreListedOnce) {
    auto one = device(1), two = device(2), late = device(1);
    link.deviceBecameOpen(one);
    EXPECT_EQ(link.bufferCount(), 1u);
    link.deviceBecameOpen(two);
    EXPECT_EQ(link.bufferCount(), 2u);
    link.deviceBecameOpen(late);
    link.deviceBecameOpen(two);  // reported Open twice
    EXPECT_EQ(link.bufferCount(), 2u);
    EXPECT_EQ(engine.dmxBuffers.size(), 2u);
    EXPECT_EQ(link.devices(), (std::vector<QorManager::DeviceRef>{one, two, late}));
    // The second report adds no second entry to the list but does ask the device for its output
    // mode again, hence two calls.
    EXPECT_EQ(two->outputModeCalls, 2);

    // A device claiming more universes than any interface has is held to 64; none is none.
    auto wild = device(1 << 30), none = device(-5);
    link.deviceBecameOpen(wild);
    link.deviceBecameOpen(none);
    EXPECT_EQ(link.bufferCount(), 64u);
    // With -5 universes there is nothing to send to, so the device is not even asked to switch to
    // output.
    EXPECT_EQ(none->outputModeCalls, 0);
}

// A device that opens but refuses live output would show nothing of the canvas unsaid: the
// output's listeners hear it with the library's reason; the device stays listed.
TEST_F(QorManagerTest, ADeviceThatRefusesLiveOutputIsTold) {
    struct Heard : OutputNoticeSlot::Listener {
        void outputDeviceLost(const std::string&, bool,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {}
        void outputDeviceBack() override {}
        void outputRefused(const std::string& name, const std::string& why) override {
            refused.push_back(name + ": " + why);
        }
        std::vector<std::string> refused;
    } heard;
    // Declared after the listener and so destroyed before it: the registration does not outlive
    // the object it refers to.
    OutputNoticeSlot::Registration registration(notices, heard);
    auto good = device(1), refusing = device(2);
    refusing->refuseOutput = true;
    link.deviceBecameOpen(good);
    EXPECT_TRUE(heard.refused.empty());
    link.deviceBecameOpen(refusing);
    // Exactly one entry: the device that accepted output caused no notice, and the one that
    // refused caused a single one.
    EXPECT_EQ(heard.refused, std::vector<std::string>{"Fake: output refused"});
    EXPECT_EQ(link.devices(), (std::vector<QorManager::DeviceRef>{good, refusing}));
}

TEST_F(QorManagerTest, ChannelWritesOutsideTheBuffersChangeNothing) {
    link.deviceBecameOpen(device(1));
    // The last valid channel of the one buffer. This write must land, which shows that the writes
    // below are dropped for their arguments and not because writing fails altogether.
    link.onDataChange(0, 511, 9);
    // One argument at a time is out of range, just past either end: universe 1 or -1 with one
    // buffer, address 512 or -1, value 256 or -1.
    const std::tuple<int64_t, int64_t, int64_t> ignored[] = {{1, 0, 5},  {-1, 0, 5},  {0, 512, 5},
                                                             {0, -1, 5}, {0, 3, 256}, {0, 3, -1}};
    for (auto [u, a, v] : ignored) link.onDataChange(u, a, v);
    auto values = engine.dmxBuffers.buffer(0)->snapshot();
    // Comparing the whole frame also catches a bad write that was bent into range, such as -1
    // stored as 255 in channel 3.
    LinkedDevice::Frame expected{};
    expected[511] = 9;
    EXPECT_EQ(values, expected);
}

// A device gets the universes that both it and the buffers have: the wide one has four but two
// buffers exist, so it gets 0 and 1, while the narrow one gets 0.
TEST_F(QorManagerTest, ATickSendsEachBufferInOrderToTheOpenDevicesThatHaveItsUniverse) {
    auto wide = device(4), narrow = device(1), closed = device(2, false);
    link.deviceBecameOpen(narrow);
    // This opening is what brings the buffers to two. Devices that are merely added below do not
    // widen them.
    link.deviceBecameOpen(device(2));
    link.addDevice(wide);  // its opening was not seen: only buffers 0 and 1 exist
    link.addDevice(closed);
    link.onDataChange(1, 7, 200);
    link.onTimerTick();
    EXPECT_EQ(universesOf(wide->takeSent()), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(universesOf(narrow->takeSent()), (std::vector<int64_t>{0}));
    EXPECT_TRUE(closed->takeSent().empty());
    // Each open device is flushed once, after all of the tick's frames.
    EXPECT_EQ(wide->flushedAfter, (std::vector<size_t>{2}));
    EXPECT_EQ(narrow->flushedAfter, (std::vector<size_t>{1}));
    EXPECT_TRUE(closed->flushedAfter.empty());
    link.onTimerTick();
    auto sent = wide->takeSent();
    ASSERT_EQ(sent.size(), 2u);
    // The value was written before the first tick and arrives again here: buffers keep their
    // contents and a tick resends them, changed or not.
    EXPECT_EQ(sent[1].second[7], 200);
    // Closed since: nothing more.
    wide->open = false;
    // The device is still in the list; its open state is looked at again on this tick, so closing
    // it is enough to stop the sending.
    link.onTimerTick();
    EXPECT_TRUE(wide->takeSent().empty());
}

// A value set while a tick sends (here by the first device's flush, standing for another
// thread) reaches no device of that tick, or all of them: one tick, one frame. The second
// device's sends wait for that write when they run beside the first's.
TEST_F(QorManagerTest, ConcurrencyTheDevicesOfOneTickGetTheSameFrame) {
    struct Writing : FakeLinkedDevice {
        Writing(EffectEngine& engine, std::atomic<bool>& written)
            : FakeLinkedDevice(2), engine(engine), written(written) {}
        // The value is stored before the flag is raised, so a send that has seen the flag runs
        // when 77 is already in the buffer. A link that read the buffer afresh for the second
        // device would then send 77.
        void flush() override {
            FakeLinkedDevice::flush();
            engine.dmxBuffers.setValue(1, 3, 77);
            written = true;
        }
        EffectEngine& engine;
        std::atomic<bool>& written;
    };
    struct Waiting : FakeLinkedDevice {
        explicit Waiting(std::atomic<bool>& written) : FakeLinkedDevice(2), written(written) {}
        void send(int64_t universe, const Frame& values) override {
            // The limit keeps the test from hanging if the second device is served to its end
            // before the first is flushed.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!written && std::chrono::steady_clock::now() < end) std::this_thread::yield();
            FakeLinkedDevice::send(universe, values);
        }
        std::atomic<bool>& written;
    };
    std::atomic<bool> written{false};
    auto first = std::make_shared<Writing>(engine, written);
    auto second = std::make_shared<Waiting>(written);
    link.deviceBecameOpen(first);
    link.deviceBecameOpen(second);
    link.onTimerTick();
    const auto a = first->takeSent(), b = second->takeSent();
    // Asserted, not expected, because the lines below index the second frame.
    ASSERT_EQ(universesOf(a), (std::vector<int64_t>{0, 1}));
    ASSERT_EQ(universesOf(b), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(a[1].second, b[1].second);
    // The 77 came after this tick's frames were fixed, so both devices still show 0 in that
    // channel.
    EXPECT_EQ(b[1].second[3], 0);
    // The next tick carries it to both.
    written = false;
    // The first device's flush writes 77 once more during this tick, which leaves the buffer as it
    // was.
    link.onTimerTick();
    EXPECT_EQ(first->takeSent()[1].second[3], 77);
    EXPECT_EQ(second->takeSent()[1].second[3], 77);
}

TEST_F(QorManagerTest, EnumerationsDoNotOverlapAndRunOffTheCaller) {
    std::promise<void> release;
    // The first search blocks on this gate inside its callback, so it is certain to be unfinished
    // when the second start is tried.
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> runs{0};
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    link.enumerate = [&, gate] {
        // Stored before the run count rises, so a test that has seen the count also sees the
        // result of this comparison.
        onCaller = std::this_thread::get_id() == caller;
        ++runs;
        gate.wait();
        return true;
    };
    link.addDevice(device(1));
    ASSERT_TRUE(link.startEnumeration());
    // A start that is accepted empties the list, so the device added before it is gone.
    EXPECT_TRUE(link.devices().empty());
    link.addDevice(device(1));
    EXPECT_FALSE(link.startEnumeration());  // refused: the list is not emptied again
    EXPECT_EQ(link.devices().size(), 1u);
    release.set_value();
    link.onEndEnumerate();
    EXPECT_FALSE(link.isEnumerating());
    // The comma raises the count and then returns true, so this search succeeds at once without
    // the gate.
    link.enumerate = [&] { return ++runs, true; };
    EXPECT_TRUE(link.startEnumeration());
    link.onEndEnumerate();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (runs < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Both searches really ran, so the flag checked next is false by comparison and not merely by
    // its initial value.
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(onCaller);
    link.onBusError();
    // The whole log is compared, so this also shows that the two searches before it wrote no line.
    EXPECT_EQ(lines, std::vector<std::string>{"bus Error Warning"});
}

// A search the library refuses at its start never reports its end: the link ends it and tells
// why. One that timed out (its end still comes) or whose bus failed (its end came) is not told.
TEST_F(QorManagerTest, ASearchRefusedAtItsStartEndsAndIsToldWithTheLibrarysText) {
    // The refusal arrives on the thread that runs the search while the test reads the list on its
    // own, hence the mutex.
    struct Heard final : OutputNoticeSlot::Listener {
        std::mutex mutex;
        std::vector<std::string> refusals;
        void outputDeviceLost(const std::string&, bool,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {}
        void outputDeviceBack() override {}
        void enumerationRefused(const std::string& why) override {
            std::lock_guard lock(mutex);
            refusals.push_back(why);
        }
    } heard;
    const OutputNoticeSlot::Registration registration{notices, heard};
    // Whether the callback reports the end of the search before it fails, and whether the listener
    // should hear of the failure.
    struct Case {
        Qor_ErrorCode code;
        bool ended, told;
    };
    const Case cases[] = {{Qor_Error_UsageError, false, true},
                          {Qor_Error_System_OutOfMemory, false, true},
                          {Qor_ErrorCode(17), false, false},
                          {Qor_ErrorCode(62), true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        {
            std::lock_guard lock(heard.mutex);
            heard.refusals.clear();
        }
        link.enumerate = [&] {
            if (c.ended) link.onEndEnumerate();
            Qor_Object::setErrorD(c.code, "refused for the test");
            return false;
        };
        ASSERT_TRUE(link.startEnumeration());
        // The serial queue's next job runs only once this one is over.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Waits only where the link has to end the search by itself. In the other cases the search
        // may rightly still count as running, and the call below ends it.
        while (c.told && link.isEnumerating() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        link.onEndEnumerate();
        std::atomic<bool> fence{false};
        // The assignment yields true, so the callback raises the fence and reports success. Once
        // the fence is up, the failed search before it is over and a notice it gave is already in
        // the list.
        link.enumerate = [&] { return fence = true; };
        ASSERT_TRUE(link.startEnumeration());
        while (!fence && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(fence);
        std::lock_guard lock(heard.mutex);
        ASSERT_EQ(heard.refusals.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(heard.refusals[0].find("refused for the test"), std::string::npos);
        }
        // Ends the fence's own search; otherwise the start in the next case would be refused as
        // overlapping.
        link.onEndEnumerate();
    }
}

// Devices open and channel values change on library threads while the clock ticks.
TEST_F(QorManagerTest, ConcurrencyTicksSendWhileDevicesOpenAndValuesChange) {
    std::vector<std::shared_ptr<FakeLinkedDevice>> all;
    // Widths run 1, 2, 3, 4 and then again, so buffers grow during the first four openings and
    // stay at four for the rest.
    for (int i = 0; i < 8; ++i) all.push_back(device(1 + i % 4));
    std::atomic<bool> done{false};
    std::thread ticker([&] {
        while (!done) link.onTimerTick();
    });
    std::thread writer([&] {
        // Early writes may name a universe that has no buffer yet; those are ignored, so the
        // writer need not wait for the devices.
        for (int k = 0; k < 20000; ++k) link.onDataChange(k % 4, k % 512, k % 256);
    });
    for (const auto& d : all) {
        link.deviceBecameOpen(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    done = true;
    ticker.join();
    EXPECT_EQ(link.bufferCount(), 4u);
    // Both threads have been joined, so this tick runs alone and its frames are the last ones in
    // every device's record.
    link.onTimerTick();
    for (const auto& d : all) {
        auto sent = d->takeSent();
        ASSERT_GE(sent.size(), size_t(d->universes.load()));
        // Universes go out in ascending order, so a device with three ends on universe 2.
        EXPECT_EQ(sent.back().first, d->universes - 1);
    }
}

}  // namespace

namespace {

TEST(CustomSoftwareProfile, OnlyTheNetworkBusAndEveryManualChange) {
    CustomSoftwareProfile profile;
    using Bus = Qorvane::Qor_BusType;
    for (auto [bus, supported] : {std::pair{Bus::OrbUsb, false},
                                  {Bus::OrbUsbSecondary, false},
                                  {Bus::OrbNet, true},
                                  {Bus::ArtNet, false},
                                  {Bus::NotSet, false}}) {
        EXPECT_EQ(profile.getBusSupport(bus), supported) << int(bus);
        EXPECT_TRUE(profile.updateDeviceListOnManualChange(bus));
    }
    EXPECT_TRUE(profile.enumerateUsedDevice());
    EXPECT_FALSE(profile.enumerateCloseAllDevices());
}

// The clock's state is static and outlives a test, so it is reset at the start and again at the
// end.
TEST(DMXManager, StartsTheClockOnceAndAgainAfterItStopped) {
    Tarnwick::DMXTimer::reset();
    std::vector<std::string> lines;
    auto sink = [&](const std::string& l) { lines.push_back(l); };
    DMXManager::startDMXTimer(sink);
    EXPECT_TRUE(Tarnwick::DMXTimer::isStart());
    DMXManager::startDMXTimer(sink);  // runs already: nothing, no failure line
    EXPECT_TRUE(lines.empty());
    Tarnwick::DMXTimer::stopThread();
    // After a stop the same call must start the clock again, so the check for a running clock
    // cannot be a flag that is set once.
    DMXManager::startDMXTimer(sink);
    EXPECT_TRUE(Tarnwick::DMXTimer::isStart());
    Tarnwick::DMXTimer::reset();
}

}  // namespace
