// The producers' DMX tests: black-out, colour chase, loop-back and self test.
#include <algorithm>
#include <vector>

#include "Dmx/Qor_DmxIoInterface.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "Runtime/Qor_String.h"

namespace {
constexpr uint32_t kChannels = 512;
constexpr int kMaxTryCount = 4;

void pause(uint32_t milliseconds) { Qor_ProductionClock::get().sleepMs(milliseconds); }

// The device's DMX face; error 19 when it has none, 54 when the object is missing.
Qor_DmxIoInterface* dmxOf(Qor_Device* device) {
    if (!device || !device->isInterfaceSupported(Qor_InterfaceType_DmxIo)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return nullptr;
    }
    auto* dmx = dynamic_cast<Qor_DmxIoInterface*>(device->getInterface(Qor_InterfaceType_DmxIo));
    if (!dmx) QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
    return dmx;
}

// Universes 0 and 1 of a device whose first two are cabled together (54 otherwise),
// set to output and input.
bool loopPair(Qor_Device* device, Qor_DmxUniverse*& out, Qor_DmxUniverse*& in) {
    Qor_DmxIoInterface* dmx = dmxOf(device);
    if (!dmx) return false;
    out = dmx->getUniversesCount() >= 2 ? dmx->getDmxUniverse(0) : nullptr;
    in = out ? dmx->getDmxUniverse(1) : nullptr;
    if (!in) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    if (!out->setIoMode(Qor_DmxUniverse::IoMode_Output) ||
        !in->setIoMode(Qor_DmxUniverse::IoMode_Input))
        return false;
    pause(1000);
    return true;
}

void loopMismatch(int attempt) {
    QOR_SET_ERROR(
        Qor_Error_Qor_TestFailed,
        Qor_String_format("Test DMX In to Dmx Out Failed (%d / %d)", attempt, kMaxTryCount));
}
}  // namespace

bool Qor_OrbDeviceProducer::testDeviceDMX_BlackOut(Qor_Device* device) {
    Qor_DmxIoInterface* dmx = dmxOf(device);
    Qor_DmxUniverse* universe = dmx ? dmx->getDmxUniverse(0) : nullptr;
    if (!universe || !universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) return false;
    pause(1000);
    return universe->sendDmx(Qor_DmxSecuredBuffer(kChannels));
}

bool Qor_OrbDeviceProducer::testDeviceDMX_RGB(Qor_Device* device) {
    Qor_DmxIoInterface* dmx = dmxOf(device);
    if (!dmx) return false;
    std::vector<Qor_DmxUniverse*> universes;
    for (uint32_t i = 0; i < dmx->getUniversesCount(); ++i) {
        Qor_DmxUniverse* universe = dmx->getDmxUniverse(i);
        if (!universe || !universe->setIoMode(Qor_DmxUniverse::IoMode_Output)) return false;
        universes.push_back(universe);
    }
    pause(250);
    Qor_DmxSecuredBuffer colours[3] = {Qor_DmxSecuredBuffer(kChannels),
                                       Qor_DmxSecuredBuffer(kChannels),
                                       Qor_DmxSecuredBuffer(kChannels)};
    for (uint32_t channel = 0; channel + 2 < kChannels; channel += 3)
        for (uint32_t colour = 0; colour < 3; ++colour)
            colours[colour].setValue(channel + colour, 255);
    for (int round = 0; round < 4; ++round)
        for (const Qor_DmxSecuredBuffer& colour : colours) {
            pause(500);
            for (Qor_DmxUniverse* universe : universes)
                if (!universe->sendDmx(colour)) return false;
        }
    return true;
}

bool Qor_OrbDeviceProducer::testDeviceDmx_1To2universe(Qor_Device* device) {
    Qor_DmxUniverse *out = nullptr, *in = nullptr;
    if (!loopPair(device, out, in)) return false;
    for (int attempt = 0; attempt < kMaxTryCount; ++attempt) {
        const Qor_DmxSecuredBuffer sent = Qor_DmxSecuredBuffer::random(out->getChannelsCount());
        Qor_DmxSecuredBuffer received(in->getChannelsCount());
        for (int i = 0; i < 3; ++i) {
            if (!out->sendDmx(sent)) return false;
            pause(50);
            if (!in->receiveDmx(received)) return false;
            pause(50);
        }
        if (received.getSize() > sent.getSize()) received.setSize(sent.getSize());
        if (!(received == sent)) {
            loopMismatch(attempt);
            return false;
        }
    }
    return true;
}

bool Qor_OrbDeviceProducer::testDeviceDmx_1To2universeWeak(Qor_Device* device) {
    Qor_DmxUniverse *out = nullptr, *in = nullptr;
    if (!loopPair(device, out, in)) return false;
    for (int attempt = 0; attempt < kMaxTryCount; ++attempt) {
        Qor_DmxSecuredBuffer sent(out->getChannelsCount());
        const Qor_DmxSecuredBuffer noise =
            Qor_DmxSecuredBuffer::random(std::min(sent.getSize(), kChannels));
        for (uint32_t channel = 0; channel < noise.getSize(); ++channel)
            sent.setValue(channel, noise.getValue(channel));
        Qor_DmxSecuredBuffer received(in->getChannelsCount());
        if (!out->sendDmx(sent)) return false;
        pause(80);
        if (!in->receiveDmx(received) || !in->receiveDmx(received)) return false;
        if (received == sent) return true;
        loopMismatch(attempt);
    }
    return false;
}

bool Qor_OrbDeviceProducer::testDeviceDmx_Self(Qor_Device* device) {
    Qor_DmxIoInterface* dmx = dmxOf(device);
    if (!dmx) return false;
    auto toInput = [](Qor_DmxUniverse* universe) {
        if (universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Input)) return true;
        QOR_SET_ERROR(Qor_Error_UnknownError, "");
        return false;
    };
    const uint32_t count = dmx->getUniversesCount();
    for (uint32_t i = 0; i < count; ++i)
        if (!toInput(dmx->getDmxUniverse(i))) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Qor_DmxUniverse* universe = dmx->getDmxUniverse(i);
        if (!universe->isDmxSelfTestSupported()) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
            return false;
        }
        bool passed = false;
        // A self test that did not run has not passed either.
        if (!universe->performDmxSelfTest(passed) || !passed) return false;
        if (!toInput(universe)) return false;
    }
    return true;
}
