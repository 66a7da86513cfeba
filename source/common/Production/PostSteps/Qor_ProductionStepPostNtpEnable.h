#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"
#include "Runtime/Qor_Object.h"

// Switches NTP on again at the end of production.
class Qor_ProductionStepPostNtpEnable : public Qor_ProductionStepCommon, public Qor_Object {
public:
    Qor_ProductionStepPostNtpEnable();
    bool performStep(Qor_Device* device, Producer* producer) override;

    // Sets the "NTP Enable" item and stores the settings: null, or the failure's text with
    // its code as the last error.
    static const char* switchNtp(Qor_Device* device, bool enable);
};
