#pragma once

#include "Production/Producers/Qor_Parvo11Producer.h"

class Qor_Parvo11DProducer : public Qor_Parvo11Producer<Qor_DeviceType_Parvo11D, 1000999> {
public:
    Qor_Parvo11DProducer() : Qor_Object("Qor_Parvo11DProducer") {}
    // Shipping tests four more universes, as the profile is at the call.
    uint16_t getTestDmxCount() const override;
    DmxInOutMap getTestDmxInOutMap() const override;
};
