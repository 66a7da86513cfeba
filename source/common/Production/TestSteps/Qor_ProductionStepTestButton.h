#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// The operator leaves every button up, then presses each in turn.
class Qor_ProductionStepTestButton : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestButton();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
