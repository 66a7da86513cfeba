#include "Qor_DmxComputedStandAloneInterface.h"

Qor_DmxComputedStandAloneInterface::Qor_DmxComputedStandAloneInterface()
    : Qor_Interface(Qor_InterfaceType_DmxComputedStandAlone) {}

Qor_DmxComputedStandAloneInterface::~Qor_DmxComputedStandAloneInterface() = default;

const std::string& Qor_DmxComputedStandAloneInterface::DefaultProjectDirectory() {
    static const std::string directory("Show1");
    return directory;
}

void Qor_DmxComputedStandAloneInterface::addCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.addListener(listener);
}

void Qor_DmxComputedStandAloneInterface::removeCallBackOnProgress(CallBackOnProgress* listener) {
    if (listener) _progressListeners.removeListener(listener);
}

void Qor_DmxComputedStandAloneInterface::emitWritingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::OnStandAloneWritingProgress, device, step,
                                    stepCount, text);
}

void Qor_DmxComputedStandAloneInterface::emitReadingProgress(const Qor_Device* device,
                                                             uint32_t step, uint32_t stepCount,
                                                             const Qor_WString& text) {
    _progressListeners.emitListener(&CallBackOnProgress::OnStandAloneReadingProgress, device, step,
                                    stepCount, text);
}
