#pragma once

#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"

class Qor_ProductionStepPostCheckSdCard : public Qor_ProductionStepPostCheckDrive {
public:
    Qor_ProductionStepPostCheckSdCard();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
