#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Drune2Panel.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

size_t portReads(const ScriptedUsbTransfert& transfer) {
    size_t count = 0;
    for (const auto& control : requestsOf(transfer, 0x08))
        if (control.requestType == 0xC0) ++count;
    return count;
}

class Recorder : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int value) override {
        port = value;
        ++ports;
    }
    void onButtonsChange(std::vector<bool> states) override {
        pressedLeft = states.size() > 1 && states[1];
        ++buttons;
    }
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
    std::atomic<unsigned> port{0}, ports{0}, buttons{0};
    std::atomic<bool> pressedLeft{false};
};

// An open Drune2A polled on a pool of the test's own.
struct PolledPanel : Drune2Panel<Qor_Drune2A> {
    PolledPanel() {
        device->setPollingPool(&pool);
        opened = device->open(true);
    }
    // The device goes before its pool.
    ~PolledPanel() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
        device = nullptr;
        pool.waitForAllJobsDone(2000);
    }
    Qor_ThreadPool pool{2};
    bool opened = false;
};

TEST(Drune2PortPollingConcurrency, AHundredReadersShareOneReadPerPeriod) {
    PolledPanel panel;
    ASSERT_TRUE(panel.opened) << Qor_Object::getLastErrorDescription();
    panel.transfer->script(0x08, {Reply{{0xFE, 0xFF}}});
    panel.transfer->clearLog();
    std::atomic<bool> go{false}, stop{false};
    std::atomic<unsigned> wrong{0}, calls{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 100; ++i)
        readers.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < 400 && !stop; ++n) {
                unsigned value = 0;
                if (!panel.device->readPort(value) || value != 0x01) ++wrong;
                ++calls;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    const auto start = std::chrono::steady_clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    for (std::thread& reader : readers) reader.join();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    const size_t reads = portReads(*panel.transfer);
    EXPECT_GE(calls.load(), 1000u);
    EXPECT_EQ(wrong.load(), 0u);
    EXPECT_GE(reads, 1u);
    // At most one USB read per 10 ms period, whatever the number of callers.
    EXPECT_LE(reads, size_t(elapsed / 10 + 1)) << elapsed << " ms";
}

TEST(Drune2PortPollingConcurrency, ListenersHearChangesAndNothingAfterAFailedRead) {
    PolledPanel panel;
    ASSERT_TRUE(panel.opened);
    panel.transfer->script(0x08, {Reply{{0xFF, 0xFD}}});
    Recorder first, second;
    panel.device->addChangeInputListener(&first);
    panel.device->addChangeInputListener(&second);
    // Bounded only so that a poll that never tells fails in place of hanging.
    for (int i = 0; i < 2500 && !first.pressedLeft; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(first.pressedLeft.load());
    // Removing one of two listeners keeps the polling for the other.
    panel.device->removeChangeInputListener(&second);
    EXPECT_TRUE(panel.device->isPollingScheduled());
    // A read that fails without closing the device tells the listener nothing: its buttons
    // are not read as released from bytes nobody received.
    panel.transfer->script(0x08, {Reply{{}, Qor_Error_System_PermissionDenied}});
    const auto readsAfter = [&](size_t count) {
        for (int i = 0; i < 5000 && portReads(*panel.transfer) < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return portReads(*panel.transfer) >= count;
    };
    // A read on the failing reply has run (two, so that one begun before the script is past).
    panel.transfer->clearLog();
    ASSERT_TRUE(readsAfter(2));
    panel.transfer->clearLog();
    const unsigned buttons = first.buttons, ports = first.ports;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(readsAfter(10)) << "the polling goes on";
    const size_t reads = portReads(*panel.transfer);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    EXPECT_EQ(first.buttons.load(), buttons);
    EXPECT_EQ(first.ports.load(), ports);
    EXPECT_TRUE(first.pressedLeft.load());
    EXPECT_TRUE(panel.device->isOpen());
    // One attempt per 10 ms run, not one more per reading of the listeners.
    EXPECT_LE(reads, size_t(elapsed / 10 + 2)) << elapsed << " ms";
    panel.device->removeChangeInputListener(&first);
    for (int i = 0; i < 5000 && panel.device->isPollingScheduled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(panel.device->isPollingScheduled());
}

}  // namespace
