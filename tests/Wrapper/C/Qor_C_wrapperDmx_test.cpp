#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

class QorCWrapperDmx : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        deviceHandle = Qor_CWrapper::handleFor(orb);
        dmxIo = Qor_Device_getInterface(deviceHandle, 3);
        ASSERT_NE(dmxIo, QOR_NO_HANDLE);
    }
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(orb); }
    TestOrbDevice* orb = new TestOrbDevice();
    uint64_t deviceHandle = 0, dmxIo = 0;
};

TEST_F(QorCWrapperDmx, UniversesOfTheInterface) {
    char* name = Qor_DmxIoInterface_getInterfaceName(dmxIo);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "DMX512 Input/Output");
    Qor_releaseCharBuffer(name);
    EXPECT_EQ(Qor_DmxIoInterface_getUniversesCount(dmxIo), 2u);
    const uint64_t first = Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0);
    EXPECT_NE(first, QOR_NO_HANDLE);
    EXPECT_EQ(Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0), first);
    EXPECT_EQ(Qor_DmxUniverse_getIndexInDevice(Qor_DmxIoInterface_getDMXUniverse(dmxIo, 1)), 1u);
    clearError();
    EXPECT_EQ(Qor_DmxIoInterface_getDMXUniverse(dmxIo, 2), QOR_NO_HANDLE);
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(Qor_DmxUniverse_getChannelCount(dmxIo, 0), 512u);
    EXPECT_EQ(Qor_DmxUniverse_getChannelCount(dmxIo, 2), 0u);
    EXPECT_EQ(lastError(), 68);
    EXPECT_EQ(Qor_DmxUniverse_getChannelCount(first, 0), 0u);
    EXPECT_EQ(lastError(), 68);
    EXPECT_EQ(Qor_DmxIoInterface_operator(dmxIo, 9), 1);
    EXPECT_EQ(Qor_DmxUniverse_getOwnerDevice(first), deviceHandle);
    EXPECT_EQ(Qor_DmxUniverse_setIoMode(first, 1), 1);
    EXPECT_EQ(Qor_DmxUniverse_getIoMode(first), 1);
    EXPECT_EQ(Qor_DmxUniverse_isIoModeSupported(first, 1), 1);
    EXPECT_EQ(Qor_DmxUniverse_getTrameCount(first), 0u);
    EXPECT_EQ(Qor_DmxUniverse_getTuning(first), QOR_NO_HANDLE);
    EXPECT_EQ(lastError(), 19);

    // Universe handles go with their device.
    Qor_Device::DeleteDeviceAndNull(orb);
    clearError();
    EXPECT_EQ(Qor_DmxUniverse_getIoMode(first), 0);
    EXPECT_EQ(lastError(), 68);
    EXPECT_EQ(Qor_DmxIoInterface_getUniversesCount(dmxIo), 0u);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperDmx, SendDmxChecksBothHandles) {
    const uint64_t universe = Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0);
    const uint64_t buffer = Qor_DmxSecuredBuffer_init(512);
    for (const auto& [u, b] : std::vector<std::pair<uint64_t, uint64_t>>{
             {QOR_NO_HANDLE, buffer}, {buffer, buffer}, {universe, universe}, {universe, 0}}) {
        clearError();
        EXPECT_EQ(Qor_DmxUniverse_sendDmx(u, b), 0);
        EXPECT_EQ(lastError(), 68);
    }
    EXPECT_EQ(orb->universe(0)->getFramesCount(), 0u);
    Qor_DmxSecuredBuffer_setValue(buffer, 0, 300);
    EXPECT_EQ(Qor_DmxUniverse_sendDmx(universe, buffer), 0);  // not open, not in DMX mode
    ASSERT_EQ(Qor_Device_open(deviceHandle), 1);
    // The test device has no transport to switch; its mode is set directly.
    ASSERT_TRUE(orb->setMode(Qor_OrbDevice::Mode_DmxInOut));
    EXPECT_EQ(Qor_DmxUniverse_setIoMode(universe, 1), 1);
    EXPECT_EQ(Qor_DmxUniverse_sendDmx(universe, buffer), 1);
    ASSERT_FALSE(orb->universe(0)->lastFrame.empty());
    EXPECT_EQ(orb->universe(0)->lastFrame[0], 44);
    // A buffer is the caller's: released like any temporary object.
    Qor_dereferenceHandle(buffer);
    clearError();
    EXPECT_EQ(Qor_DmxSecuredBuffer_getSize(buffer), 0u);
    EXPECT_EQ(lastError(), 68);
}

