#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Drune1BProducer : public Qor_OldGenerationProducer<Qor_DeviceType_Drune1B, 20001, 45000> {
public:
    Qor_Drune1BProducer() : Qor_Object("Qor_Drune1BProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
};
