#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Drune5AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Drune5A, 600001, 610000> {
public:
    Qor_Drune5AProducer() : Qor_Object("Qor_Drune5AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
    // The produced device's access point: the product phrase, a blank and the serial;
    // empty without a serial or a phrase.
    static Qor_String getWifiSsid(Qor_Device* device);
};
