#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// The device clock within 2 s of the computer's, in the zone's time of now.
class Qor_ProductionStepTestClock : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestClock();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
