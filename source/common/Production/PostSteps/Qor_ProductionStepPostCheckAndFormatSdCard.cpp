#include "Production/PostSteps/Qor_ProductionStepPostCheckAndFormatSdCard.h"

Qor_ProductionStepPostCheckAndFormatSdCard::Qor_ProductionStepPostCheckAndFormatSdCard()
    : Qor_ProductionStepPostCheckDrive(L"Post Production Check SD Card and Format") {}

bool Qor_ProductionStepPostCheckAndFormatSdCard::performStep(Qor_Device* device,
                                                             Producer* producer) {
    return pRun(device, producer, producer->getSdDriveIndex(), "Please insert SD Card", true);
}
