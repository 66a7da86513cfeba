#include "Qorvane/Qor_QueuedDeviceStateChange.h"

namespace Qorvane {

void Qor_QueuedDeviceStateChange::onDeviceStateChange(const std::shared_ptr<Qor_Device>& device,
                                                      Qor_DeviceState oldState,
                                                      Qor_DeviceState newState) {
    post(
        [=](DeviceStateChange& target) { target.onDeviceStateChange(device, oldState, newState); });
}

}  // namespace Qorvane
