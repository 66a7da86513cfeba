#pragma once

#include "Production/Producers/Qor_OldDeviceProducer.h"

class Qor_Parvo7AProducer : public Qor_OldDeviceProducer {
public:
    Qor_Parvo7AProducer() : Qor_Object("Qor_Parvo7AProducer") {}
    bool testDevice(Qor_Device* device) override;
    bool postProductionAction(Qor_Device* device) override;
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Parvo7A; }
    unsigned getMinSerialNumber() const override { return 100001; }
    unsigned getMaxSerialNumber() const override { return 107000; }
    uint16_t getProducedUsbPid() override { return 0x0411; }
    // The application device must be a Qor_Parvo7A (54 otherwise).
    bool writeSnAndProductCode(Qor_Device* device, uint32_t serial,
                               uint32_t productionCode) override;
    uint64_t getFirmwareDate() const override;
    uint16_t getFirmwareVersion() const override;
};
