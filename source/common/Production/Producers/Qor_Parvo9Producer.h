#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

// The Parvo 9A and 9B's shared procedures: colours and three buttons; then the show.
template <Qor_DeviceTypeId Produced, unsigned MinSerial, unsigned MaxSerial>
class Qor_Parvo9Producer : public Qor_OldGenerationProducer<Produced, MinSerial, MaxSerial> {
public:
    bool testDevice(Qor_Device* device) override {
        if (!Qor_OrbDeviceProducerProcedure::isOpen(device)) return false;
        Qor_OrbDeviceProducerProcedure run(*this, device, 2);
        return run.colours() && run.buttons(3);
    }
    bool postProductionAction(Qor_Device* device) override {
        Qor_OrbDeviceProducerProcedure run(*this, device, 2);
        return run.open() && run.show();
    }
};
