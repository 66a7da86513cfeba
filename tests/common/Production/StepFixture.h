#pragma once

#include <memory>
#include <string>

#include "Production/Procedure/Qor_ProductionStep.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/ProductionServer/TestStepsProducer.h"

// Runs single production steps for a test producer over production time that runs only
// while a step waits; keeps the step's outcome and what the operator was told.
class StepFixture : public ClockedProductionFixture<StepClock> {
protected:
    using P = Qor_OrbDeviceProducerNewGeneration;

    void SetUp() override {
        ClockedProductionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        producer.addCallBackOnProgress(&progress);
    }
    void TearDown() override {
        producer.removeCallBackOnProgress(&progress);
        ClockedProductionFixture::TearDown();
    }
    bool run(P::ProductionStepUid id, Qor_Device* device) {
        std::unique_ptr<Qor_ProductionStep> step(P::stepsFactory(id));
        const bool passed = step->performStep(device, &producer);
        code = step->getErrorCode();
        description = step->getErrorDescription().toUtf8String();
        text = step->getTextInfo();
        return passed;
    }

    TestStepsProducer producer;
    ProgressRecord progress;
    int32_t code = 0;
    std::string description;
    std::wstring text;
};
