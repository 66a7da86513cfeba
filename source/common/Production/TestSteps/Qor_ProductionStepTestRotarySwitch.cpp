/*
 * Walks the operator through the positions of slider 0 in rising order and then back to position
 * 0. The same waiting helper serves both parts: it prompts, polls the slider and hands back a
 * Turn, which performStep turns into either a read error or a failed test.
 */
#include "Production/TestSteps/Qor_ProductionStepTestRotarySwitch.h"

#include "Interfaces/Qor_IoPortInterface.h"

Qor_ProductionStepTestRotarySwitch::Qor_ProductionStepTestRotarySwitch()
    : Qor_ProductionStepCommon(L"Test rotary", Producer::ProductionStepType_Test, false, true) {}

bool Qor_ProductionStepTestRotarySwitch::performStep(Qor_Device* device, Producer* producer) {
    auto* ports = interfaceOf<Qor_IoPortInterface>(device, Qor_InterfaceType_IoPort);
    if (!ports) return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    // Which of several sliders is the switch is unknown: a failure, never a silent pass.
    if (ports->getSliderCount() >= 2)
        return fail(Qor_Error_Qor_TestFailed, "Test failed: more than one rotary switch");
    static const char* const readError = "An error occured when read rotary state";
    // Takes two texts because the first prompt stands alone, while the countdown text gets the
    // seconds left appended on each turn that has not yet seen the position.
    auto waitFor = [&](unsigned int position, const std::string& prompt,
                       const std::string& countdown) {
        producer->emitAskUserAction(prompt);
        return waitTurns(20, 50, [&](uint32_t left) {
            bool flag = false;
            unsigned int value = 0;
            if (!ports->readSliderState(0, flag, value)) return Turn::Failed;
            // Other positions passed on the way are not errors; they just lead to another turn.
            if (value == position) return Turn::Done;
            producer->emitAskUserAction(countdown + std::to_string(left) + "s");
            return Turn::Again;
        });
    };
    // The maximum is itself a position, so a maximum of 9 gives ten positions, 0 to 9.
    const unsigned int positions = ports->getSliderMax(0) + 1;
    for (unsigned int p = 0; p < positions; ++p) {
        const std::string prompt = "Put rotary at position " + std::to_string(p);
        const Turn outcome = waitFor(p, prompt, prompt + " ");
        if (outcome == Turn::Failed) return fail(Qor_Error_UnknownError, readError);
        if (outcome == Turn::Again)
            return fail(
                Qor_Error_Qor_TestFailed,
                "Test rotary swicth failed, no action detected for position: " + std::to_string(p));
    }
    // The loop ends with the switch at its highest position, so 0 has to be reached once more.
    const Turn outcome = waitFor(0, "Put rotary at position 0 ", "Put rotary at position 0");
    if (outcome == Turn::Failed) return fail(Qor_Error_UnknownError, readError);
    if (outcome == Turn::Again)
        return fail(Qor_Error_Qor_TestFailed, "Test failed: Rotary is not back at 0");
    return true;
}
