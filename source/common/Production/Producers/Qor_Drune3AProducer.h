#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

class Qor_EthernetInterface;

class Qor_Drune3AProducer
    : public Qor_OldGenerationProducer<Qor_DeviceType_Drune3A, 650001, 685000> {
public:
    Qor_Drune3AProducer() : Qor_Object("Qor_Drune3AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;

    // The touch keys' high sensitivity, on from serial 653001.
    bool postProductionSetCapsens(Qor_Device* device);

private:
    bool pReleaseDhcp(Procedure& run);

    // The tested device's, kept from the DHCP release until the next run; not owned.
    Qor_EthernetInterface* _ethernet = nullptr;
};
