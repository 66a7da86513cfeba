#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// The library's bootloader into a device that has an older one, and the firmware after it where the
// model asks.
class Qor_ProductionStepPostUpdateBootloader : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostUpdateBootloader();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
