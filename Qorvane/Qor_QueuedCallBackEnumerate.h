#pragma once

#include "Qorvane/Qor_Listeners.h"
#include "Qorvane/Qor_QueuedListener.h"

namespace Qorvane {

// An enumeration listener whose events reach the target on the app's queue.
class Qor_QueuedCallBackEnumerate : public CallBackEnumerate,
                                    private Qor_QueuedListener<CallBackEnumerate> {
public:
    using Qor_QueuedListener::Qor_QueuedListener;

    void onBusError(Qor_BusType busType, const std::shared_ptr<Qor_ErrorCode>& error) override;
    void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                       const std::string& modelName, const std::string& description) override;
    void onEndEnumerate(const std::shared_ptr<Qor_ErrorCode>& error) override;
};

}  // namespace Qorvane
