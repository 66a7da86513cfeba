/*
 * Functions with C signatures sit in the bridge's record and take the library's events. Each one
 * pins the bridge from the user pointer and then calls the listener, with raw integers turned into
 * enums on the way. An event whose bridge cannot be pinned, or that has no listener, ends there.
 */
#include "Qorvane/BindCallBackEnumerate.h"

#include "Qorvane/Qor_Text.h"

namespace Qorvane {
namespace {

using Bridge = BindCallBackEnumerate;

void onBusError(void* user, int32_t busType, int32_t) {
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onBusError(enumFromRaw<Qor_BusType>(busType),
                                   std::make_shared<Qor_ErrorCode>());
}

void onDeviceFound(void* user, int32_t busType, int32_t supportState, const char* modelName,
                   const char* description) {
    // Either string being null drops the whole event, so the listener is never told of a device
    // with half its text.
    if (!modelName || !description) return;
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onDeviceFound(
        enumFromRaw<Qor_BusType>(busType), enumFromRaw<Qor_SupportState>(supportState),
        Qor_Text::copyOwned(modelName), Qor_Text::copyOwned(description));
}

void onEndEnumerate(void* user, int32_t) {
    auto bridge = Qor_Bridge::pin<Bridge>(user);
    if (!bridge || !bridge->listener()) return;
    bridge->listener()->onEndEnumerate(std::make_shared<Qor_ErrorCode>());
}

}  // namespace

BindCallBackEnumerate::BindCallBackEnumerate(std::shared_ptr<CallBackEnumerate> listener)
    : _listener(std::move(listener)) {
    _record.OnBusError = &onBusError;
    _record.OnDeviceFound = &onDeviceFound;
    _record.OnEndEnumerate = &onEndEnumerate;
}

}  // namespace Qorvane
