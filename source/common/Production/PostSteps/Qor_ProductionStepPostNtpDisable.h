#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// Switches NTP off so the clock written for the tests stays.
class Qor_ProductionStepPostNtpDisable : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostNtpDisable();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
