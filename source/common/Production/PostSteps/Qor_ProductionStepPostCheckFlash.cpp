#include "Production/PostSteps/Qor_ProductionStepPostCheckFlash.h"

Qor_ProductionStepPostCheckFlash::Qor_ProductionStepPostCheckFlash()
    : Qor_ProductionStepPostCheckDrive(L"Post Production Check Embedded Flash") {}

bool Qor_ProductionStepPostCheckFlash::performStep(Qor_Device* device, Producer* producer) {
    return pRun(device, producer, producer->getFlashDriveIndex(), "Please remove SD Card", false);
}
