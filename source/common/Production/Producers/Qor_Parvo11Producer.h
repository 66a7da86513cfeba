#pragma once

#include "Production/Producers/Qor_NewGenerationProducerModels.h"
#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

// What the Parvo 11 models' producers share; each model fixes its type and last serial.
template <Qor_DeviceTypeId Produced, unsigned MaxSerial>
class Qor_Parvo11Producer : public Qor_OrbDeviceProducerNewGeneration {
public:
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Produced; }
    unsigned getMinSerialNumber() const override { return 1000000; }
    unsigned getMaxSerialNumber() const override { return MaxSerial; }
    std::vector<ProductionStepUid> pGetProductionProfileSteps(
        ProductionProfile profile) const override {
        return Qor_NewGenerationProducerModels::pick(
            profile, Qor_NewGenerationProducerModels::Parvo11Factory,
            Qor_NewGenerationProducerModels::Parvo11Shipping);
    }
    uint32_t getLimitButtons() const override { return 3; }
    uint8_t getSdDriveIndex() const override { return 0; }
    uint32_t getDeviceMacOffset() const override { return 227999; }
    uint16_t getTestDmxCount() const override { return 4; }
    DmxInOutMap getTestDmxInOutMap() const override { return {{0, 1}, {2, 3}}; }
    bool mustUpdateFirmwareAfterBlUpdate(uint16_t bootloader, uint16_t firmware) override {
        return Qor_ProductionFirmwareAfterBootloader(bootloader, firmware, 0x0114);
    }
};
