#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/TestDevice.h"

// The app-facing objects over a fresh library inside a network namespace of the test's own
// (nothing an enumeration sends leaves it), with one test device registered as the library
// registers its devices; deleting it ends it as the library ends a device (state 12).
class QorvaneLibraryFixture : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qor = &Qorvane::Qor::libQRV();
        device = new TestDevice("ORB:Parvo11A:41");
        device->setDmxIoSupported(true);
        handle = Qor_CWrapper::handleFor(device);
    }
    void TearDown() override {
        endDevice();
        OrbNetBusFixture::TearDown();
    }
    void endDevice() {
        if (device) Qor_Device::DeleteDeviceAndNull(device);
        device = nullptr;
    }
    std::shared_ptr<Qorvane::Qor_Device> wrapper() {
        return Qorvane::Qor_DeviceCache::deviceWrapperForHandle(handle);
    }

    Qorvane::Qor* qor = nullptr;
    TestDevice* device = nullptr;
    uint64_t handle = QOR_NO_HANDLE;
};

// A device-state listener that records what it is told.
struct RecordingStateListener : Qorvane::DeviceStateChange {
    void onDeviceStateChange(const std::shared_ptr<Qorvane::Qor_Device>& device,
                             Qorvane::Qor_DeviceState oldState,
                             Qorvane::Qor_DeviceState newState) override {
        std::lock_guard<std::mutex> lock(mutex);
        devices.push_back(device);
        changes.push_back({oldState, newState});
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return changes.size();
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<Qorvane::Qor_Device>> devices;
    std::vector<std::pair<Qorvane::Qor_DeviceState, Qorvane::Qor_DeviceState>> changes;
};
