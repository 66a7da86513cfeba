#include "Production/PostSteps/Qor_ProductionStepPostCheckSdCard.h"

Qor_ProductionStepPostCheckSdCard::Qor_ProductionStepPostCheckSdCard()
    : Qor_ProductionStepPostCheckDrive(L"Post Production Check SD Card") {}

bool Qor_ProductionStepPostCheckSdCard::performStep(Qor_Device* device, Producer* producer) {
    return pRun(device, producer, producer->getSdDriveIndex(), "Please insert SD Card", false);
}
