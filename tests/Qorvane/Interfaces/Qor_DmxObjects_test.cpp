#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperTestSupport.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

using Buffer = Qorvane::Qor_DmxSecurisedBuffer;
using Mode = Qorvane::Qor_DmxUniverse::Qor_IoMode;
using Gender = Qorvane::Qor_DmxUniverse::Qor_IoGender;

TEST(QorvaneDmxBuffer, ChannelsSizesAndBounds) {
    CWrapperFixture library;
    Buffer buffer(512);
    EXPECT_EQ(buffer.getSize(), 512);
    for (int64_t channel : {int64_t{0}, int64_t{255}, int64_t{511}})
        EXPECT_EQ(buffer.getValue(channel), 0) << channel;
    buffer.setValue(511, 200);
    EXPECT_EQ(buffer.getValue(511), 200);
    CWrapperFixture::clearError();
    buffer.setValue(512, 9);
    EXPECT_EQ(buffer.getValue(512), 0);
    EXPECT_EQ(CWrapperFixture::lastError(), 23);
    // Outside the unsigned 32-bit range nothing reaches the library.
    for (int64_t outside : {int64_t{-1}, int64_t{1} << 32}) {
        CWrapperFixture::clearError();
        buffer.setValue(outside, 9);
        buffer.setSize(outside);
        EXPECT_EQ(buffer.getValue(outside), 0);
        EXPECT_EQ(CWrapperFixture::lastError(), 0);
    }
    EXPECT_EQ(buffer.getSize(), 512);

    for (int64_t c = 0; c < 512; ++c) buffer.setValue(c, static_cast<uint8_t>(c + 1));
    buffer.setSize(256);
    buffer.setSize(512);
    EXPECT_EQ(buffer.getValue(255), 0);  // 256 & 0xFF
    EXPECT_EQ(buffer.getValue(254), 255);
    EXPECT_EQ(buffer.getValue(256), 0);
    EXPECT_EQ(buffer.getValue(511), 0);

    CWrapperFixture::clearError();
    Buffer refused(-1);
    EXPECT_EQ(CWrapperFixture::lastError(), 23);
    EXPECT_EQ(refused.getSize(), 0);
}

TEST(QorvaneDmxBuffer, AWholeFrameInOneCallOrNothing) {
    CWrapperFixture library;
    Buffer buffer(512);
    std::vector<uint8_t> frame(512);
    for (size_t c = 0; c < frame.size(); ++c) frame[c] = static_cast<uint8_t>(c * 7 + 1);
    buffer.setValues(0, frame);
    EXPECT_EQ(buffer.getValue(0), 1);
    EXPECT_EQ(buffer.getValue(511), static_cast<uint8_t>(511 * 7 + 1));
    CWrapperFixture::clearError();
    buffer.setValues(1, frame);  // one past the end: refused whole
    EXPECT_EQ(CWrapperFixture::lastError(), 23);
    EXPECT_EQ(buffer.getValue(1), 8);
    CWrapperFixture::clearError();
    buffer.setValues(-1, frame);
    EXPECT_EQ(CWrapperFixture::lastError(), 0);
    buffer.setValues(510, std::vector<uint8_t>{9, 9});
    EXPECT_EQ(buffer.getValue(510), 9);
    EXPECT_EQ(buffer.getValue(511), 9);
}

// The block the library returns is freed (the leak checker would see it) and nothing is
// printed; the buffer's handle goes back with the object.
TEST(QorvaneDmxBuffer, CopyFromPrintsNothingAndReleaseHandsTheBufferBack) {
    CWrapperFixture library;
    uint64_t handle = 0;
    {
        Buffer buffer(64);
        handle = buffer.getHandle();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        buffer.copyFrom(32);
        buffer.copyFrom(64);
        buffer.copyFrom(-5);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(buffer.getSize(), 64);
    }
    CWrapperFixture::clearError();
    EXPECT_EQ(Qor_DmxSecuredBuffer_getSize(handle), 0u);
    EXPECT_EQ(CWrapperFixture::lastError(), 68);
}

class QorvaneDmx : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        deviceHandle = Qor_CWrapper::handleFor(orb);
        device = std::make_shared<Qorvane::Qor_Device>(deviceHandle);
        ASSERT_TRUE(device->open(true));
        dmx = device->getInterface<Qorvane::Qor_DmxIoInterface>(Qorvane::Qor_InterfaceType::DmxIo);
        ASSERT_NE(dmx, nullptr);
    }
    void TearDown() override {
        dmx.reset();
        device.reset();
        Qor_Device::DeleteDeviceAndNull(orb);
    }
    TestOrbDevice* orb = new TestOrbDevice();
    uint64_t deviceHandle = 0;
    std::shared_ptr<Qorvane::Qor_Device> device;
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx;
};

