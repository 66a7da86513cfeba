#include "Interfaces/Qor_TimeCodeInterface.h"

void Qor_TimeCodeInterface::addTimeCodeListener(TimeCodeListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_TimeCodeInterface::removeTimeCodeListener(TimeCodeListener* listener) {
    _listeners.removeListener(listener);
}

void Qor_TimeCodeInterface::emitOnTimeCode(Qor_Device* device, TimeCode code) {
    _listeners.emitListener(&TimeCodeListener::onTimeCode, device, code);
}
