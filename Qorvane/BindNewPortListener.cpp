/*
 * One C function in the bridge's record pins the bridge from the user pointer and gives its
 * listener the device's wrapper, with the port number and port address passed on unchanged.
 */
#include "Qorvane/BindNewPortListener.h"

#include "Qorvane/Qor_DeviceCache.h"

namespace Qorvane {
namespace {

void onNewPort(void* user, uint64_t device, uint32_t portNumber, uint16_t portAddress) {
    auto bridge = Qor_Bridge::pin<BindNewPortListener>(user);
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onNewPort(Qor_DeviceCache::deviceWrapperForHandle(device), portNumber,
                                  portAddress);
}

}  // namespace

BindNewPortListener::BindNewPortListener(std::shared_ptr<NewPortListener> listener)
    : _listener(std::move(listener)) {
    _record.onNewPort = &onNewPort;
}

}  // namespace Qorvane
