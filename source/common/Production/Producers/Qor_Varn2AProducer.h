#pragma once

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

class Qor_Varn2AProducer : public Qor_OrbDeviceProducerNewGeneration {
public:
    Qor_Varn2AProducer() : Qor_Object("Qor_Varn2AProducer") {}
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Varn2A; }
    unsigned getMinSerialNumber() const override { return 50001; }
    unsigned getMaxSerialNumber() const override { return 53000; }
    std::vector<ProductionStepUid> pGetProductionProfileSteps(
        ProductionProfile profile) const override;
    uint32_t getLimitButtons() const override { return 3; }
    uint8_t getSdDriveIndex() const override { return 0; }
    uint32_t getDeviceMacOffset() const override { return 421149; }
    uint16_t getTestDmxCount() const override { return 3; }
    DmxInOutMap getTestDmxInOutMap() const override { return {{0, 1}, {0, 2}}; }
    bool mustUpdateFirmwareAfterBlUpdate(uint16_t bootloader, uint16_t firmware) override {
        return Qor_ProductionFirmwareAfterBootloader(bootloader, firmware, 0x0012);
    }
};
