// Outside a production tool the newer producers' steps and the models' procedures refuse
// with 31 before they reach the device.
#include <gtest/gtest.h>

#include <memory>

#include "Production/Qor_Drune5AProducer.h"
#include "Production/Qor_GrendleW1Producer.h"
#include "Production/Qor_ProductionStep.h"
#include "Qor_Qorstack.h"
#include "Qor_StandardSoftwareProfile.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/TestDevice.h"

namespace {

using P = Qor_OrbDeviceProducerNewGeneration;
using StepsGuard = QorstackFixture;

TEST_F(StepsGuard, StepsAndProceduresRefuseBeforeActing) {
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "App",
                           new Qor_StandardSoftwareProfile);
    TestDevice device("untouched");
    Qor_GrendleW1Producer grendle;
    ProgressRecord progress;
    grendle.addCallBackOnProgress(&progress);
    EXPECT_FALSE(grendle.postProductionAction(&device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    grendle.finalize(&device);
    for (P::ProductionStepUid id : {P::PostOpen, P::PostUpdateBootloader, P::PostCheckSdCard,
                                    P::TestClock, P::TestEthernet}) {
        std::unique_ptr<Qor_ProductionStep> step(P::stepsFactory(id));
        EXPECT_FALSE(step->performStep(&device, &grendle)) << id;
        EXPECT_EQ(step->getErrorCode(), Qor_Error_OperationNotPermitted) << id;
    }
    Qor_Drune5AProducer drune;
    drune.addCallBackOnProgress(&progress);
    EXPECT_FALSE(drune.postProductionAction(&device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_FALSE(drune.testDevice(&device));
    drune.removeCallBackOnProgress(&progress);
    grendle.removeCallBackOnProgress(&progress);
    EXPECT_TRUE(progress.steps.empty());
    EXPECT_EQ(device.openCommunicationCalls, 0);
}

}  // namespace
