#pragma once

#include <memory>

#include "Qorvane/Qor_Bridge.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

// Turns one device's state changes into calls of a DeviceStateChange; the end of the device
// (state 12) is not passed on: the device wrapper forgets its listeners and interfaces.
class BindDeviceStateChange : public Qor_Bridge {
public:
    explicit BindDeviceStateChange(std::shared_ptr<DeviceStateChange> listener);

    Qor_C_DeviceStateChange* record() { return &_record; }
    const std::shared_ptr<DeviceStateChange>& listener() const { return _listener; }

private:
    Qor_C_DeviceStateChange _record{};
    const std::shared_ptr<DeviceStateChange> _listener;
};

}  // namespace Qorvane