TEST_F(QorvaneDmx, UniversesOfTheInterface) {
    EXPECT_EQ(dmx->getInterfaceName(), "DMX512 Input/Output");
    EXPECT_EQ(dmx->getUniversesCount(), 2);
    EXPECT_EQ(dmx->operatorr(9), 1);
    EXPECT_EQ(dmx->countUniverseList(), 0);
    auto first = dmx->getDmxUniverse(0), again = dmx->getDmxUniverse(0);
    EXPECT_NE(first, again);
    EXPECT_EQ(first->getHandle(), again->getHandle());
    EXPECT_EQ(dmx->countUniverseList(), 0);
    EXPECT_EQ(first->getOwnerDevice(), deviceHandle);
    EXPECT_EQ(dmx->getDmxUniverse(1)->getIndexInDevice(), 1);
    EXPECT_EQ(first->getIoGender(), Gender::qor_Female);
    EXPECT_TRUE(dmx->areAllPortsFemale());

    // The channel count is the interface's to answer, for the universe index asked.
    clearError();
    EXPECT_EQ(first->getChannelCount(0), 512);
    EXPECT_EQ(first->getChannelCount(1), 512);
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(first->getChannelCount(2), 0);
    EXPECT_EQ(Qorvane::Qor_DmxUniverse(first->getHandle()).getChannelCount(0), 0);
    EXPECT_EQ(lastError(), 68);

    // One past the last: every call fails as an unknown handle.
    for (int64_t index : {int64_t{2}, int64_t{-1}, int64_t{1} << 33}) {
        auto missing = dmx->getDmxUniverse(index);
        EXPECT_EQ(missing->getHandle(), QOR_NO_HANDLE) << index;
        clearError();
        EXPECT_EQ(missing->getIoMode(), Mode::qor_NotSet) << index;
        EXPECT_EQ(missing->getIoGender(), Gender::qor_Unknown) << index;
        EXPECT_FALSE(missing->setIoMode(Mode::qor_Output));
        EXPECT_FALSE(missing->sendDMX(Buffer(512)));
        EXPECT_EQ(lastError(), 68);
    }
}

TEST_F(QorvaneDmx, FramesLeaveOnlyInOutputModeAndLiveMode) {
    auto universe = dmx->getDmxUniverse(0);
    Buffer frame(512);
    frame.setValue(0, 44);
    frame.setValue(511, 7);
    EXPECT_FALSE(universe->sendDMX(frame));  // not in live DMX mode
    ASSERT_TRUE(orb->setMode(Qor_OrbDevice::Mode_DmxInOut));
    ASSERT_TRUE(universe->setIoMode(Mode::qor_Input));
    EXPECT_EQ(universe->getIoMode(), Mode::qor_Input);
    EXPECT_FALSE(universe->sendDMX(frame));
    EXPECT_TRUE(orb->universe(0)->lastFrame.empty());
    EXPECT_TRUE(universe->isIoModeSupported(Mode::qor_Output));
    ASSERT_TRUE(universe->setIoMode(Mode::qor_Output));
    EXPECT_TRUE(universe->sendDMX(frame));
    ASSERT_EQ(orb->universe(0)->lastFrame.size(), 512u);
    EXPECT_EQ(orb->universe(0)->lastFrame[0], 44);
    EXPECT_EQ(orb->universe(0)->lastFrame[511], 7);

    // A mode the enumeration has no case for reads as not set.
    ASSERT_TRUE(orb->universe(1)->setIoMode(Qor_DmxUniverse::IoMode_Rdm));
    EXPECT_EQ(dmx->getDmxUniverse(1)->getIoMode(), Mode::qor_NotSet);
}

// The tick's calls from four threads while the device goes: each call answers or fails as
// an unknown handle, none touches a universe that is gone.
TEST_F(QorvaneDmx, TickConcurrencyWhileTheDeviceIsDestroyed) {
    ASSERT_TRUE(orb->setMode(Qor_OrbDevice::Mode_DmxInOut));
    ASSERT_TRUE(dmx->getDmxUniverse(0)->setIoMode(Mode::qor_Output));
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            Buffer frame(512);
            ++running;
            for (int tick = 0; tick < 100000; ++tick) {
                auto universe = dmx->getDmxUniverse(t % 2);
                for (int c = 0; c < 16; ++c) frame.setValue(c, static_cast<uint8_t>(tick));
                universe->sendDMX(frame);
                if (universe->getHandle() == QOR_NO_HANDLE) break;
            }
        });
    while (running < 4) std::this_thread::yield();
    Qor_Device::DeleteDeviceAndNull(orb);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(dmx->getUniversesCount(), 0);
}

}  // namespace
