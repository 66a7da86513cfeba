/*
 * One C function in the bridge's record pins the bridge from the user pointer and hands the
 * listener the wrapper of the device whose handle came with the event.
 */
#include "Qorvane/BindConfigurationChangedListener.h"

#include "Qorvane/Qor_DeviceCache.h"

namespace Qorvane {
namespace {

void onConfigurationChanged(void* user, uint64_t device) {
    auto bridge = Qor_Bridge::pin<BindConfigurationChangedListener>(user);
    // No wrapper is looked up for an event that nobody will hear.
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onConfigurationChanged(Qor_DeviceCache::deviceWrapperForHandle(device));
}

}  // namespace

BindConfigurationChangedListener::BindConfigurationChangedListener(
    std::shared_ptr<ConfigurationChangedListener> listener)
    : _listener(std::move(listener)) {
    _record.onConfigurationChanged = &onConfigurationChanged;
}

}  // namespace Qorvane
