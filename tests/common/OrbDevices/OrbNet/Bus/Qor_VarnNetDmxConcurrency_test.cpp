#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "common/OrbDevices/OrbNet/Varn/VarnNetFixture.h"

// Live frames of a Varn 1A against slow commands and a close: the frames take their own lock,
// not the device's mutex that a command holds while it waits for the device.
class VarnNetDmxConcurrency : public VarnNetFixture {
protected:
    static constexpr unsigned Universes = 6;

    Qor_Varn1ANet* openVarn() {
        startVarn("Varn__1A");
        if (!emulator->waitReady() || enumerateQuickly(600) != 1) return nullptr;
        auto* device = listedVarn<Qor_Varn1ANet>();
        if (!device || !device->open(true)) return nullptr;
        for (unsigned u = 0; u < Universes; ++u) {
            universes.push_back(device->getDmxUniverse(u));
            if (!universes.back()) return nullptr;
            frames.emplace_back(512);
            for (uint32_t c = 0; c < 512; ++c) frames.back().setValue(c, c + u);
        }
        return device;
    }
    bool tick() {
        bool ok = true;
        for (unsigned u = 0; u < Universes; ++u) ok = universes[u]->sendDmx(frames[u]) && ok;
        return ok;
    }

    std::vector<Qor_DmxUniverse*> universes;
    std::vector<Qor_DmxSecuredBuffer> frames;
};

// The record write answered 1 s late keeps storeSettings in the device's mutex; the ticks at
// 40 ms go on meanwhile, each reaches the device, and the store still succeeds.
TEST_F(VarnNetDmxConcurrency, FramesKeepLeavingDuringSlowStore) {
    Qor_Varn1ANet* device = openVarn();
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    // Already playing: the first frame switches the link's encryption on over the channel.
    ASSERT_TRUE(tick()) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= Universes; }, 3000));
    ASSERT_TRUE(emulator->commandOk("fault late op=10 param=1000 count=1"));
    const size_t before = emulator->records("dmx").size();
    device->setConfigDirty();
    std::atomic<bool> storing{true}, stored{false};
    std::thread store([&] {
        stored = device->storeSettings(true);
        storing = false;
    });
    // The write is on its way: the store holds the mutex until the late answer.
    const bool writing = waitUntil([&] { return !framesOf(10).empty(); }, 3000);
    unsigned ticksDuringStore = 0, failed = 0;
    std::string failure;
    auto due = std::chrono::steady_clock::now();
    for (int t = 0; t < 100 && storing; ++t) {
        if (!tick() && failed++ == 0) failure = Qor_Object::getLastErrorDescription();
        if (storing) ++ticksDuringStore;
        due += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(due);
    }
    store.join();
    ASSERT_TRUE(writing) << "the record write never reached the device";
    EXPECT_TRUE(stored) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0u, failed) << failure;
    // About 25 ticks fit in the late second; a frame waiting on the store makes it one.
    EXPECT_GE(ticksDuringStore, 8u);
    const size_t expected = before + size_t(ticksDuringStore) * Universes;
    EXPECT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= expected; }, 5000))
        << emulator->records("dmx").size() << " of " << expected;
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Frames from two threads while the device closes: none uses the freed socket, and after the
// close every frame is refused as not open.
TEST_F(VarnNetDmxConcurrency, CloseWhileSendingIsSafe) {
    Qor_Varn1ANet* device = openVarn();
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    std::atomic<bool> closed{false};
    std::atomic<unsigned> sentBeforeClose{0}, refusedAfterClose{0}, sentAfterClose{0};
    std::atomic<int> lastError{Qor_Error_NoError};
    auto sender = [&](unsigned first) {
        for (int i = 0; i < 20000; ++i) {
            const bool after = closed;
            const unsigned u = (first + unsigned(i)) % Universes;
            const bool sent = universes[u]->sendDmx(frames[u]);
            if (!after) {
                if (sent) ++sentBeforeClose;
            } else if (sent) {
                ++sentAfterClose;
            } else {
                ++refusedAfterClose;
                lastError = Qor_Object::getLastError();
            }
            if (refusedAfterClose >= 40) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    std::thread a(sender, 0), b(sender, 3);
    ASSERT_TRUE(waitUntil([&] { return sentBeforeClose >= 50; }, 5000));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    closed = true;
    a.join();
    b.join();
    EXPECT_EQ(0u, sentAfterClose);
    EXPECT_GE(refusedAfterClose, 40u);
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, lastError.load());
    EXPECT_NE(Qor_DeviceState_Open, device->getDeviceState());
}
