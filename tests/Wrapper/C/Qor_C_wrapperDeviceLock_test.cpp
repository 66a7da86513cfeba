#include "Wrapper/C/Qor_C_wrapperDeviceLock.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Varn/VarnNetFixture.h"

namespace {

std::string take(char* text) {
    std::string copy = text ? text : "";
    Qor_releaseCharBuffer(text);
    return copy;
}

// Every name of the lock table is an exported function: a misspelt one would silently
// leave its call without the lock.
TEST(QorCWrapperDeviceLock, TableNamesExportedFunctions) {
    for (std::string_view name : Qor_CWrapper::kDeviceLockedCalls)
        EXPECT_NE(dlsym(RTLD_DEFAULT, std::string(name).c_str()), nullptr) << name;
    EXPECT_FALSE(Qor_CWrapper::takesDeviceLock("Qor_DmxUniverse_sendDmx"));
}

class QorCWrapperDeviceLockVarn : public VarnNetFixture {
protected:
    void SetUp() override {
        VarnNetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Qor_initCWrapper();
    }
    void TearDown() override {
        Qor_finalizeCWrapper();
        VarnNetFixture::TearDown();
    }
};

// Found from outside with an emulated Varn 1A: a settings store answered 3 s late holds the
// device mutex, and one send through the exported interface waited 6.5 s for it while the
// universe called directly kept sending. The send does not wait for the device.
TEST_F(QorCWrapperDeviceLockVarn, SendDuringLateStoreReturnsPromptly) {
    startVarn("Varn__1A");
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(enumerateQuickly(600), 1u) << errorLines();
    const uint64_t device =
        Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listedVarn<Qor_Varn1ANet>()));
    ASSERT_EQ(Qor_Device_open(device), 1) << Qor_Object::getLastErrorDescription();
    const uint64_t dmxIo = Qor_Device_getInterface(device, Qor_InterfaceType_DmxIo);
    const uint64_t settings = Qor_Device_getInterface(device, Qor_InterfaceType_OrbSettings);
    ASSERT_EQ(Qor_DmxIoInterface_setDmxIoMode(dmxIo), 1);
    const uint64_t universe = Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0);
    ASSERT_EQ(Qor_DmxUniverse_setIoMode(universe, 1), 1);
    const uint64_t frame = Qor_DmxSecuredBuffer_init(512);
    ASSERT_EQ(Qor_DmxUniverse_sendDmx(universe, frame), 1) << Qor_getLastError();

    ASSERT_TRUE(emulator->commandOk("fault late op=10 param=3000 count=1"));
    Qor_OrbSettingsInterface_setName(settings, "Late store");
    std::atomic<bool> storing{true};
    std::thread store([&] {
        Qor_OrbSettingsInterface_storeSettings(settings);
        storing = false;
    });
    const bool writing = waitUntil([&] { return !framesOf(10).empty(); }, 3000);
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    unsigned sends = 0, sent = 0;
    std::string failure;
    while (storing && sends < 200) {
        const auto start = Clock::now();
        const uint8_t ok = Qor_DmxUniverse_sendDmx(universe, frame);
        if (!ok && failure.empty())
            failure = std::to_string(sends) + ": " + take(Qor_getLastErrorDescription());
        sent += ok;
        longest = std::max(longest, Clock::now() - start);
        ++sends;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    store.join();
    ASSERT_TRUE(writing) << "the record write never reached the device";
    // The late answer closes the link in the end (its time-out); the frames before that went.
    EXPECT_GE(sent, 20u) << failure;
    // A send that waited for the store would wait most of its 3 s; a loaded host may stretch
    // one that did not to a few hundred milliseconds.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1500);
    Qor_dereferenceHandle(frame);
    Qor_Device_close(device);
}

}  // namespace