TEST(QorCWrapperDmxBuffer, BoundsAreTheBuffersAndNothingChangesOnRefusal) {
    CWrapperFixture f;
    const uint64_t buffer = Qor_DmxSecuredBuffer_init(512);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getSize(buffer), 512u);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 511), 0);
    f.clearError();
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 512), 0);
    EXPECT_EQ(f.lastError(), 23);
    Qor_DmxSecuredBuffer_setValue(buffer, 7, 300);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 7), 44);

    // copyFrom arrays are zeros, and so are the channels they land in.
    Qor_DmxSecuredBuffer_setValue(buffer, 100, 9);
    uint8_t* zeros = Qor_DmxSecuredBuffer_copyFromStartChannel(buffer, 100, 2);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(zeros[0] | zeros[1], 0);
    Qor_releaseCharBuffer(reinterpret_cast<char*>(zeros));
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 100), 0);
    f.clearError();
    Qor_DmxSecuredBuffer_setValue(buffer, 511, 5);
    zeros = Qor_DmxSecuredBuffer_copyFromStartChannel(buffer, 0xFFFFFFF0u, 32);
    EXPECT_EQ(f.lastError(), 23);
    DeleteCharPointer(zeros);
    zeros = Qor_DmxSecuredBuffer_copyFrom(buffer, 513);
    EXPECT_EQ(f.lastError(), 23);
    DeleteCharPointer(zeros);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 511), 5);

    std::vector<uint8_t> out(16, 0xEE);
    f.clearError();
    Qor_DmxSecuredBuffer_copyToStartChannel(buffer, 500, out.data(), 13);
    EXPECT_EQ(f.lastError(), 23);
    EXPECT_EQ(out[0], 0xEE);
    Qor_DmxSecuredBuffer_copyToStartChannel(buffer, 500, out.data(), 12);
    EXPECT_EQ(out[11], 5);
    EXPECT_EQ(out[12], 0xEE);
    Qor_DmxSecuredBuffer_copyToSize(buffer, out.data(), 513);
    EXPECT_EQ(f.lastError(), 23);
    Qor_DmxSecuredBuffer_copyTo(buffer, nullptr);
    EXPECT_EQ(f.lastError(), 67);

    const uint64_t big = Qor_DmxSecuredBuffer_init(600);
    const uint64_t small = Qor_DmxSecuredBuffer_init(100);
    Qor_DmxSecuredBuffer_setValue(big, 0, 1);
    Qor_DmxSecuredBuffer_setValue(small, 0, 2);
    f.clearError();
    Qor_DmxSecuredBuffer_copyFromDMXSecuredBuffer(buffer, big);
    EXPECT_EQ(f.lastError(), 23);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 0), 0);
    Qor_DmxSecuredBuffer_copyFromDMXSecuredBuffer(buffer, small);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 0), 2);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 511), 5);

    Qor_DmxSecuredBuffer_setSize(buffer, 600);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 511), 5);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getValue(buffer, 599), 0);
    Qor_DmxSecuredBuffer_setSize(buffer, 100);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getSize(buffer), 100u);
    f.clearError();
    EXPECT_EQ(Qor_DmxSecuredBuffer_init(0xFFFFFFFFu), QOR_NO_HANDLE);
    EXPECT_EQ(f.lastError(), 23);
    Qor_DmxSecuredBuffer_setSize(buffer, 0xFFFFFFFFu);
    EXPECT_EQ(Qor_DmxSecuredBuffer_getSize(buffer), 100u);
    for (uint64_t handle : {buffer, big, small}) Qor_dereferenceHandle(handle);
}

TEST_F(QorCWrapperDmx, SendDmxConcurrencyWhileTheDeviceIsDestroyed) {
    const uint64_t universe = Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0);
    const uint64_t buffer = Qor_DmxSecuredBuffer_init(512);
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            ++running;
            while (true) {
                Qor_DmxUniverse_sendDmx(universe, buffer);
                if (Qor_getLastError() == 68) break;
                Qor_DmxUniverse_getIndexInDevice(universe);
            }
        });
    while (running < 4) std::this_thread::yield();
    Qor_Device::DeleteDeviceAndNull(orb);
    for (auto& thread : threads) thread.join();
    Qor_dereferenceHandle(buffer);
}

}  // namespace
