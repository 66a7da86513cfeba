// The step catalogue: one step class per step id.
#include <new>

#include "Production/PostSteps/Qor_ProductionStepPostCheckAndFormatFlash.h"
#include "Production/PostSteps/Qor_ProductionStepPostCheckAndFormatSdCard.h"
#include "Production/PostSteps/Qor_ProductionStepPostCheckFlash.h"
#include "Production/PostSteps/Qor_ProductionStepPostCheckSdCard.h"
#include "Production/PostSteps/Qor_ProductionStepPostNtpDisable.h"
#include "Production/PostSteps/Qor_ProductionStepPostNtpEnable.h"
#include "Production/PostSteps/Qor_ProductionStepPostOpen.h"
#include "Production/PostSteps/Qor_ProductionStepPostSetClock.h"
#include "Production/PostSteps/Qor_ProductionStepPostUpdateBootloader.h"
#include "Production/PostSteps/Qor_ProductionStepPostWriteShow.h"
#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"
#include "Production/TestSteps/Qor_ProductionStepTestButton.h"
#include "Production/TestSteps/Qor_ProductionStepTestClock.h"
#include "Production/TestSteps/Qor_ProductionStepTestDmxInOut.h"
#include "Production/TestSteps/Qor_ProductionStepTestEthernet.h"
#include "Production/TestSteps/Qor_ProductionStepTestRotarySwitch.h"
#include "Production/TestSteps/Qor_ProductionStepTestScreen.h"
#include "Production/TestSteps/Qor_ProductionStepTestSelfDmx.h"

Qor_ProductionStep* Qor_OrbDeviceProducerNewGeneration::stepsFactory(ProductionStepUid id) {
    switch (id) {
        case PostOpen:
            return new (std::nothrow) Qor_ProductionStepPostOpen;
        case PostNtpDisable:
            return new (std::nothrow) Qor_ProductionStepPostNtpDisable;
        case PostNtpEnable:
            return new (std::nothrow) Qor_ProductionStepPostNtpEnable;
        case PostUpdateBootloader:
            return new (std::nothrow) Qor_ProductionStepPostUpdateBootloader;
        case PostSetClock:
            return new (std::nothrow) Qor_ProductionStepPostSetClock;
        case PostCheckSdCard:
            return new (std::nothrow) Qor_ProductionStepPostCheckSdCard;
        case PostCheckAndFormatSdCard:
            return new (std::nothrow) Qor_ProductionStepPostCheckAndFormatSdCard;
        case PostCheckFlash:
            return new (std::nothrow) Qor_ProductionStepPostCheckFlash;
        case PostCheckAndFormatFlash:
            return new (std::nothrow) Qor_ProductionStepPostCheckAndFormatFlash;
        case PostWriteShow:
            return new (std::nothrow) Qor_ProductionStepPostWriteShow;
        case TestSelfDmx:
            return new (std::nothrow) Qor_ProductionStepTestSelfDmx;
        case TestDmxInOut:
            return new (std::nothrow) Qor_ProductionStepTestDmxInOut;
        case TestClock:
            return new (std::nothrow) Qor_ProductionStepTestClock;
        case TestScreen:
            return new (std::nothrow) Qor_ProductionStepTestScreen;
        case TestButton:
            return new (std::nothrow) Qor_ProductionStepTestButton;
        case TestEthernet:
            return new (std::nothrow) Qor_ProductionStepTestEthernet;
        case TestRotarySwitch:
            return new (std::nothrow) Qor_ProductionStepTestRotarySwitch;
    }
    return nullptr;
}
