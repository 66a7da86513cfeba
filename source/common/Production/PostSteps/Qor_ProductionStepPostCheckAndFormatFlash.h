#pragma once

#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"

class Qor_ProductionStepPostCheckAndFormatFlash : public Qor_ProductionStepPostCheckDrive {
public:
    Qor_ProductionStepPostCheckAndFormatFlash();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
