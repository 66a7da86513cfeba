#include "Qorvane/Interfaces/Qor_RemoteControlInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::RemoteControl,
    [](uint64_t handle) { return std::make_shared<Qor_RemoteControlInterface>(handle); }};
}  // namespace

std::string Qor_RemoteControlInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_RemoteControlInterface_getInterfaceName(handle));
}

std::string Qor_RemoteControlInterface::getSupportedProperties() const {
    return Qor_Text::takeBuffer(Qor_RemoteControlInterface_getSupportedProperties(handle));
}

std::string Qor_RemoteControlInterface::getSupportedEvent() const {
    return Qor_Text::takeBuffer(Qor_RemoteControlInterface_getSupportedEvent(handle));
}

bool Qor_RemoteControlInterface::sendEvent(const std::string& eventName, int64_t eventType,
                                           int64_t value) {
    if (eventType < INT32_MIN || eventType > INT32_MAX || value < 0 || value > 255) return false;
    return Qor_RemoteControlInterface_sendEvent(handle, eventName.c_str(),
                                                static_cast<int32_t>(eventType),
                                                static_cast<uint8_t>(value)) != 0;
}

bool Qor_RemoteControlInterface::startRemoteControlling() {
    return Qor_RemoteControlInterface_startRemoteControlling(handle) != 0;
}

void Qor_RemoteControlInterface::stopRemoteControlling() {
    Qor_RemoteControlInterface_stopRemoteControlling(handle);
}

bool Qor_RemoteControlInterface::isRemoteControlStarted() const {
    return Qor_RemoteControlInterface_isRemoteControlStarted(handle) != 0;
}

void Qor_RemoteControlInterface::addListener(uint64_t listener) {
    Qor_RemoteControlInterface_addListener(handle, listener);
}

void Qor_RemoteControlInterface::removeListener(uint64_t listener) {
    Qor_RemoteControlInterface_removeListener(handle, listener);
}

bool Qor_RemoteControlInterface::readRemoteFile(uint64_t, const std::string& aName,
                                                int64_t vector) {
    return Qor_RemoteControlInterface_readRemoteFile(handle, aName.c_str(), vector) != 0;
}

void Qor_RemoteControlInterface::emitAllStatusValues() {
    Qor_RemoteControlInterface_emitAllStatusValues(handle);
}

void Qor_RemoteControlInterface::triggerScene(int32_t action, uint32_t sceneIndex, uint16_t dimmer,
                                              uint16_t speed, uint32_t color) {
    Qor_RemoteControlInterface_triggerScene(handle, action, sceneIndex, dimmer, speed, color);
}

}  // namespace Qorvane
