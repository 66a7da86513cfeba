#pragma once

#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"

class Qor_ProductionStepPostCheckFlash : public Qor_ProductionStepPostCheckDrive {
public:
    Qor_ProductionStepPostCheckFlash();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
