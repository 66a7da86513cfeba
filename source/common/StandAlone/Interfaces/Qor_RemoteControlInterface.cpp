/*
 * Implements the part of live control that does not depend on a device's protocol. A value command
 * is checked by pCheck, then packed into the arguments of the virtual triggerScene; scene and
 * blackout commands go there unchecked. Start and stop keep the session flags, and stop also tells
 * the listeners that the connection closed. Optional features that a device class does not
 * override answer through pNotSupported. The remaining functions pass events to the listeners or
 * supply fixed names and event sets.
 */
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

#include <algorithm>

#include "Runtime/Qor_Object.h"

namespace {
// Fillers for triggerScene arguments that an action does not use. A real value may have the same
// bits, so the action decides which arguments count.
constexpr uint16_t Unused16 = 0xFFFF;
constexpr uint32_t Unused32 = 0xFFFFFFFF;
}  // namespace

Qor_RemoteControlInterface::Qor_RemoteControlInterface()
    : Qor_Interface(Qor_InterfaceType_RemoteControl) {}

// The members are destroyed after this body, so the listeners can still be told of the closing. An
// interface that was stopped before does not report it a second time.
Qor_RemoteControlInterface::~Qor_RemoteControlInterface() {
    // The base stop only: the device class is gone already.
    if (_started) Qor_RemoteControlInterface::stopRemoteControlling(Qor_Error_NoError);
}

bool Qor_RemoteControlInterface::startRemoteControlling(RemoteControlProtocol protocol) {
    // The old login is dropped and the protocol stored before _started turns true, so a thread
    // that sees the new session started does not find the previous session's login or protocol.
    _authenticated = false;
    _protocol = protocol;
    _started = true;
    return true;
}

void Qor_RemoteControlInterface::stopRemoteControlling(Qor_ErrorCode code) {
    // The flags are cleared before the listeners are called, so a listener that asks for the state
    // already sees a stopped session. The call does not check _started: stopping twice notifies
    // twice.
    _started = false;
    _authenticated = false;
    emitOnConnectionClosed(code);
}

// Gives 0 when stopped or for an unlisted protocol, 1 when protocol 1 needs no login, 2 while
// protocol 0 waits for a login and 3 once it has one. Starting with protocol 0 therefore gives 2
// until _authenticated is set.
int Qor_RemoteControlInterface::getAuthenticationStatus() const {
    if (!_started) return 0;
    switch (_protocol.load()) {
        case 0:
            return _authenticated ? 3 : 2;
        case 1:
            return 1;
        default:
            return 0;
    }
}

// The maximum itself is allowed: with a maximum of 255, 255 passes and 256 fails. An unsupported
// feature is reported as such even if its value is also too large.
bool Qor_RemoteControlInterface::pCheck(bool supported, unsigned int value, unsigned int maximum) {
    if (!supported) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    if (value > maximum) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
        return false;
    }
    return true;
}

