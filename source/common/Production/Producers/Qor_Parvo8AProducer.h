#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo8AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo8A, 250001, 305000> {
public:
    Qor_Parvo8AProducer() : Qor_Object("Qor_Parvo8AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
