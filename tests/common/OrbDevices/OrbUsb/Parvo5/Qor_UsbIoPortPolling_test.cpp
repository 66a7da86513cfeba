#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "OrbDevices/OrbUsb/Services/Qor_UsbIoPortDevice.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// A USB model polled through the mixin's own read of request 0x08.
class PolledPortModel : public TestUsbModel, public Qor_UsbIoPortDevice<2> {
public:
    PolledPortModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("PolledPortModel"),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_UsbIoPortDevice<2>(static_cast<Qor_OrbUsbDevice*>(this), true) {}
    unsigned int getButtonCount() const override { return 0; }
    std::string getButtonName(unsigned int) const override { return {}; }
    bool readButtonState(unsigned int, bool&) override { return false; }
};

class CountingListener : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int value) override {
        last = value;
        ++changes;
    }
    void onButtonsChange(std::vector<bool>) override {}
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
    std::atomic<unsigned> last{0};
    std::atomic<unsigned> changes{0};
};

// Polls the condition every 2 ms, at most 3 s.
template <typename F>
bool QorTestWait(F condition) {
    for (int i = 0; i < 1500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

struct PolledDevice {
    PolledDevice()
        : transfer(TestUsbModel::scripted(0x1A2B, "5-1")), device(new PolledPortModel(transfer)) {
        device->setPollingPool(&pool);
    }
    ~PolledDevice() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
        pool.waitForAllJobsDone(2000);
    }
    size_t portReads() const {
        size_t count = 0;
        for (const auto& control : requestsOf(*transfer, 0x08))
            if (control.requestType == 0xC0) ++count;
        return count;
    }
    Qor_ThreadPool pool{2};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    PolledPortModel* device;
};

TEST(UsbIoPortPolling, ReadsWithinThePeriodUseTheLastBytes) {
    PolledDevice polled;
    unsigned value = 7;
    // Right after construction the starting bytes are not taken: the device is asked, and as
    // it is not open yet the read fails.
    EXPECT_FALSE(polled.device->readPort(value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(polled.portReads(), 0u);
    ASSERT_TRUE(polled.device->open(true)) << Qor_Object::getLastErrorDescription();
    // A second read within the period asks nothing. Its window is timed from before the
    // first read, so a pair that a loaded host stretched past the period is tried again
    // rather than taken for one that asked twice.
    constexpr uint32_t period = PolledPortModel::PollingPeriodMs;
    bool inWindow = false;
    for (int attempt = 0; attempt < 20 && !inWindow; ++attempt) {
        polled.transfer->script(0x08, {Reply{{0xFE, 0xFF}}});
        std::this_thread::sleep_for(std::chrono::milliseconds(period + 2));
        const size_t before = polled.portReads();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(polled.device->readPort(value));
        ASSERT_TRUE(polled.device->readPort(value));
        inWindow = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(period);
        if (inWindow) {
            EXPECT_EQ(polled.portReads() - before, 1u);
        }
    }
    EXPECT_TRUE(inWindow) << "no two reads fell within one period";
    EXPECT_EQ(value, 1u);
    // A push of the wrong size changes nothing.
    EXPECT_FALSE(polled.device->updateAllIoPort(std::vector<uint8_t>{0x00}));
    EXPECT_FALSE(polled.device->updateAllIoPort(std::vector<uint8_t>{0, 0, 0}));
    ASSERT_TRUE(polled.device->readPort(value));
    EXPECT_EQ(value, 1u);
    // A read that brings fewer bytes than the port has is no reading: the missing bytes
    // would read as lines pulled low (buttons pressed).
    polled.transfer->script(0x08, {Reply{{0xFE}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(period + 2));
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(polled.device->readPort(value));
    EXPECT_EQ(Qor_Error_Qor_InternalUsbError, Qor_Object::getLastError());
    EXPECT_EQ(polled.device->getState()[1], 0xFF);
}

TEST(UsbIoPortPollingConcurrency, OneChainUnderAddAddRemoveEndedByTheLast) {
    PolledDevice polled;
    ASSERT_TRUE(polled.device->open(true)) << Qor_Object::getLastErrorDescription();
    polled.transfer->script(0x08, {Reply{{0xFD, 0xFF}}});
    CountingListener first, second;
    const auto start = std::chrono::steady_clock::now();
    polled.device->addChangeInputListener(&first);
    polled.device->addChangeInputListener(&second);
    polled.device->removeChangeInputListener(&second);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A loaded host may have let the chain read less by now: it is waited for.
    ASSERT_TRUE(QorTestWait([&] { return first.last.load() == 2u && polled.portReads() >= 3; }));
    EXPECT_TRUE(polled.device->isPollingScheduled());
    // One chain: about one read per 10 ms period, never two chains' worth.
    const size_t reads = polled.portReads();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    EXPECT_LE(reads, size_t(elapsed / 10 + 2)) << elapsed << " ms";
    // Readers on the caller's thread meanwhile.
    std::thread reader([&] {
        for (int i = 0; i < 20; ++i) {
            unsigned value = 0;
            polled.device->readPort(value);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    reader.join();
    polled.device->removeChangeInputListener(&first);
    ASSERT_TRUE(QorTestWait([&] { return !polled.device->isPollingScheduled(); }));
    const size_t after = polled.portReads();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(polled.portReads(), after);
}

TEST(UsbIoPortPollingConcurrency, ATimedOutReadClosesTheDeviceAndEndsTheChain) {
    PolledDevice polled;
    ASSERT_TRUE(polled.device->open(true));
    polled.transfer->script(0x08, {Reply{{}, Qor_Error_Qor_TimeOut}});
    CountingListener listener;
    polled.device->addChangeInputListener(&listener);
    ASSERT_TRUE(QorTestWait([&] { return !polled.device->isPollingScheduled(); }));
    EXPECT_FALSE(polled.device->isOpen());
    polled.device->removeChangeInputListener(&listener);
}

}  // namespace
