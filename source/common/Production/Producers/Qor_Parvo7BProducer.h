#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo7BProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo7B, 107001, 131500> {
public:
    Qor_Parvo7BProducer() : Qor_Object("Qor_Parvo7BProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
