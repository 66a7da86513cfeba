#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo8CProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo8C, 150001, 175000> {
public:
    Qor_Parvo8CProducer() : Qor_Object("Qor_Parvo8CProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
