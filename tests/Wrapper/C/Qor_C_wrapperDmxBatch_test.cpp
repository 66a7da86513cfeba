#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

std::vector<uint8_t> frame(uint8_t seed) {
    std::vector<uint8_t> values(512);
    for (size_t c = 0; c < values.size(); ++c) values[c] = uint8_t(c * 3 + seed);
    return values;
}

class QorCWrapperDmxBatch : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        const uint64_t device = Qor_CWrapper::handleFor(orb);
        const uint64_t dmxIo = Qor_Device_getInterface(device, 3);
        ASSERT_EQ(Qor_Device_open(device), 1);
        ASSERT_TRUE(orb->setMode(Qor_OrbDevice::Mode_DmxInOut));
        for (uint32_t u = 0; u < 2; ++u) {
            universes[u] = Qor_DmxIoInterface_getDMXUniverse(dmxIo, u);
            ASSERT_EQ(Qor_DmxUniverse_setIoMode(universes[u], 1), 1);
            buffers[u] = Qor_DmxSecuredBuffer_init(512);
            const auto values = frame(uint8_t(u + 1));
            Qor_DmxSecuredBuffer_setValues(buffers[u], 0, values.data(), 512);
        }
    }
    void TearDown() override {
        for (uint64_t buffer : buffers) Qor_dereferenceHandle(buffer);
        Qor_Device::DeleteDeviceAndNull(orb);
    }
    TestOrbDevice* orb = new TestOrbDevice();
    uint64_t universes[2] = {}, buffers[2] = {};
};

TEST_F(QorCWrapperDmxBatch, AWholeFrameInOneCallWithinTheBufferOnly) {
    for (uint32_t c : {0u, 255u, 511u})
        EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffers[0], c), uint8_t(c * 3 + 1));
    const uint8_t tail[13] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7};
    clearError();
    Qor_DmxSecuredBuffer_setValues(buffers[0], 500, tail, 13);  // one past the end
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffers[0], 500), uint8_t(500 * 3 + 1));
    Qor_DmxSecuredBuffer_setValues(buffers[0], 0xFFFFFFF0u, tail, 13);
    EXPECT_EQ(lastError(), 23);
    Qor_DmxSecuredBuffer_setValues(buffers[0], 499, tail, 13);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffers[0], 498), uint8_t(498 * 3 + 1));
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffers[0], 511), 7);
    clearError();
    Qor_DmxSecuredBuffer_setValues(buffers[0], 0, nullptr, 0);
    EXPECT_EQ(lastError(), 0);
    Qor_DmxSecuredBuffer_setValues(buffers[0], 0, nullptr, 1);
    EXPECT_EQ(lastError(), 67);
    Qor_DmxSecuredBuffer_setValues(QOR_NO_HANDLE, 0, tail, 1);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperDmxBatch, EachFrameReachesItsUniverseAsASingleSendWould) {
    ASSERT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, buffers, 2), 1);
    EXPECT_EQ(orb->universe(0)->lastFrame, frame(1));
    EXPECT_EQ(orb->universe(1)->lastFrame, frame(2));
    // The same universe twice in one batch gets both frames, in order.
    const uint64_t twice[2] = {universes[0], universes[0]};
    ASSERT_EQ(Qor_DmxUniverse_sendDmxBatch(twice, buffers, 2), 1);
    EXPECT_EQ(orb->universe(0)->lastFrame, frame(2));
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(nullptr, nullptr, 0), 1);
}

TEST_F(QorCWrapperDmxBatch, ABadEntryFailsOnlyItsOwnFrame) {
    orb->universe(0)->lastFrame.clear();
    orb->universe(1)->lastFrame.clear();
    const uint64_t list[3] = {universes[0], QOR_NO_HANDLE, universes[1]};
    const uint64_t frames[3] = {buffers[0], buffers[0], buffers[1]};
    clearError();
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(list, frames, 3), 0);
    EXPECT_EQ(lastError(), 68);
    EXPECT_EQ(orb->universe(0)->lastFrame, frame(1));
    EXPECT_EQ(orb->universe(1)->lastFrame, frame(2));
    // A buffer handle in the universe's place, a universe in the buffer's.
    const uint64_t swapped[2] = {buffers[0], universes[1]};
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(swapped, universes, 2), 0);
    EXPECT_EQ(lastError(), 68);
    // A universe that drops its frame fails the batch; the others still go.
    orb->universe(0)->dropFrames = true;
    orb->universe(1)->lastFrame.clear();
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, buffers, 2), 0);
    EXPECT_EQ(orb->universe(1)->lastFrame, frame(2));
}

