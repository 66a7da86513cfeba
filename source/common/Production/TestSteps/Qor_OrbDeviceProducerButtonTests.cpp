// The producers' interactive tests of buttons and input ports: the operator is
// prompted and each phase waits at most 20 seconds.
#include <algorithm>
#include <string>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_IoPortInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "Runtime/Qor_String.h"

namespace {
constexpr uint64_t kPhaseMs = 20000;

// Whole seconds elapsed since a phase started, and what is left of its 20.
class Phase {
public:
    Phase() : _start(Qor_ProductionClock::get().monotonicMs()) {}
    bool over() const { return elapsedMs() >= kPhaseMs; }
    std::string remaining() const {
        return std::to_string(20 - std::min<uint64_t>(20, elapsedMs() / 1000));
    }

private:
    uint64_t elapsedMs() const { return Qor_ProductionClock::get().monotonicMs() - _start; }
    uint64_t _start;
};

void waitPoll() { Qor_ProductionClock::get().sleepMs(50); }

Qor_IoPortInterface* portsOf(Qor_Device* device) {
    auto* ports =
        device && device->isInterfaceSupported(Qor_InterfaceType_IoPort)
            ? dynamic_cast<Qor_IoPortInterface*>(device->getInterface(Qor_InterfaceType_IoPort))
            : nullptr;
    if (!ports) QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return ports;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

// The release phase shared by both tests: false when a read failed or buttons stayed down.
bool Qor_OrbDeviceProducer::pReleasePhase(Qor_IoPortInterface& ports, uint32_t buttons,
                                          bool withPorts) {
    emitAskUserAction(withPorts ? "Leave All Buttons And Port " : "Leave All Buttons ");
    const Phase phase;
    std::string held;
    for (;;) {
        held.clear();
        bool anyDown = false;
        for (uint32_t i = 0; i < buttons; ++i) {
            bool down = false;
            if (!ports.readButtonState(i, down)) return false;
            if (withPorts) {
                unsigned int state = 0;
                if (!ports.readPort(state)) return false;
                // A port held active is reported but does not keep the phase waiting.
                if (state) held += "port: " + Qor_String_format("%x", state);
            }
            if (down) {
                held += ports.getButtonName(i) + " ,";
                anyDown = true;
            }
            if (anyDown) {
                emitAskUserAction("Leave All Buttons " + phase.remaining() +
                                  (withPorts ? "" : "s"));
                waitPoll();
            }
        }
        if (!anyDown) return true;
        if (phase.over()) break;
    }
    _buttonCheckHint = "Please Check Button:" + held;
    QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                  "Test failed: Button " + quoted(held + " ") + " is / are always down");
    return false;
}

bool Qor_OrbDeviceProducer::pPressButton(Qor_IoPortInterface& ports, uint32_t index) {
    const std::string name = ports.getButtonName(index);
    emitAskUserAction("Press Button " + name);
    const Phase phase;
    for (;;) {
        bool down = false;
        if (!ports.readButtonState(index, down)) return false;
        if (down) return true;
        if (phase.over()) break;
        emitAskUserAction("Press Button " + name + " " + phase.remaining() + "s");
        waitPoll();
    }
    QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                  "Test button failed, no action detected on button: " + quoted(name));
    return false;
}

Qor_IoPortInterface* Qor_OrbDeviceProducer::pReleasedPanel(Qor_Device* device, uint32_t maxButtons,
                                                           bool withPorts, uint32_t& buttons) {
    Qor_IoPortInterface* ports = portsOf(device);
    if (!ports) return nullptr;
    buttons = std::min<uint32_t>(maxButtons, ports->getButtonCount());
    return pReleasePhase(*ports, buttons, withPorts) ? ports : nullptr;
}

bool Qor_OrbDeviceProducer::testButtons(Qor_Device* device, uint32_t maxButtons) {
    uint32_t buttons = 0;
    Qor_IoPortInterface* ports = pReleasedPanel(device, maxButtons, false, buttons);
    if (!ports) return false;
    for (uint32_t i = 0; i < buttons; ++i)
        if (!pPressButton(*ports, i)) return false;
    return true;
}

bool Qor_OrbDeviceProducer::testButtonsOrPorts(Qor_Device* device, uint32_t maxButtons) {
    uint32_t buttons = 0;
    Qor_IoPortInterface* ports = pReleasedPanel(device, maxButtons, true, buttons);
    if (!ports) return false;
    if (ports->getButtonCount() == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "Test failed: need at least 1 button to run");
        return false;
    }
    const unsigned int present = ports->getMaxPortCount();
    if (present == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "Test failed: need at least 1 port to run");
        return false;
    }
    const std::string first = ports->getButtonName(0);
    emitAskUserAction("Press Button " + first + " or Port 1");
    bool portMode = false, chosen = false;
    {
        const Phase phase;
        while (!chosen) {
            bool down = false;
            unsigned int state = 0;
            if (!ports->readButtonState(0, down) || !ports->readPort(state)) return false;
            // Both in one poll: the port wins.
            portMode = state == 1;
            chosen = portMode || down;
            if (chosen) break;
            if (phase.over()) {
                QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                              "Test button failed, no action detected on button: " + quoted(first) +
                                  " or Port 1");
                return false;
            }
            emitAskUserAction("Press Button " + first + " or Port 1 " + phase.remaining() + "s");
            waitPoll();
        }
    }
    if (!portMode) {
        for (uint32_t i = 1; i < buttons; ++i)
            if (!pPressButton(*ports, i)) return false;
        return true;
    }
    for (uint32_t j = 1; j < 32; ++j) {
        if (!(present & (1u << j))) continue;
        const std::string port = std::to_string(j + 1);
        emitAskUserAction("Press Port " + port);
        const Phase phase;
        for (;;) {
            unsigned int state = 0;
            if (!ports->readPort(state)) return false;
            if (state == (1u << j)) break;
            if (phase.over()) {
                QOR_SET_ERROR(Qor_Error_Qor_TestFailed,
                              "Test button Failed, no action detected on button: " +
                                  quoted(ports->getButtonName(j)));
                return false;
            }
            emitAskUserAction("Press Port " + port + " " + phase.remaining() + "s");
            waitPoll();
        }
    }
    return true;
}

bool Qor_OrbDeviceProducer::waitDrive(Qor_Device* device, uint8_t driveIndex,
                                      const Qor_String& prompt) {
    if (!device) return false;
    auto* drives = device->isInterfaceSupported(Qor_InterfaceType_MultiDrive)
                       ? dynamic_cast<Qor_MultiDriveInterface*>(
                             device->getInterface(Qor_InterfaceType_MultiDrive))
                       : nullptr;
    if (!drives) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    Qor_FileManagerInterface* wanted = drives->getDriveInterface(driveIndex);
    if (!wanted) return false;
    const Phase phase;
    for (;;) {
        // The device switches its current drive when the card is taken out.
        if (device->isInterfaceSupported(Qor_InterfaceType_FileManager) &&
            dynamic_cast<Qor_FileManagerInterface*>(
                device->getInterface(Qor_InterfaceType_FileManager)) == wanted)
            return true;
        if (phase.over()) break;
        emitAskUserAction(prompt + " " + phase.remaining() + "s");
        waitPoll();
    }
    QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "Test failed: SDCard not removed");
    return false;
}
