#pragma once

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

class Qor_Varn1AProducer : public Qor_OrbDeviceProducerNewGeneration {
public:
    Qor_Varn1AProducer() : Qor_Object("Qor_Varn1AProducer") {}
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Varn1A; }
    unsigned getMinSerialNumber() const override { return 470001; }
    unsigned getMaxSerialNumber() const override { return 472000; }
    std::vector<ProductionStepUid> pGetProductionProfileSteps(
        ProductionProfile profile) const override;
    uint32_t getLimitButtons() const override { return 4; }
    uint8_t getSdDriveIndex() const override { return 1; }
    uint8_t getFlashDriveIndex() const override { return 0; }
    uint32_t getDeviceMacOffset() const override { return 199999; }
    uint16_t getTestDmxCount() const override { return 6; }
    DmxInOutMap getTestDmxInOutMap() const override { return {{0, 1}, {2, 0}, {3, 4}, {3, 5}}; }
    bool mustUpdateFirmwareAfterBlUpdate(uint16_t bootloader, uint16_t firmware) override {
        return Qor_ProductionFirmwareAfterBootloader(bootloader, firmware, 0x0114);
    }
};
