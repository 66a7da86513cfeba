#include "Dmx/Qor_DmxInEvent.h"

#include "Runtime/Qor_RWLLocker.h"

Qor_DmxInEvent::Qor_DmxInEvent() = default;

Qor_DmxInEvent::~Qor_DmxInEvent() = default;

bool Qor_DmxInEvent::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    Qor_RWLLocker locker(&_receivedLock, Qor_ReadWriteLock::Read);
    buffer.setSize(_received.getSize());
    buffer.copyFrom(_received);
    return true;
}

void Qor_DmxInEvent::addDmxInCallBack(DmxInEventCallBack* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_DmxInEvent::removeDmxInCallBack(DmxInEventCallBack* listener) {
    _listeners.removeListener(listener);
}

void Qor_DmxInEvent::pStore(const uint8_t* bytes, uint32_t length) {
    Qor_RWLLocker locker(&_receivedLock, Qor_ReadWriteLock::Write);
    _received.setSize(length);
    _received.copyFrom(bytes, length);
}

void Qor_DmxInEvent::setReceiveBuffer(const uint8_t* bytes, uint32_t length) {
    pStore(bytes, length);
}

void Qor_DmxInEvent::emitOnReceiveDmx(const Qor_Device* device, uint32_t universe,
                                      Qor_ErrorCode error, const uint8_t* bytes, uint32_t length) {
    pStore(bytes, length);
    Qor_RWLLocker locker(&_receivedLock, Qor_ReadWriteLock::Read);
    const Qor_DmxSecuredBuffer& stored = _received;
    _listeners.emitListener(&DmxInEventCallBack::onReceiveDmx, device, universe, error, stored);
}

void Qor_DmxInEvent::emitOnReceiveDmx(const Qor_Device* device, uint32_t universe,
                                      Qor_ErrorCode error, const Qor_DmxSecuredBuffer& frame) {
    {
        Qor_RWLLocker locker(&_receivedLock, Qor_ReadWriteLock::Write);
        _received.setSize(frame.getSize());
        _received.copyFrom(frame);
    }
    _listeners.emitListener(&DmxInEventCallBack::onReceiveDmx, device, universe, error, frame);
}
