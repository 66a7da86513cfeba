#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "QorvaneLibraryFixture.h"

namespace Qorvane {
namespace {

using QorvaneLibraryConcurrency = QorvaneLibraryFixture;

// The library ends the device (state 12) on its thread while the app's thread keeps using
// the wrapper: the wrapper forgets every listener and interface, the listener never hears
// of state 12, and nothing the library still calls is gone.
TEST_F(QorvaneLibraryConcurrency, DeviceEndsWhileTheAppThreadUsesItsWrapper) {
    endDevice();
    for (int round = 0; round < 10; ++round) {
        auto* doomed = new TestDevice("ORB:Parvo11A:" + std::to_string(60 + round));
        doomed->setDmxIoSupported(true);
        const uint64_t doomedHandle = Qor_CWrapper::handleFor(doomed);
        const auto device = Qor_DeviceCache::deviceWrapperForHandle(doomedHandle);
        auto kept = std::make_shared<RecordingStateListener>();
        auto churned = std::make_shared<RecordingStateListener>();
        device->addDeviceStateChangeListener(kept);
        std::atomic<bool> stop{false};
        std::atomic<int> loops{0};
        std::thread app([&] {
            while (!stop) {
                device->getInterface<Qor_DmxIoInterface>(Qor_InterfaceType::DmxIo);
                device->addDeviceStateChangeListener(churned);
                device->getDeviceName();
                device->removeDeviceStateChangeListener(churned);
                Qor_DeviceCache::deviceWrapperForHandle(doomedHandle);
                ++loops;
            }
        });
        while (loops < 3) std::this_thread::yield();
        ASSERT_TRUE(doomed->open(true));
        ::Qor_Device::DeleteDeviceAndNull(doomed);
        const int after = loops;
        while (loops < after + 3) std::this_thread::yield();
        stop = true;
        app.join();
        EXPECT_EQ(device->deviceStateListenerCount(), 0u);
        EXPECT_EQ(device->interfaceCount(), 0u);
        for (const auto& listener : {kept, churned}) {
            std::lock_guard<std::mutex> lock(listener->mutex);
            for (const auto& change : listener->changes)
                EXPECT_NE(change.second, Qor_DeviceState::DeviceDestroyed);
        }
        EXPECT_EQ(device, Qor_DeviceCache::deviceWrapperForHandle(doomedHandle));
    }
}

// Library threads announce the device and change its state while the app's thread empties
// the cache by enumerating: every event gets a whole wrapper of the device's handle.
TEST_F(QorvaneLibraryConcurrency, EnumerationsEmptyTheCacheWhileLibraryThreadsLookUp) {
    struct Reregistering : CallBackHotPlug {
        bool onDeviceArrival(const std::shared_ptr<Qor_Device>& device, Qor_SupportState,
                             Qor_BusType, const std::string&, const std::string&) override {
            if (device->getHandle() != expected) ++wrong;
            // As the design app does: its state listener on every wrapper it is given.
            device->removeDeviceStateChangeListener(state);
            device->addDeviceStateChangeListener(state);
            ++arrivals;
            return false;
        }
        bool onDeviceLeft(const std::shared_ptr<Qor_Device>& device, Qor_BusType) override {
            if (device->getHandle() != expected) ++wrong;
            return false;
        }
        void onDeviceListChanged() override {}
        uint64_t expected = 0;
        std::shared_ptr<RecordingStateListener> state = std::make_shared<RecordingStateListener>();
        std::atomic<int> arrivals{0}, wrong{0};
    };
    auto listener = std::make_shared<Reregistering>();
    listener->expected = handle;
    qor->addCallBackHotPlug(listener);
    std::atomic<bool> stop{false};
    std::vector<std::thread> library;
    for (int i = 0; i < 2; ++i)
        library.emplace_back([&] {
            while (!stop) {
                libQRV()->onDeviceArrival(device, Qor_SupportState_Usable, Qor_BusType_OrbNet,
                                          "PARVO11A", "IP: 10.77.0.5");
                libQRV()->onDeviceLeft(device, Qor_BusType_OrbNet);
            }
        });
    std::thread states([&] {
        while (!stop) {
            device->open(true);
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        }
    });
    // On a loaded machine the library threads may not have run yet: enumerations go on (a
    // bounded while) until one arrival came through beside them.
    for (int i = 0; i < 200 || (listener->arrivals.load() == 0 && i < 20000); ++i) {
        qor->enumerate(true, true);
        if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    for (auto& thread : library) thread.join();
    states.join();
    qor->removeCallBackHotPlug(listener);
    EXPECT_GT(listener->arrivals.load(), 0);
    EXPECT_EQ(listener->wrong.load(), 0);
    std::lock_guard<std::mutex> lock(listener->state->mutex);
    for (const auto& wrapper : listener->state->devices) EXPECT_EQ(wrapper->getHandle(), handle);
}

}  // namespace
}  // namespace Qorvane
