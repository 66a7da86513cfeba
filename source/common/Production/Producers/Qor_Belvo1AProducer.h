#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Belvo1AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Belvo1A, 800001, 900000> {
public:
    Qor_Belvo1AProducer() : Qor_Object("Qor_Belvo1AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
