#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo9MProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo9M, 771001, 800000> {
public:
    Qor_Parvo9MProducer() : Qor_Object("Qor_Parvo9MProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
