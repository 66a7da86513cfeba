#include "Production/PostSteps/Qor_ProductionStepPostCheckAndFormatFlash.h"

Qor_ProductionStepPostCheckAndFormatFlash::Qor_ProductionStepPostCheckAndFormatFlash()
    : Qor_ProductionStepPostCheckDrive(L"Post Production Check Embedded Flash and Format") {}

bool Qor_ProductionStepPostCheckAndFormatFlash::performStep(Qor_Device* device,
                                                            Producer* producer) {
    return pRun(device, producer, producer->getFlashDriveIndex(), "Please remove SD Card", true);
}