TEST_F(QorCWrapperDmxBatch, ListsAreCheckedBeforeAnythingIsSent) {
    orb->universe(0)->lastFrame.clear();
    clearError();
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, nullptr, 2), 0);
    EXPECT_EQ(lastError(), 67);
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(nullptr, buffers, 2), 0);
    EXPECT_EQ(lastError(), 67);
    // Refused by its count alone, never read or allocated for.
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, buffers, QOR_DMX_BATCH_MAX + 1), 0);
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, buffers, 0xFFFFFFFFu), 0);
    EXPECT_EQ(lastError(), 23);
    EXPECT_TRUE(orb->universe(0)->lastFrame.empty());
}

// Frames given by their values reach their universes as buffers of their sizes holding those
// values would; a bad entry fails only its own frame, and the lists are checked first.
TEST_F(QorCWrapperDmxBatch, FramesGivenByValueGoAsBuffersHoldingThemWould) {
    const auto first = frame(5), second = frame(9);
    const uint8_t* frames[2] = {first.data(), second.data()};
    const uint32_t lengths[2] = {512, 24};
    ASSERT_EQ(Qor_DmxUniverse_sendDmxFrames(universes, frames, lengths, 2), 1);
    const auto byValues0 = orb->universe(0)->lastFrame, byValues1 = orb->universe(1)->lastFrame;
    Qor_DmxSecuredBuffer_setValues(buffers[0], 0, first.data(), 512);
    Qor_DmxSecuredBuffer_setSize(buffers[1], 24);
    Qor_DmxSecuredBuffer_setValues(buffers[1], 0, second.data(), 24);
    ASSERT_EQ(Qor_DmxUniverse_sendDmxBatch(universes, buffers, 2), 1);
    EXPECT_EQ(byValues0, orb->universe(0)->lastFrame);
    EXPECT_EQ(byValues1, orb->universe(1)->lastFrame);
    EXPECT_EQ(byValues1, std::vector<uint8_t>(second.begin(), second.begin() + 24));

    struct Bad {
        uint64_t universe;
        const uint8_t* values;
        uint32_t length;
        int error;
    };
    for (const Bad& bad :
         {Bad{universes[0], first.data(), 513, 23}, Bad{universes[0], nullptr, 5, 67},
          Bad{QOR_NO_HANDLE, first.data(), 512, 68}, Bad{buffers[0], first.data(), 512, 68}}) {
        orb->universe(1)->lastFrame.clear();
        const uint64_t list[2] = {bad.universe, universes[1]};
        const uint8_t* values[2] = {bad.values, second.data()};
        const uint32_t sizes[2] = {bad.length, 512};
        clearError();
        EXPECT_EQ(Qor_DmxUniverse_sendDmxFrames(list, values, sizes, 2), 0) << bad.error;
        EXPECT_EQ(lastError(), bad.error);
        EXPECT_EQ(orb->universe(1)->lastFrame, second) << bad.error;
    }
    // An empty frame is a frame; no list at all is refused before anything goes.
    const uint32_t none[1] = {0};
    const uint8_t* nothing[1] = {nullptr};
    EXPECT_EQ(Qor_DmxUniverse_sendDmxFrames(universes, nothing, none, 1), 1);
    EXPECT_EQ(Qor_DmxUniverse_sendDmxFrames(nullptr, nullptr, nullptr, 0), 1);
    orb->universe(0)->lastFrame.clear();
    for (uint32_t count : {2u, QOR_DMX_BATCH_MAX + 1}) {
        clearError();
        EXPECT_EQ(Qor_DmxUniverse_sendDmxFrames(universes, frames, nullptr, count), 0);
        EXPECT_EQ(lastError(), 67);
    }
    EXPECT_EQ(Qor_DmxUniverse_sendDmxFrames(universes, frames, lengths, QOR_DMX_BATCH_MAX + 1), 0);
    EXPECT_EQ(lastError(), 23);
    EXPECT_TRUE(orb->universe(0)->lastFrame.empty());
}

// Batches running while the device is destroyed: every universe is pinned as a single
// send pins it, so the destruction waits for them and they then answer 68.
TEST_F(QorCWrapperDmxBatch, BatchConcurrencyWhileTheDeviceIsDestroyed) {
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            ++running;
            for (;;) {
                Qor_DmxUniverse_sendDmxBatch(universes, buffers, 2);
                if (Qor_getLastError() == 68) break;
            }
        });
    while (running < 4) std::this_thread::yield();
    Qor_Device::DeleteDeviceAndNull(orb);
    for (auto& thread : threads) thread.join();
}

}  // namespace
