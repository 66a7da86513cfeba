/*
 * Hot-plug events arrive at C functions held in the bridge's record, which pin the bridge from the
 * user pointer and call its listener. Device handles go through Qor_DeviceCache first, so the
 * listener deals in wrappers and not in raw handles. Arrival and departure also carry the
 * listener's answer back to the library as a byte.
 */
#include "Qorvane/BindCallBackHotPlug.h"

#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Text.h"

namespace Qorvane {
namespace {

using Bridge = BindCallBackHotPlug;

uint8_t onDeviceArrival(void* user, uint64_t device, int32_t supportState, int32_t busType,
                        const char* modelName, const char* description) {
    // With a null string the answer is 0, the same as when no listener exists.
    if (!modelName || !description) return 0;
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return 0;
    // The listener's yes or no becomes exactly 1 or 0, as the record's function returns a uint8_t.
    return bridge->listener()->onDeviceArrival(
               Qor_DeviceCache::deviceWrapperForHandle(device),
               enumFromRaw<Qor_SupportState>(supportState), enumFromRaw<Qor_BusType>(busType),
               Qor_Text::copyOwned(modelName), Qor_Text::copyOwned(description))
               ? 1
               : 0;
}

uint8_t onDeviceLeft(void* user, uint64_t device, int32_t busType) {
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return 0;
    return bridge->listener()->onDeviceLeft(Qor_DeviceCache::deviceWrapperForHandle(device),
                                            enumFromRaw<Qor_BusType>(busType))
               ? 1
               : 0;
}

void onDeviceListChanged(void* user) {
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onDeviceListChanged();
}

}  // namespace

BindCallBackHotPlug::BindCallBackHotPlug(std::shared_ptr<CallBackHotPlug> listener)
    : _listener(std::move(listener)) {
    _record.onDeviceArrival = &onDeviceArrival;
    _record.onDeviceLeft = &onDeviceLeft;
    _record.onDeviceListChanged = &onDeviceListChanged;
}

}  // namespace Qorvane
