/*
 * Fills a C progress record with two instances of one function template, so that a library call
 * travels from the user pointer to the pinned bridge, then to its listener with a device wrapper
 * and a copied text.
 */
#include "Qorvane/StandAlone/BindCallBackOnProgress.h"

#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Text.h"

namespace Qorvane {
namespace {

template <auto Method>
void onProgress(void* user, uint64_t device, uint32_t step, uint32_t stepCount,
                const char* message) {
    // A call without a message is dropped whole, its step numbers included.
    if (!message) return;
    // Pinned: a listener may remove itself, or its interface object end, mid-call.
    auto bridge = Qor_Bridge::pin<BindCallBackOnProgress>(user);
    if (!bridge || !bridge->listener()) return;
    ((*bridge->listener()).*Method)(Qor_DeviceCache::deviceWrapperForHandle(device), step,
                                    stepCount, Qor_Text::copyOwned(message));
}

}  // namespace

BindCallBackOnProgress::BindCallBackOnProgress(std::shared_ptr<CallBackOnProgress> listener)
    : _listener(std::move(listener)) {
    _record.OnStandAloneWritingProgress =
        &onProgress<&CallBackOnProgress::OnStandAloneWritingProgress>;
    _record.OnStandAloneReadingProgress =
        &onProgress<&CallBackOnProgress::OnStandAloneReadingProgress>;
}

}  // namespace Qorvane