bool Qor_RemoteControlInterface::setColor(unsigned short zone, unsigned short red,
                                          unsigned short green, unsigned short blue) {
    // One bound serves all three components, so checking the largest is enough.
    const unsigned int highest = std::max({red, green, blue});
    if (!pCheck(isColorSupported(), highest, getMaxColorValue())) return false;
    // Red 1, green 2 and blue 3 become 0x010203. The fields are eight bits apart and stay separate
    // only while the components are at most 255.
    return triggerScene(SceneColorSet, zone, Unused16, Unused16,
                        uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
}

bool Qor_RemoteControlInterface::setDimmer(unsigned short zone, unsigned short value) {
    if (!pCheck(isDimmerSupported(), value, getMaxDimmerValue())) return false;
    return triggerScene(SceneDimmerSet, zone, value, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::setSaturation(unsigned short zone, unsigned short value) {
    if (!pCheck(isSaturationSupported(), value, getMaxSaturationValue())) return false;
    return triggerScene(SceneSaturationSet, zone, value, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::setHue(unsigned short zone, unsigned int value) {
    if (!pCheck(isHueSupported(), value, getMaxHueValue())) return false;
    // The check above sees the full 32 bits. Narrowing first would turn 65541 into 5 and let it
    // pass. The maximum must fit 16 bits for the value to arrive whole.
    return triggerScene(SceneHueSet, zone, uint16_t(value), Unused16, Unused32);
}

bool Qor_RemoteControlInterface::setSpeed(unsigned short zone, unsigned short value) {
    if (!pCheck(isSpeedSupported(), value, getMaxSpeedValue())) return false;
    // Speed travels in the second value, unlike dimmer, saturation and hue, which use the first.
    return triggerScene(SceneSpeedSet, zone, Unused16, value, Unused32);
}

bool Qor_RemoteControlInterface::setExtraColor(unsigned short, unsigned short, unsigned short) {
    return pNotSupported();
}

bool Qor_RemoteControlInterface::stopScene(unsigned short scene) {
    // For scene actions the target is a scene index; for the value commands above it is a zone.
    return triggerScene(SceneOff, scene, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::startScene(unsigned short scene) {
    return triggerScene(SceneOn, scene, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::resumeScene(unsigned short scene) {
    return triggerScene(ScenePauseOff, scene, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::pauseScene(unsigned short scene) {
    return triggerScene(ScenePauseOn, scene, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::resetScene(unsigned short scene) {
    return triggerScene(SceneReset, scene, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::setBlackout(bool on) {
    // Goes through the virtual pair, so a device class that overrides either one is respected here
    // too.
    return on ? setBlackoutOn() : setBlackoutOff();
}

bool Qor_RemoteControlInterface::setBlackoutOn() {
    // Blackout names no scene or zone, so the target is a filler as well.
    return triggerScene(BlackOutOn, Unused32, Unused16, Unused16, Unused32);
}

bool Qor_RemoteControlInterface::setBlackoutOff() {
    return triggerScene(BlackOutOff, Unused32, Unused16, Unused16, Unused32);
}

uint8_t Qor_RemoteControlInterface::getPriority() const {
    pNotSupported();
    // This 0 is only a placeholder; isPrioritySupported tells whether the number means anything.
    return 0;
}

void Qor_RemoteControlInterface::setPriority(uint8_t) { pNotSupported(); }

Qor_NsaSpecification::SceneModifierMode Qor_RemoteControlInterface::getSceneModifierMode() const {
    pNotSupported();
    return Qor_NsaSpecification::SceneModifierMode(0);
}

void Qor_RemoteControlInterface::setSceneModifierMode(Qor_NsaSpecification::SceneModifierMode) {
    pNotSupported();
}

void Qor_RemoteControlInterface::emitOnPropertyChange(const std::string& name, unsigned int value) {
    // onPropertyChange has two overloads, and the cast picks the one to call; its bare address
    // would be ambiguous.
    _listeners.emitListener(static_cast<void (StateListener::*)(const std::string&, unsigned int)>(
                                &StateListener::onPropertyChange),
                            name, value);
}

void Qor_RemoteControlInterface::emitOnPropertyChange(const std::string& name,
                                                      const Qor_WString& value) {
    _listeners.emitListener(
        static_cast<void (StateListener::*)(const std::string&, const Qor_WString&)>(
            &StateListener::onPropertyChange),
        name, value);
}

void Qor_RemoteControlInterface::emitZoneStatus(const ZoneStatus& status) {
    _listeners.emitListener(&StateListener::onNewZoneStatus, status);
}

void Qor_RemoteControlInterface::emitSaStatus(unsigned short zone, const StatusReport& values) {
    _listeners.emitListener(&StateListener::onNewSaStatus, zone, values);
}

void Qor_RemoteControlInterface::emitOnConnectionClosed(Qor_ErrorCode code) {
    _listeners.emitListener(&StateListener::onConnectionClosed, code);
}

std::string Qor_RemoteControlInterface::getSceneActionNames(SceneAction action) {
    // The order must follow the SceneAction values, which serve as indexes: 10 gives
    // SceneSaturationSet. A new action needs an entry here and a higher limit below; values
    // outside 0 to 11 give an empty string.
    static const char* const names[] = {
        "SceneOff",    "SceneOn",        "ScenePauseOff",      "ScenePauseOn",
        "SceneReset",  "SceneDimmerSet", "SceneSpeedSet",      "SceneColorSet",
        "BlackOutOff", "BlackOutOn",     "SceneSaturationSet", "SceneHueSet"};
    return action >= 0 && action < 12 ? names[action] : std::string();
}

std::set<Qor_IoEventType> Qor_RemoteControlInterface::getStandardSupportedEventsForButtons() {
    return {Qor_IoEventType(1), Qor_IoEventType(2), Qor_IoEventType(3), Qor_IoEventType(4),
            Qor_IoEventType(5), Qor_IoEventType(6), Qor_IoEventType(7)};
}

std::set<Qor_IoEventType> Qor_RemoteControlInterface::getStandardSupportedEventsForSlider() {
    // Built on the button set, so a change there reaches sliders as well: types 1 to 7, plus 8.
    std::set<Qor_IoEventType> events = getStandardSupportedEventsForButtons();
    events.insert(Qor_IoEventType(8));
    return events;
}

std::set<Qor_IoEventType>
Qor_RemoteControlInterface::getStandardSupportedEventsForLowLevelButtons() {
    return {Qor_IoEventType(2), Qor_IoEventType(3)};
}
