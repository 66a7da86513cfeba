#pragma once

#include "Production/Procedure/Qor_ProductionStepCommon.h"

// Each listed pair of universes cabled together carries random frames.
class Qor_ProductionStepTestDmxInOut : public Qor_ProductionStepCommon {
public:
    Qor_ProductionStepTestDmxInOut();
    bool performStep(Qor_Device* device, Producer* producer) override;
};
