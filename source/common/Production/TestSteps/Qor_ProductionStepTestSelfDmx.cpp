/*
 * Puts the tested universes to input, then runs each one's built-in self test in index order and
 * stops at the first that fails. Each universe is put back to input before the next one is tested.
 */
#include "Production/TestSteps/Qor_ProductionStepTestSelfDmx.h"

#include "Dmx/Qor_DmxIoInterface.h"

Qor_ProductionStepTestSelfDmx::Qor_ProductionStepTestSelfDmx()
    : Qor_ProductionStepCommon(L"Test Self DMX", Producer::ProductionStepType_Test, true, false) {}

bool Qor_ProductionStepTestSelfDmx::performStep(Qor_Device* device, Producer* producer) {
    if (!supports(device, Qor_InterfaceType_DmxIo))
        return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    auto* dmx = interfaceOf<Qor_DmxIoInterface>(device, Qor_InterfaceType_DmxIo);
    if (!dmx) return fail(Qor_Error_UnknownError, "Can't get interface");
    const uint16_t count = producer->getTestDmxCount();
    auto toInput = [&](uint32_t i) {
        Qor_DmxUniverse* universe = dmx->getDmxUniverse(i);
        return universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Input);
    };
    for (uint32_t i = 0; i < count; ++i)
        if (!toInput(i)) return fail(Qor_Error_UnknownError, "Can't set Universe as input");
    for (uint32_t i = 0; i < count; ++i) {
        // Used without a null check because toInput in the loop above has already found a universe
        // at each of these indexes.
        Qor_DmxUniverse* universe = dmx->getDmxUniverse(i);
        if (!universe->isDmxSelfTestSupported())
            return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
        bool passed = false;
        // A self test that did not run has not passed either.
        if (!universe->performDmxSelfTest(passed) || !passed)
            return fail(Qor_Error_Qor_TestFailed,
                        "Test failed: Universe " + std::to_string(i) + " failed");
        // Run after each test, so the universe does not stay in whatever mode the self test left
        // while its neighbours are tested.
        if (!toInput(i)) return fail(Qor_Error_UnknownError, "Can't set Universe as input");
    }
    return true;
}
