#pragma once

#include <cstdint>
#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// Turns one device's state changes into calls of a DeviceStateChange; the end of the device
// (state 12) is not passed on: the device wrapper forgets its listeners and interfaces. By
// then the library has unpublished the device and names it by the all-ones handle, so the
// bridge keeps the wrapper and handle of the device it listens to.
class BindDeviceStateChange : public Qor_Bridge {
public:
    // The device wrapper that registers the bridge, and its handle.
    BindDeviceStateChange(std::shared_ptr<DeviceStateChange> listener,
                          std::weak_ptr<Qor_Device> owner, uint64_t ownerHandle);

    Qor_C_DeviceStateChange* record() { return &_record; }
    const std::shared_ptr<DeviceStateChange>& listener() const { return _listener; }
    std::shared_ptr<Qor_Device> owner() const { return _owner.lock(); }
    uint64_t ownerHandle() const { return _ownerHandle; }

private:
    Qor_C_DeviceStateChange _record{};
    const std::shared_ptr<DeviceStateChange> _listener;
    const std::weak_ptr<Qor_Device> _owner;
    const uint64_t _ownerHandle;
};

}  // namespace Qorvane
