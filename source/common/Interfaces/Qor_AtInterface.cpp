#include "Interfaces/Qor_AtInterface.h"

#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

Qor_AtInterface::Qor_AtInterface(Qor_Mutex* deviceLock)
    : Qor_Interface(Qor_InterfaceType_At), _deviceLock(deviceLock) {}

Qor_AtInterface::~Qor_AtInterface() = default;

bool Qor_AtInterface::enableSerialToUsb(bool enable) { return enableAtForwarding(enable); }

bool Qor_AtInterface::pSendAtCommand(const std::string& command, uint32_t timeOutMs) {
    return pSendAtCommand(std::vector<uint8_t>(command.begin(), command.end()), timeOutMs);
}

bool Qor_AtInterface::sendSlipPacket(const uint8_t* data, size_t length) {
    if (!data && length) return false;
    return sendSlipPacket(std::vector<uint8_t>(data, data + length));
}

void Qor_AtInterface::emitAtReplyReceived(const std::vector<uint8_t>& bytes) {
    _listeners.emitListener(&ReplyListener::onAtReplyReceived, bytes);
}

bool Qor_AtInterface::sendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) {
    if (!_deviceLock) return pSendAtCommand(command, timeOutMs);
    Qor_MutexLocker locker(_deviceLock);
    return pSendAtCommand(command, timeOutMs);
}

bool Qor_AtInterface::sendAtCommand(const std::string& command, uint32_t timeOutMs) {
    return sendAtCommand(std::vector<uint8_t>(command.begin(), command.end()), timeOutMs);
}

void Qor_AtInterface::addReplyListener(ReplyListener* listener) {
    // No lock around the two: an addition waits for the tellings in course, whose listeners
    // may add one too.
    if (listener && !_listeners.hasListener(listener)) _listeners.addListener(listener);
}

void Qor_AtInterface::removeReplyListener(ReplyListener* listener) {
    if (listener) _listeners.removeListener(listener);
}
