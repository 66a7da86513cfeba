#pragma once

#include "Qorvane/Qor_Listeners.h"
#include "Qorvane/Qor_QueuedListener.h"

namespace Qorvane {

// A hot-plug listener whose events reach the target on the app's queue. The library wants
// its answers at once, so arrivals and departures are answered with `answer` here and the
// target's own answers are not used.
class Qor_QueuedCallBackHotPlug : public CallBackHotPlug,
                                  private Qor_QueuedListener<CallBackHotPlug> {
public:
    Qor_QueuedCallBackHotPlug(Qor_Executor executor, std::shared_ptr<CallBackHotPlug> target,
                              bool answer = true)
        : Qor_QueuedListener(std::move(executor), std::move(target)), _answer(answer) {}

    bool onDeviceArrival(const std::shared_ptr<Qor_Device>& device, Qor_SupportState supportState,
                         Qor_BusType busType, const std::string& modelName,
                         const std::string& description) override;
    bool onDeviceLeft(const std::shared_ptr<Qor_Device>& device, Qor_BusType busType) override;
    void onDeviceListChanged() override;

private:
    const bool _answer;
};

}  // namespace Qorvane
