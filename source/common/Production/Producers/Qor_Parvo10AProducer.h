#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_Parvo10AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Parvo10A, 175001, 220000> {
public:
    Qor_Parvo10AProducer() : Qor_Object("Qor_Parvo10AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;

    // The library's bootloader into a device whose own is older, then the firmware; a
    // device too old to open is still updated.
    bool updateParvo10Bootloader(Qor_Device* device);
    static Qor_String getWifiSsid(Qor_Device* device);
};
