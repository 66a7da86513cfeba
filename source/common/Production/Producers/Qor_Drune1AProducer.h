#pragma once

#include "Production/Producers/Qor_OldDeviceProducer.h"

class Qor_Drune1AProducer : public Qor_OldDeviceProducer {
public:
    Qor_Drune1AProducer() : Qor_Object("Qor_Drune1AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Drune1A; }
    unsigned getMinSerialNumber() const override { return 1001; }
    unsigned getMaxSerialNumber() const override { return 7100; }
    uint16_t getProducedUsbPid() override { return 0x0401; }
    // The application device must be a Qor_Drune1AUsb (54 otherwise).
    bool writeSnAndProductCode(Qor_Device* device, uint32_t serial,
                               uint32_t productionCode) override;
    uint64_t getFirmwareDate() const override;
    uint16_t getFirmwareVersion() const override;
};
