#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9M.h"
#include "Runtime/Qor_ThreadPool.h"
#include "common/OrbDevices/OrbUsb/Parvo9/Parvo9MDevice.h"
#include "support/Usb/ScriptedUsbLog.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

class PortListener : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int value) override {
        last = value;
        ++changes;
    }
    void onButtonsChange(std::vector<bool> states) override {
        buttonTwo = states.size() == 3 && states[2];
    }
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
    std::atomic<unsigned> last{0};
    std::atomic<unsigned> changes{0};
    std::atomic<bool> buttonTwo{false};
};

// Polls the condition every 2 ms, at most 3 s.
template <typename F>
bool waitFor(F condition) {
    for (int i = 0; i < 1500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

size_t portReads(const ScriptedUsbTransfert& transfer) {
    size_t count = 0;
    for (const auto& control : requestsOf(transfer, 0x08))
        if (control.requestType == 0xC0) ++count;
    return count;
}

// Listeners come and go while other threads read the ports: one polling chain runs from the
// first listener to the removal of the last one, whatever was removed in between, and stops
// by itself when the device closes.
TEST(Parvo9MPortsConcurrency, OnePollingChainEndedByTheLastListener) {
    Qor_ThreadPool pool{2};
    Parvo9MDevice<Qor_Parvo9M> parvo(780000);
    parvo.device->setPollingPool(&pool);
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    parvo.transfer->script(0x08, {Reply{{0xFD, 0xFF, 0xFF}}});
    PortListener first, second;
    parvo.device->addChangeInputListener(&first);
    parvo.device->addChangeInputListener(&second);
    parvo.device->removeChangeInputListener(&second);
    ASSERT_TRUE(waitFor([&] { return first.last.load() == 2u; }));

    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            for (int i = 0; i < 200 && !stop; ++i) {
                unsigned value = 0;
                bool pressed = false;
                parvo.device->readPort(value);
                parvo.device->readButtonState(2, pressed);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    parvo.transfer->clearLog();
    parvo.transfer->script(0x08, {Reply{{0xFC, 0xFF, 0xFB}}});
    ASSERT_TRUE(waitFor([&] { return first.last.load() == 3u && first.buttonTwo.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_TRUE(parvo.device->isPollingScheduled());
    // Readers and one chain share the 10 ms period: never two chains' worth of reads.
    const size_t reads = portReads(*parvo.transfer);
    EXPECT_GE(reads, 3u);
    EXPECT_LE(reads, 16u);

    parvo.device->removeChangeInputListener(&first);
    ASSERT_TRUE(waitFor([&] { return !parvo.device->isPollingScheduled(); }));
    const size_t after = portReads(*parvo.transfer);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(portReads(*parvo.transfer), after);

    // A new listener starts a chain again; closing the device ends it.
    parvo.device->addChangeInputListener(&second);
    EXPECT_TRUE(parvo.device->isPollingScheduled());
    parvo.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    ASSERT_TRUE(waitFor([&] { return !parvo.device->isPollingScheduled(); }));
    parvo.device->removeChangeInputListener(&second);
    pool.waitForAllJobsDone(2000);
}

}  // namespace
