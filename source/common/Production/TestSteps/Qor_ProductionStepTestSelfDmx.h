#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// Every tested universe's own DMX self test.
class Qor_ProductionStepTestSelfDmx : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestSelfDmx();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
