#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteControl.h"

#include <cstring>
#include <new>

#include "Network/Qor_TcpSocket.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

Qor_OrbNetRemoteControl::Qor_OrbNetRemoteControl(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetRemoteControl"), _device(device) {}

Qor_OrbNetRemoteControl::~Qor_OrbNetRemoteControl() {
    aboutToBeDestroyed();
    _thread.reset();
    pFreeSocket();
}

void Qor_OrbNetRemoteControl::stopReceiving() {
    if (_thread) _thread->terminate();
}

void Qor_OrbNetRemoteControl::aboutToBeDestroyed() {
    if (_started) pStop(Qor_Error_NoError, true);
    // The stop woke the readers; they leave before the link's members go.
    Qor_CallerInside::waitForNone(_fileReaders, DestructionWaitMs);
}

bool Qor_OrbNetRemoteControl::startRemoteControlling(RemoteControlProtocol protocol) {
    {
        // The receiver of the last link ends outside the main lock: its end stops the link.
        std::unique_ptr<RemoteControlThread> ended;
        {
            Qor_MutexLocker locker(_mainLock);
            if (!_started) ended = std::move(_thread);
        }
    }
    Qor_MutexLocker locker(_mainLock);
    if (protocol != 0 && protocol != 1) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    if (_started) {
        // A second start would restart a running receiver: the link stays as it is.
        QOR_SET_ERROR(Qor_Error_UsageError, "remote control is already started");
        return false;
    }
    {
        // Before the receiver runs: it records the first replies at once.
        Qor_MutexLocker zones(_sceneZonesLock);
        _sceneZones.clear();
    }
    if (protocol == 0) {
        // The receiver chains the first replies on this route before the start has ended.
        _protocol = protocol;
        if (_device->getDirectConnectionPort() == 0) {
            QOR_SET_ERROR(Qor_Error_OperationNotPermitted,
                          "Internet usage seems not enabled on remote device");
            return false;
        }
        if (!openRemoteControlSocket()) return false;
        if (!remoteSendMaster() || !pUpdateAllStatus(protocol)) {
            pFreeSocket();
            return false;
        }
        // A thread ends once; each start runs a new one.
        if (_thread) {
            QOR_SET_ERROR(Qor_Error_UsageError, "remote control is already started");
            pFreeSocket();
            return false;
        }
        _receiverEnded = false;
        _thread.reset(new (std::nothrow) RemoteControlThread(this));
        if (!_thread) {
            pFreeSocket();
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return false;
        }
        _thread->setName("Qor_OrbNetRemoteControl::RemoteControlThread" + _device->getUid());
        if (!_thread->start()) {
            pFreeSocket();
            _thread.reset();
            return false;
        }
        pStartPeriodicAlive();
    }
    Qor_RemoteControlInterface::startRemoteControlling(protocol);
    if (protocol == 0 && _receiverEnded) {
        // The device dropped the link while it was being set up: the receiver's own stop
        // found nothing started yet.
        stopRemoteControlling(Qor_Error_System_Network_ConnectionResetByPeer);
        QOR_SET_ERROR(Qor_Error_System_Network_ConnectionResetByPeer, "");
        return false;
    }
    return true;
}

void Qor_OrbNetRemoteControl::stopRemoteControlling(Qor_ErrorCode code) { pStop(code, false); }

void Qor_OrbNetRemoteControl::pStop(Qor_ErrorCode code, bool waitForOther) {
    // A stop already under way is not entered again; the destruction waits for it to end.
    bool locked = _stopLock.tryLock();
    Qor_HighResolutionTimer timer;
    while (!locked && waitForOther && timer.getElapsedMilliSeconds() < DestructionWaitMs) {
        Qor_Thread::msleep(1);
        locked = _stopLock.tryLock();
    }
    if (!locked) return;
    {
        Qor_MutexLocker locker(_mainLock);
        if (!_started) {
            _stopLock.unlock();
            return;
        }
        _stopping = true;
    }
    // Neither the receiver nor the alive job is waited for under the main lock.
    const bool onReceiver = _thread && _thread->isSameThread();
    if (_thread) _thread->terminate();
    {
        Qor_MutexLocker send(_sendLock);
        if (_socket) _socket->shutdown(true, true);
    }
    if (_thread && !onReceiver) _thread->waitFor();
    pStopPeriodicAlive();
    {
        Qor_MutexLocker send(_sendLock);
        if (_socket) _socket->close();
    }
    {
        // A read or login still waiting hears that the link is gone.
        Qor_MutexLocker action(_actionLock);
        if (_actionPending)
            endAction(code != Qor_Error_NoError ? code
                                                : Qor_Error_System_Network_ConnectionResetByPeer);
    }
    Qor_MutexLocker locker(_mainLock);
    Qor_RemoteControlInterface::stopRemoteControlling(code);
    _stopping = false;
    _stopLock.unlock();
}

bool Qor_OrbNetRemoteControl::pPollDevice() {
    for (;;) {
        if (_thread && _thread->isTerminating()) {
            QOR_SET_ERROR(Qor_Error_Interrupted, "");
            return false;
        }
        if (_device->poolDeviceIfFree(1000)) return true;
        if (Qor_Object::getLastError() != Qor_Error_TryAgain) return false;
        Qor_Thread::msleep(PollRetryMs);
    }
}

bool Qor_OrbNetRemoteControl::openRemoteControlSocket() {
    Qor_MutexLocker send(_sendLock);
    if (!_socket) _socket = new (std::nothrow) Qor_TcpSocket();
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    if (_socket->isValidSocket()) return true;
    bool connected = false;
    for (int attempt = 0; attempt < 3 && !connected; ++attempt) {
        connected = _socket->connectToHost(_device->getLocalNetworkAddress(),
                                           _device->getDirectConnectionPort(), ConnectTimeOutMs);
        if (connected) break;
        if (Qor_Object::getLastError() == Qor_Error_Qor_InternalNetworkError) break;
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (!pPollDevice()) {
            QOR_SET_ERROR(error, "");
            break;
        }
    }
    if (!connected) {
        pFreeSocket();
        return false;
    }
    _socket->setBlocking();
    _socket->setTimeOut(_receiveTimeOutMs.load());
    _socket->setNoSigPipe();
    return true;
}

void Qor_OrbNetRemoteControl::closeRemoteControlSocket() {
    Qor_MutexLocker send(_sendLock);
    if (!_socket) return;
    _socket->shutdown(true, true);
    _socket->close();
}

void Qor_OrbNetRemoteControl::pFreeSocket() {
    Qor_MutexLocker send(_sendLock);
    if (_socket) {
        if (_socket->isValidSocket()) _socket->close();
        delete _socket;
        _socket = nullptr;
    }
}

bool Qor_OrbNetRemoteControl::remoteSendMaster() {
    const TcpMasterVersion request(_device->getOrbNetDeviceType(),
                                   Qor_Qorstack::getBackEndVersionNumber());
    return sendToDevice(&request, sizeof(request), 0);
}

bool Qor_OrbNetRemoteControl::sendToDevice(const void* bytes, size_t size) {
    return sendToDevice(bytes, size, getRemoteControlProtocol());
}

bool Qor_OrbNetRemoteControl::sendToDevice(const void* bytes, size_t size,
                                           RemoteControlProtocol protocol) {
    if (protocol == 0) {
        Qor_MutexLocker send(_sendLock);
        if (!_socket || !_socket->isValidSocket()) {
            QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
            return false;
        }
        return _socket->sendAll(bytes, static_cast<unsigned>(size));
    }
    if (protocol == 1) {
        Qor_OrbNetBus* bus = _device->getBus();
        Qor_UdpSocket* udp = bus ? bus->getUdpSocket() : nullptr;
        if (!udp) {
            QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
            return false;
        }
        return udp->sendTo(bytes, static_cast<unsigned>(size), _device->getLocalNetworkAddress(),
                           DatagramPort);
    }
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

bool Qor_OrbNetRemoteControl::pUpdateAllStatus(RemoteControlProtocol protocol) {
    const uint64_t stamp = Qor_OrbNetBus::getStamp();
    _statusStamp = stamp;
    return pUpdateStatus(0, stamp, protocol);
}

bool Qor_OrbNetRemoteControl::pUpdateStatus(uint32_t index, uint64_t stamp) {
    return pUpdateStatus(static_cast<uint16_t>(index), stamp, getRemoteControlProtocol());
}

bool Qor_OrbNetRemoteControl::pUpdateStatus(uint16_t index, uint64_t stamp,
                                            RemoteControlProtocol protocol) {
    const DatagramGetZoneStatus request(_device->getOrbNetDeviceType(), stamp, index);
    if (protocol == 0) {
        Qor_MutexLocker send(_sendLock);
        if (!_socket || !_socket->isValidSocket()) {
            QOR_SET_ERROR(Qor_Error_UsageError, "");
            return false;
        }
        return sendToDevice(&request, sizeof(request), 0);
    }
    if (protocol == 1) return sendToDevice(&request, sizeof(request), 1);
    QOR_SET_ERROR(Qor_Error_UsageError, "");
    return false;
}

bool Qor_OrbNetRemoteControl::pChainStatus(uint16_t index) {
    // No main lock: a stop holding it waits for this thread. The first replies may come
    // before the start has marked the link started.
    if (_stopping) return false;
    const uint64_t stamp = Qor_OrbNetBus::getStamp();
    _statusStamp = stamp;
    return pUpdateStatus(index, stamp, getRemoteControlProtocol());
}

void Qor_OrbNetRemoteControl::updateStatus(unsigned int index) {
    Qor_MutexLocker locker(_mainLock);
    if (!_started) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return;
    }
    pUpdateStatus(index, Qor_OrbNetBus::getStamp());
}

void Qor_OrbNetRemoteControl::updateAllStatus() {
    Qor_MutexLocker locker(_mainLock);
    pUpdateAllStatus(getRemoteControlProtocol());
}

bool Qor_OrbNetRemoteControl::pMayCommand() const {
    if (!_started) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    // The direct link takes commands only once the device has accepted the login.
    if (getRemoteControlProtocol() == 0 && !isAuthenticated()) {
        QOR_SET_ERROR(Qor_Error_InvalidLoginPassword, "");
        return false;
    }
    return true;
}

bool Qor_OrbNetRemoteControl::triggerScene(SceneAction action, unsigned int scene,
                                           unsigned short valueA, unsigned short valueB,
                                           unsigned int valueC) {
    Qor_MutexLocker locker(_mainLock);
    if (!pMayCommand()) return false;
    const KemTriggerScene command(_device->getOrbNetDeviceType(), scene,
                                  static_cast<uint8_t>(action), valueA, valueB, valueC);
    return sendToDevice(&command, sizeof(command));
}

void Qor_OrbNetRemoteControl::processZoneStatusReply(const ZoneStatusReply& reply) {
    pProcessZoneStatus(reply, reply.stamp == _statusStamp.load());
}

void Qor_OrbNetRemoteControl::pProcessZoneStatus(const ZoneStatusReply& reply, bool continueChain) {
    ZoneStatus status;
    std::memcpy(&status, reinterpret_cast<const uint8_t*>(&reply) + sizeof(StampedHeader),
                sizeof(status));
    emitZoneStatus(status);
    if (status.zoneIndex == ZoneStatusReply::NoZone) return;
    StatusReport report;
    report.emplace(0, Qor_Variant(static_cast<unsigned short>(status.status0)));
    report.emplace(9, Qor_Variant(static_cast<unsigned short>(status.zoneIndex)));
    if (status.status1 != 0xFFFF)
        report.emplace(1, Qor_Variant(static_cast<unsigned short>(status.status1)));
    if (status.status2 != 0xFFFF)
        report.emplace(2, Qor_Variant(static_cast<unsigned short>(status.status2)));
    if (status.status3 <= 0xFFFFFF)
        report.emplace(3, Qor_Variant(static_cast<unsigned int>(status.status3)));
    if (status.status5 != 0xFFFF)
        report.emplace(5, Qor_Variant(static_cast<unsigned short>(status.status5)));
    for (uint8_t sub = 0; sub < 3; ++sub) {
        const uint16_t value = status.status7[sub];
        if (value == 0xFFFF) continue;
        report.emplace(7, Qor_Variant(std::vector<unsigned char>{sub, 0, uint8_t(value & 0xFF),
                                                                 uint8_t(value >> 8)}));
    }
    emitSaStatus(status.sceneIndex, report);
    std::vector<uint16_t> displaced;
    {
        Qor_MutexLocker zones(_sceneZonesLock);
        _sceneZones.emplace(status.sceneIndex, status.zoneIndex);
        for (const auto& [scene, zone] : _sceneZones)
            if (scene != status.sceneIndex && zone == status.zoneIndex) displaced.push_back(scene);
    }
    for (uint16_t scene : displaced) {
        StatusReport other;
        other.emplace(0, Qor_Variant(2));
        emitSaStatus(scene, other);
    }
    if (continueChain) pChainStatus(static_cast<uint16_t>(status.zoneIndex + 1));
}

void Qor_OrbNetRemoteControl::processSceneStatusReply(const SceneStatusReplyUnsized&,
                                                      const std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_UnknownError, "");
}

bool Qor_OrbNetRemoteControl::processExtraRemoteOpCode(uint16_t, const uint8_t*, Qor_TcpSocket*) {
    return false;
}

void Qor_OrbNetRemoteControl::onRemoteControlDatagramReceived(const std::vector<uint8_t>& datagram,
                                                              const Qor_HostAddress&) {
    if (datagram.size() < sizeof(ZoneStatusReply) || datagram[8] != OpZoneStatus) return;
    Qor_MutexLocker locker(_mainLock);
    ZoneStatusReply reply;
    std::memcpy(&reply, datagram.data(), sizeof(reply));
    processZoneStatusReply(reply);
}
