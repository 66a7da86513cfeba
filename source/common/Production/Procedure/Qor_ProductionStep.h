#pragma once

#include <cstdint>

#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;

// One check or action of a new-generation production, run once on one device.
class Qor_ProductionStep {
public:
    using Producer = Qor_OrbDeviceProducerNewGeneration;

    virtual ~Qor_ProductionStep() = default;
    virtual bool performStep(Qor_Device* device, Producer* producer) = 0;
    // Asks a running step to stop waiting; true when it can.
    virtual bool abortTest() = 0;
    virtual Qor_WString getTextInfo() = 0;
    virtual Qor_WString getErrorDescription() = 0;
    virtual int32_t getErrorCode() = 0;
    virtual Producer::ProductionStepType getStepType() = 0;
    virtual bool isBlockingStep() = 0;
};
