#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// The MAC address of the serial's range (rewritten when wrong), then the network.
class Qor_ProductionStepTestEthernet : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestEthernet();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
