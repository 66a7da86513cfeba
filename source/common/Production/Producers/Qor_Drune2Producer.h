#pragma once

#include "Production/Producers/Qor_OldGenerationProducer.h"

// The Drune 2 panels' shared procedures: colours, stand-alone and every button; then the
// show.
template <Qor_DeviceTypeId Produced, unsigned MinSerial, unsigned MaxSerial>
class Qor_Drune2Producer : public Qor_OldGenerationProducer<Produced, MinSerial, MaxSerial> {
public:
    bool testDevice(Qor_Device* device) override {
        if (!Qor_OrbDeviceProducerProcedure::isOpen(device)) return false;
        Qor_OrbDeviceProducerProcedure run(*this, device, 3);
        return run.colours() && run.standAlone() && run.buttons(65535);
    }
    bool postProductionAction(Qor_Device* device) override {
        Qor_OrbDeviceProducerProcedure run(*this, device, 2);
        return run.open() && run.show();
    }
};
