#include "Qorvane/Qor_QueuedCallBackHotPlug.h"

namespace Qorvane {

bool Qor_QueuedCallBackHotPlug::onDeviceArrival(const std::shared_ptr<Qor_Device>& device,
                                                Qor_SupportState supportState, Qor_BusType busType,
                                                const std::string& modelName,
                                                const std::string& description) {
    post([=](CallBackHotPlug& target) {
        target.onDeviceArrival(device, supportState, busType, modelName, description);
    });
    return _answer;
}

bool Qor_QueuedCallBackHotPlug::onDeviceLeft(const std::shared_ptr<Qor_Device>& device,
                                             Qor_BusType busType) {
    post([=](CallBackHotPlug& target) { target.onDeviceLeft(device, busType); });
    return _answer;
}

void Qor_QueuedCallBackHotPlug::onDeviceListChanged() {
    post([](CallBackHotPlug& target) { target.onDeviceListChanged(); });
}

}  // namespace Qorvane
