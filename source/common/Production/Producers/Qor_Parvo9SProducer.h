#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo9SProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo9S, 379001, 420000> {
public:
    Qor_Parvo9SProducer() : Qor_Object("Qor_Parvo9SProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
