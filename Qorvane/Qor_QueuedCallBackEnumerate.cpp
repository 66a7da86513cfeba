#include "Qorvane/Qor_QueuedCallBackEnumerate.h"

namespace Qorvane {

void Qor_QueuedCallBackEnumerate::onBusError(Qor_BusType busType,
                                             const std::shared_ptr<Qor_ErrorCode>& error) {
    post([=](CallBackEnumerate& target) { target.onBusError(busType, error); });
}

void Qor_QueuedCallBackEnumerate::onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                                const std::string& modelName,
                                                const std::string& description) {
    post([=](CallBackEnumerate& target) {
        target.onDeviceFound(busType, supportState, modelName, description);
    });
}

void Qor_QueuedCallBackEnumerate::onEndEnumerate(const std::shared_ptr<Qor_ErrorCode>& error) {
    post([=](CallBackEnumerate& target) { target.onEndEnumerate(error); });
}

}  // namespace Qorvane
