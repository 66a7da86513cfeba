#include "Production/PostSteps/Qor_ProductionStepPostOpen.h"

Qor_ProductionStepPostOpen::Qor_ProductionStepPostOpen()
    : Qor_ProductionStepCommon(L"Post Production Open", Producer::ProductionStepType_PostProduction,
                               true, false) {}

bool Qor_ProductionStepPostOpen::performStep(Qor_Device* device, Producer*) {
    if (!device) return fail(Qor_Error_Qor_InternalError, "Can't open device");
    if (device->isOpen()) return true;
    if (!device->open(true)) return failWithLastError("Can't open device");
    if (!device->isOpen() && !device->open(true)) return failWithLastError("Can't open device");
    return true;
}
