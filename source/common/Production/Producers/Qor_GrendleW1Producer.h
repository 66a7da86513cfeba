#pragma once

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

class Qor_GrendleW1Producer : public Qor_OrbDeviceProducerNewGeneration {
public:
    Qor_GrendleW1Producer() : Qor_Object("Qor_GrendleW1Producer") {}
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_GrendleW1; }
    unsigned getMinSerialNumber() const override { return 2000000; }
    unsigned getMaxSerialNumber() const override { return 2003004; }
    std::vector<ProductionStepUid> pGetProductionProfileSteps(
        ProductionProfile profile) const override;
    uint32_t getLimitButtons() const override { return 0; }
    uint16_t getTestDmxCount() const override { return 0; }
    bool mustUpdateFirmwareAfterBlUpdate(uint16_t bootloader, uint16_t firmware) override {
        return Qor_ProductionFirmwareAfterBootloader(bootloader, firmware, 0x0004);
    }
    // The log, then the console back into its Grendle mode; neither closed nor restarted.
    void finalize(Qor_Device* device) override;
};
