#include "Production/PostSteps/Qor_ProductionStepPostNtpDisable.h"

#include "Production/PostSteps/Qor_ProductionStepPostNtpEnable.h"

Qor_ProductionStepPostNtpDisable::Qor_ProductionStepPostNtpDisable()
    : Qor_ProductionStepCommon(L"Post Production Disable NTP",
                               Producer::ProductionStepType_PostProduction, true, false) {}

bool Qor_ProductionStepPostNtpDisable::performStep(Qor_Device* device, Producer*) {
    const char* error = Qor_ProductionStepPostNtpEnable::switchNtp(device, false);
    return !error || failWithLastError(error);
}
