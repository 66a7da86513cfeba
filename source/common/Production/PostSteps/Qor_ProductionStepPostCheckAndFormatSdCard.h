#pragma once

#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"

class Qor_ProductionStepPostCheckAndFormatSdCard : public Qor_ProductionStepPostCheckDrive {
public:
    Qor_ProductionStepPostCheckAndFormatSdCard();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
