#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// The operator turns the rotary switch through every position and back to 0.
class Qor_ProductionStepTestRotarySwitch : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestRotarySwitch();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
