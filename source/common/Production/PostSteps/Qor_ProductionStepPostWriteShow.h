#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// The demo show from the production server, or an erased show when there is none.
class Qor_ProductionStepPostWriteShow : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostWriteShow();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
