#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// The model's own screen communication test.
class Qor_ProductionStepTestScreen : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestScreen();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
