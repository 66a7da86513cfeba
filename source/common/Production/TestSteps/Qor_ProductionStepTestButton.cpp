/*
 * Checks the device's buttons in two phases that share the waitTurns countdown: first none may be
 * down, then each must be seen down in index order. Within a turn, Done ends the wait, Again asks
 * for another turn and Failed stands for a read error. The last outcome therefore tells a broken
 * read from an operator who did not act.
 */
#include "Production/TestSteps/Qor_ProductionStepTestButton.h"

#include <algorithm>

#include "Interfaces/Qor_IoPortInterface.h"

Qor_ProductionStepTestButton::Qor_ProductionStepTestButton()
    : Qor_ProductionStepCommon(L"Test buttons", Producer::ProductionStepType_Test, false, true) {}

bool Qor_ProductionStepTestButton::performStep(Qor_Device* device, Producer* producer) {
    auto* ports = interfaceOf<Qor_IoPortInterface>(device, Qor_InterfaceType_IoPort);
    if (!ports) return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    // The smaller count wins: a producer limit of 4 on a device with 6 buttons tests indexes 0 to
    // 3.
    const uint32_t n = std::min(producer->getLimitButtons(), ports->getButtonCount());
    static const char* const readError = "An error occured when read button state";
    std::string held;
    producer->emitAskUserAction("Leave All Buttons ");
    Turn outcome = waitTurns(20, 0, [&](uint32_t left) {
        // Cleared each turn, so the failure text names just the buttons found down in the last
        // turn.
        held.clear();
        for (uint32_t i = 0; i < n; ++i) {
            bool down = false;
            if (!ports->readButtonState(i, down)) return Turn::Failed;
            if (down) held += ports->getButtonName(i) + " ,";
            // Once one button is down, the prompt and the 50 ms pause repeat for each later index
            // too: with 4 buttons and button 1 held, the turn pauses three times.
            if (!held.empty()) {
                producer->emitAskUserAction("Leave All Buttons " + std::to_string(left) + "s");
                pause(50);
            }
        }
        return held.empty() ? Turn::Done : Turn::Again;
    });
    if (outcome == Turn::Failed) return fail(Qor_Error_UnknownError, readError);
    if (outcome == Turn::Again)
        return fail(Qor_Error_Qor_TestFailed,
                    "Test failed: Button " + held + " is / are always down");
    for (uint32_t i = 0; i < n; ++i) {
        const std::string name = ports->getButtonName(i);
        producer->emitAskUserAction("Press Button " + name);
        outcome = waitTurns(20, 50, [&](uint32_t left) {
            bool down = false;
            if (!ports->readButtonState(i, down)) return Turn::Failed;
            if (down) return Turn::Done;
            producer->emitAskUserAction("Press Button " + name + " " + std::to_string(left) + "s");
            return Turn::Again;
        });
        if (outcome == Turn::Failed) return fail(Qor_Error_UnknownError, readError);
        if (outcome == Turn::Again)
            return fail(Qor_Error_Qor_TestFailed,
                        "Test button failed, no action detected on button: " + name);
    }
    return true;
}
