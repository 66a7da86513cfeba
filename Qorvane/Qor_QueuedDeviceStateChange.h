#pragma once

#include "Qorvane/Qor_Listeners.h"
#include "Qorvane/Qor_QueuedListener.h"

namespace Qorvane {

// A device-state listener whose events reach the target on the app's queue.
class Qor_QueuedDeviceStateChange : public DeviceStateChange,
                                    private Qor_QueuedListener<DeviceStateChange> {
public:
    using Qor_QueuedListener::Qor_QueuedListener;

    void onDeviceStateChange(const std::shared_ptr<Qor_Device>& device, Qor_DeviceState oldState,
                             Qor_DeviceState newState) override;
};

}  // namespace Qorvane
