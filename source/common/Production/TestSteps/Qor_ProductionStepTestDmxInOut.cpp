/*
 * Proves each configured cable by sending random frames from one universe and comparing what the
 * other receives. For each pair it first resets the tested universes to input, then makes the
 * sender an output, then repeats send and receive until a frame matches or the turns run out. A
 * failing pair ends the step, so later pairs are not tried.
 */
#include "Production/TestSteps/Qor_ProductionStepTestDmxInOut.h"

#include "Dmx/Qor_DmxIoInterface.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"

Qor_ProductionStepTestDmxInOut::Qor_ProductionStepTestDmxInOut()
    : Qor_ProductionStepCommon(L"Test DMX In Out", Producer::ProductionStepType_Test, false, true) {
}

bool Qor_ProductionStepTestDmxInOut::performStep(Qor_Device* device, Producer* producer) {
    if (!supports(device, Qor_InterfaceType_DmxIo))
        return fail(Qor_Error_Qor_NotSupported, "Functionality not supported");
    auto* dmx = interfaceOf<Qor_DmxIoInterface>(device, Qor_InterfaceType_DmxIo);
    if (!dmx) return fail(Qor_Error_UnknownError, "Can't get interface");
    const uint16_t count = producer->getTestDmxCount();
    for (const auto& [s, r] : producer->getTestDmxInOutMap()) {
        Qor_DmxUniverse* out = dmx->getDmxUniverse(s);
        Qor_DmxUniverse* in = dmx->getDmxUniverse(r);
        if (!out || !in) return fail(Qor_Error_UnknownError, "Can't get universe");
        // Resetting before each pair stops the previous pair's sender from still driving a line as
        // output.
        for (uint32_t i = 0; i < count; ++i) {
            Qor_DmxUniverse* universe = dmx->getDmxUniverse(i);
            if (!universe) return fail(Qor_Error_UnknownError, "Can't get universe");
            if (!universe->setIoMode(Qor_DmxUniverse::IoMode_Input))
                return fail(Qor_Error_UnknownError, "Failed to configure universe as input");
        }
        // Has to follow the loop above, which also puts the sender to input when its index is
        // below count.
        if (!out->setIoMode(Qor_DmxUniverse::IoMode_Output))
            return fail(Qor_Error_UnknownError, "Failed to configure universe as output");
        const uint32_t sendSize = out->getChannelsCount();
        Qor_DmxSecuredBuffer received(in->getChannelsCount());
        const std::string label = std::to_string(s) + " and universe " + std::to_string(r);
        std::string error;
        const Turn outcome = waitTurns(30, 0, [&](uint32_t left) {
            producer->emitAskUserAction("Please put DMX link between " + label + " " +
                                        std::to_string(left) + "s");
            // A new random frame each turn keeps a frame left over from an earlier turn from
            // passing for this one.
            const Qor_DmxSecuredBuffer sent = Qor_DmxSecuredBuffer::random(sendSize);
            if (!out->sendDmx(sent)) {
                error = "Failed to send DMX";
                return Turn::Failed;
            }
            pause(50);
            if (!in->receiveDmx(received)) {
                error = "Failed to receive DMX";
                return Turn::Failed;
            }
            pause(50);
            // Extra channels at the receiver are cut off before comparing: with 24 sent and 512
            // received, the first 24 decide.
            if (sent.getSize() < received.getSize()) received.setSize(sent.getSize());
            return received == sent ? Turn::Done : Turn::Again;
        });
        if (outcome == Turn::Failed) return fail(Qor_Error_UnknownError, error);
        if (outcome == Turn::Again)
            return fail(Qor_Error_Qor_TestFailed, "DMX link not detected (" + label + ")");
    }
    return true;
}
