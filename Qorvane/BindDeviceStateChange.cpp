/*
 * The bridge's record holds one C function that sorts state changes two ways: the end of the
 * device goes to the owning wrapper, any other change to the listener.
 */
#include "Qorvane/BindDeviceStateChange.h"

#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"

namespace Qorvane {
namespace {

void onDeviceStateChange(void* user, uint64_t device, int32_t oldState, int32_t newState) {
    // Pinned: when the device ends, forgetting it unregisters this bridge too, mid-call.
    auto bridge = Qor_Bridge::pin<BindDeviceStateChange>(user);
    if (!bridge) return;
    // Tested before the listener, so the owner is torn down even when the listener is null. An
    // owner already gone leaves nothing to do.
    if (enumFromRaw<Qor_DeviceState>(newState) == Qor_DeviceState::DeviceDestroyed) {
        if (auto owner = bridge->owner()) owner->destroyDevice();
        return;
    }
    // A change that comes with QOR_NO_HANDLE is looked up under the handle given at construction.
    std::shared_ptr<Qor_Device> wrapper = Qor_DeviceCache::deviceWrapperForHandle(
        device == QOR_NO_HANDLE ? bridge->ownerHandle() : device);
    if (!bridge->listener()) return;
    bridge->listener()->onDeviceStateChange(wrapper, enumFromRaw<Qor_DeviceState>(oldState),
                                            enumFromRaw<Qor_DeviceState>(newState));
}

}  // namespace

BindDeviceStateChange::BindDeviceStateChange(std::shared_ptr<DeviceStateChange> listener,
                                             std::weak_ptr<Qor_Device> owner, uint64_t ownerHandle)
    : _listener(std::move(listener)), _owner(std::move(owner)), _ownerHandle(ownerHandle) {
    _record.onDeviceStateChange = &onDeviceStateChange;
}

}  // namespace Qorvane
