#pragma once

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Procedure/Qor_OrbDeviceProducerProcedure.h"

// What an old-generation model's producer fixes besides its procedures: the produced type
// and the serial range.
template <Qor_DeviceTypeId Produced, unsigned MinSerial, unsigned MaxSerial>
class Qor_OldGenerationProducer : public Qor_OrbDeviceProducer {
public:
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Produced; }
    unsigned getMinSerialNumber() const override { return MinSerial; }
    unsigned getMaxSerialNumber() const override { return MaxSerial; }

protected:
    using Procedure = Qor_OrbDeviceProducerProcedure;
};
