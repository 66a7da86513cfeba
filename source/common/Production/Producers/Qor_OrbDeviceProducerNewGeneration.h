#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Runtime/Qor_ReadWriteLock.h"

class Qor_ProductionStep;

// Producer of the newer models: instead of fixed procedures it runs the production steps
// its model lists for the current profile, one phase at a time, logs each step's outcome
// and lets another thread abort the run.
class Qor_OrbDeviceProducerNewGeneration : public Qor_OrbDeviceProducer {
public:
    enum ProductionStepType : int32_t {
        ProductionStepType_PostProduction = 0,
        ProductionStepType_Test = 1,
        ProductionStepType_Finalize = 2
    };
    enum ProductionStepUid : int32_t {
        PostOpen = 0,
        PostNtpDisable = 1,
        PostNtpEnable = 2,
        PostUpdateBootloader = 3,
        PostSetClock = 6,
        PostCheckSdCard = 7,
        PostCheckAndFormatSdCard = 8,
        PostCheckFlash = 9,
        PostCheckAndFormatFlash = 10,
        PostWriteShow = 11,
        TestSelfDmx = 12,
        TestDmxInOut = 13,
        TestClock = 14,
        TestScreen = 15,
        TestButton = 16,
        TestEthernet = 17,
        TestRotarySwitch = 18
    };
    using DmxInOutMap = std::multimap<uint16_t, uint16_t>;

    Qor_OrbDeviceProducerNewGeneration();
    ~Qor_OrbDeviceProducerNewGeneration() override;

    bool postProductionAction(Qor_Device* device) override;
    // Only an open device is tested.
    bool testDevice(Qor_Device* device) override;
    void finalize(Qor_Device* device) override;
    // Safe from any thread while a phase runs; every later phase then fails at once.
    bool abortProductionSteps() override;
    Qor_WString getJsonProductionLog() const override;

    std::vector<ProductionStepUid> getProductionProfileSteps() const;
    static Qor_ProductionStep* stepsFactory(ProductionStepUid id);

    // Model constants the steps read.
    virtual std::vector<ProductionStepUid> pGetProductionProfileSteps(
        ProductionProfile profile) const = 0;
    virtual uint32_t getLimitButtons() const = 0;
    virtual uint8_t getSdDriveIndex() const { return 0; }
    virtual uint8_t getFlashDriveIndex() const { return 0; }
    virtual uint32_t getDeviceMacOffset() const { return 0; }
    virtual uint16_t getTestDmxCount() const = 0;
    virtual DmxInOutMap getTestDmxInOutMap() const { return {}; }
    virtual bool mustUpdateFirmwareAfterBlUpdate(uint16_t, uint16_t) { return false; }

protected:
    bool performSteps(ProductionStepType type, Qor_Device* device);

private:
    uint32_t _stepCounter = 0;
    Qor_ProductionStep* _currentStep = nullptr;
    Qor_ReadWriteLock _stepLock;
    std::atomic<bool> _aborted{false};
    std::string _productionLog;
};

// The members' firmware rule: a bootloader from 2.00 on needs the firmware written again
// while the firmware is at most the model's limit.
inline bool Qor_ProductionFirmwareAfterBootloader(uint16_t bootloader, uint16_t firmware,
                                                  uint16_t limit) {
    return bootloader >= 0x0200 && firmware <= limit;
}
