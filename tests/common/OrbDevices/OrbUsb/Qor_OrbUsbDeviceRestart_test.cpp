#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Identity = ScriptedUsbTransfert::Identity;
using Reply = ScriptedUsbTransfert::Reply;

std::shared_ptr<ScriptedUsbTransfert> makeDevice(const std::string& path, uint32_t serial,
                                                 const std::string& descriptorSerial) {
    return TestUsbModel::scripted(serial, path, descriptorSerial);
}

class StateRecorder : public Qor_Device::DeviceStateChangeListener {
public:
    void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState state) override {
        std::lock_guard<std::mutex> guard(lock);
        states.push_back(state);
    }
    std::mutex lock;
    std::vector<Qor_DeviceState> states;
};

// A device of the test model opened on a test bus; its restart request makes the
// scripted device leave, and `comeback` (when set) plugs in as its new connection.
struct RestartFixture {
    explicit RestartFixture(bool hotPlug = true, std::string descriptorSerial = "00001A2B")
        : bus(hotPlug) {
        first = makeDevice("7-1", 0x1A2B, descriptorSerial);
        device = new TestUsbModel(first, &bus);
        device->reopenLimitMs = 1200;
        first->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == 0x32 || c.request == 0x01) leave();
            return false;
        });
    }
    ~RestartFixture() {
        bus.settle();
        Qor_Device::DeleteDeviceAndNull(device);
    }
    void leave() {
        bus.unplug(first);
        if (comeback) bus.plug(comeback);
    }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t code) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : first->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }

    TestOrbUsbBus bus;
    std::shared_ptr<ScriptedUsbTransfert> first, comeback;
    TestUsbModel* device;
};

TEST(OrbUsbDeviceRestartConcurrency, RestartWithoutReloadClosesToRestartingUntold) {
    RestartFixture fixture;
    ASSERT_TRUE(fixture.device->open(true));
    StateRecorder recorder;
    fixture.device->addDeviceStateChangeListener(&recorder);
    ASSERT_TRUE(fixture.device->restart(false, false));
    EXPECT_EQ(fixture.requests(0x32).size(), 1u);
    EXPECT_EQ(fixture.device->getDeviceState(), Qor_DeviceState_Restarting);
    fixture.device->removeDeviceStateChangeListener(&recorder);
    EXPECT_TRUE(recorder.states.empty());
    EXPECT_TRUE(fixture.first->mustEmitHotPlugEvent());
}

TEST(OrbUsbDeviceRestartConcurrency, RestartWithReloadBindsAndReopensTheSameObject) {
    RestartFixture fixture;
    fixture.comeback = makeDevice("7-2", 0x1A2B, "1a2b");
    ASSERT_TRUE(fixture.device->open(true));
    ASSERT_TRUE(fixture.device->restart(false, true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(fixture.device->getDeviceState(), Qor_DeviceState_Open);
    EXPECT_EQ(fixture.device->getUsbTransfert(), fixture.comeback);
    EXPECT_FALSE(fixture.first->isOpen());
    EXPECT_EQ(fixture.bus.getDeviceCount(), 0u);  // never announced as a new device
}

TEST(OrbUsbDeviceRestartConcurrency, AReopenThatKeepsAskingToTryAgainEndsInATimeOut) {
    RestartFixture fixture;
    fixture.comeback = makeDevice("7-3", 0x1A2B, "00001A2B");
    fixture.comeback->setOpenError(Qor_Error_TryAgain);
    ASSERT_TRUE(fixture.device->open(true));
    EXPECT_FALSE(fixture.device->restart(false, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(fixture.device->getUsbTransfert(), fixture.comeback);
}

TEST(OrbUsbDeviceRestartConcurrency, ADescriptorSerialFaultRefusesTheReloadAfterTheRequest) {
    RestartFixture fixture(true, "00001A2C");
    ASSERT_TRUE(fixture.device->open(true));
    ASSERT_TRUE(fixture.device->hasDescriptorSerialFault());
    EXPECT_FALSE(fixture.device->restart(false, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(fixture.requests(0x32).size(), 1u);
}

TEST(OrbUsbDeviceRestartConcurrency, AStalledRestartIsNotSupported) {
    RestartFixture fixture;
    ASSERT_TRUE(fixture.device->open(true));
    fixture.first->setResponder(nullptr);
    fixture.first->stallNext(0x32);
    EXPECT_FALSE(fixture.device->restart(false, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(fixture.device->isOpen());
    EXPECT_TRUE(fixture.first->mustEmitHotPlugEvent());
}

TEST(OrbUsbDeviceRestartConcurrency, EnteringTheBootloader) {
    struct Case {
        bool hotPlug, emitHotPlug;
        Qor_ErrorCode failure;
        bool result;
        Qor_DeviceState state;
    } cases[] = {
        {true, true, Qor_Error_NoError, true, Qor_DeviceState_Open},
        {true, false, Qor_Error_NoError, true, Qor_DeviceState_Restarting},
        {false, true, Qor_Error_NoError, true, Qor_DeviceState_Restarting},
        // A pipe error while restarting is taken as sent, after catchUsbError saw it.
        {true, false, Qor_Error_Qor_InternalUsbPipeError, true, Qor_DeviceState_Restarting},
        {true, false, Qor_Error_Qor_InternalUsbError, true, Qor_DeviceState_Restarting},
        {true, false, Qor_Error_System_IoError, false, Qor_DeviceState_Error},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        RestartFixture fixture(c.hotPlug);
        ASSERT_TRUE(fixture.device->open(true));
        if (c.failure != Qor_Error_NoError) {
            fixture.first->setResponder(
                [&](const ScriptedUsbTransfert::Control& control, Reply& reply) {
                    if (control.request != 0x01) return false;
                    reply.error = c.failure;
                    fixture.leave();
                    return true;
                });
            fixture.first->script(0x09, {Reply{std::vector<uint8_t>(4, 0)}});
        }
        EXPECT_EQ(fixture.device->enterBootloaderMode(c.emitHotPlug, 0), c.result);
        fixture.bus.settle();
        EXPECT_EQ(fixture.device->getDeviceState(), c.state);
        const auto sent = fixture.requests(0x01);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].data, std::vector<uint8_t>{0});
    }
}

TEST(OrbUsbDeviceRestartConcurrency, WithoutHotPlugTheDisconnectionIsAPause) {
    RestartFixture fixture(false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(fixture.device->pWaitForDisconnection(nullptr));
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(fixture.device->getReloadTime()));
}

}  // namespace
