#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Drune4AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Drune4A, 560001, 564000> {
public:
    Qor_Drune4AProducer() : Qor_Object("Qor_Drune4AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
