#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// The device clock to the computer's local time.
class Qor_ProductionStepPostSetClock : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostSetClock();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
