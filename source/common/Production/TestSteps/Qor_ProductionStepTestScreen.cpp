/*
 * Runs the screen test built into one device type and reports an unsupported model, a failed
 * exchange and a silent screen as three different errors.
 */
#include "Production/TestSteps/Qor_ProductionStepTestScreen.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"

Qor_ProductionStepTestScreen::Qor_ProductionStepTestScreen()
    : Qor_ProductionStepCommon(L"Test Screen", Producer::ProductionStepType_Test, false, false) {}

bool Qor_ProductionStepTestScreen::performStep(Qor_Device* device, Producer*) {
    auto* screen = dynamic_cast<Qor_OrbMarrowNxpDevice*>(device);
    if (!screen || !screen->isScreenTestSupported())
        return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    bool communicates = false;
    // The return value says whether the test could be run; communicates holds its verdict and
    // counts only after a successful call.
    if (!screen->checkScreenCommunicationTest(communicates))
        return fail(Qor_Error_Qor_CommunicationError, "Error during communication");
    if (!communicates)
        return fail(Qor_Error_Qor_TestFailed, "Test failed: screen don't communicate");
    return true;
}
