#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo9CProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo9C, 750001, 771000> {
public:
    Qor_Parvo9CProducer() : Qor_Object("Qor_Parvo9CProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
