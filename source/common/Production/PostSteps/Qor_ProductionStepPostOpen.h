#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// Opens the device when it is not open yet.
class Qor_ProductionStepPostOpen : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostOpen();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
