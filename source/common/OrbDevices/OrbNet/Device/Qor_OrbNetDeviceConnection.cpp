#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevicePeriodicAliveJob.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WString.h"

namespace {

// Removes a socket-bound waiter from its dispatcher at the end of the scope.
class WaiterGuard {
public:
    WaiterGuard(Qor_PacketWaiters* waiters, Qor_OrbNetAbstractPacketWaiter* waiter)
        : _waiters(waiters), _waiter(waiter) {}
    ~WaiterGuard() {
        if (_waiters) _waiters->removePacketWaiter(_waiter);
    }
    WaiterGuard(const WaiterGuard&) = delete;
    WaiterGuard& operator=(const WaiterGuard&) = delete;

private:
    Qor_PacketWaiters* _waiters;
    Qor_OrbNetAbstractPacketWaiter* _waiter;
};

}  // namespace

bool Qor_OrbNetDevice::getSalt(Qor_TcpSocket& socket, Qor_PacketWaiters* waiters, TcpSaltReply& out,
                               float* elapsedMs) {
    const Qor_HighResolutionTimer timer;
    const TcpGetSalt request(Qor_OrbNetBus::getStamp());
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpGetSalt, request.stamp, request.kemId, KemIdSize,
                                               &socket);
    if (!waiters || !waiters->addPacketWaiter(&waiter)) {
        if (!waiters) QOR_SET_ERROR(Qor_Error_Qor_InternalError, "no packet waiters");
        return false;
    }
    WaiterGuard guard(waiters, &waiter);
    if (!socket.sendAll(&request, sizeof(request))) return false;
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), out)) return false;
    if (elapsedMs) *elapsedMs = static_cast<float>(timer.getElapsedMicroSeconds()) / 1000.0f;
    return true;
}

bool Qor_OrbNetDevice::authenticate(Qor_TcpSocket& socket, Qor_PacketWaiters* waiters,
                                    const std::string& login, const std::wstring& password,
                                    NetDeviceType* type, float* elapsedMs) {
    TcpSaltReply salt{};
    for (int attempt = 1;; ++attempt) {
        if (getSalt(socket, waiters, salt, elapsedMs)) break;
        if (Qor_Object::getLastError() != Qor_Error_Qor_CommunicationError) return false;
        Qor_StaticWarningStream("Qor_OrbNetDevice::authenticate")
            << "[Qor_OrbNetDevice::authenticate] Communication error, try resync TCP stream "
            << (attempt < 3 ? 1 : 0) << std::endl;
        if (attempt >= 3) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
            return false;
        }
    }
    TcpAuthenticate request;
    if (!TcpAuthenticate::create(Qor_OrbNetBus::getStamp(), salt.salt, login, password, request))
        return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpAuthenticate, request.stamp, request.kemId,
                                               KemIdSize, &socket);
    if (!waiters->addPacketWaiter(&waiter)) return false;
    WaiterGuard guard(waiters, &waiter);
    const bool sent = socket.sendAll(&request, sizeof(request));
    // The request holds the HMAC of the password: it does not stay in memory.
    std::memset(static_cast<void*>(&request), 0, sizeof(request));
    if (!sent) return false;
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    TcpStatusReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    if (reply.status != 0) {
        Qor_StaticWarningStream("Qor_OrbNetDevice::authenticate")
            << "[Qor_OrbNetDevice::authenticate] Device reply error: " << reply.status << std::endl;
        if (reply.status == 10)
            QOR_SET_ERROR(Qor_Error_InvalidLoginPassword, std::string());
        else
            Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    if (type) *type = getNetDeviceTypeOfDatagram(waiter.getRawData(), waiter.getRawDataSize());
    return true;
}

bool Qor_OrbNetDevice::getDeviceInfo(Qor_TcpSocket& socket, NetDeviceType type,
                                     Qor_OrbNetDeviceInfoWaiter* waiter) {
    if (!waiter || static_cast<int>(type) < 0 || static_cast<int>(type) >= NetDeviceTypeCount) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    waiter->reset();
    const auto& poll = OrbPoolBuffer[static_cast<size_t>(type)];
    if (!socket.sendAll(poll.data(), static_cast<unsigned>(poll.size()))) return false;
    if (!waiter->wait(ReplyTimeOutMs)) return false;
    return waiter->isDeviceInfoValid();
}

bool Qor_OrbNetDevice::pReadDeviceInfoTcp(DeviceInfo4& record) {
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!getDeviceInfo(*socket, getOrbNetDeviceType(), _deviceInfoWaiter)) {
        stopTcpCommunication();
        catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    record = _deviceInfoWaiter->getDeviceDeviceInfo();
    stopTcpCommunication();
    return true;
}

void Qor_OrbNetDevice::pRegisterPermanentWaiters(bool full) {
    addPacketWaiter(_aliveEchoWaiter);
    addPacketWaiter(_quitWaiter);
    addPacketWaiter(_deviceInfoWaiter);
    if (!full) return;
    addPacketWaiter(_atDataWaiter);
    addPacketWaiter(_driveChangeWaiter);
    addPacketWaiter(_inputEventWaiter);
    addPacketWaiter(_rdmWaiter);
}

void Qor_OrbNetDevice::pUnregisterPermanentWaiters() {
    Qor_OrbNetAbstractPacketWaiter* all[] = {
        _aliveEchoWaiter,   _quitWaiter,       _deviceInfoWaiter, _atDataWaiter,
        _driveChangeWaiter, _inputEventWaiter, _rdmWaiter};
    for (Qor_OrbNetAbstractPacketWaiter* waiter : all) removePacketWaiter(waiter);
}

bool Qor_OrbNetDevice::pOpenCommunication(bool full) {
    if (!_manual && !full) return true;
    Qor_MutexLocker locker(this);
    if (_tcpSocket) pDeleteTcpSocket();
    if (!_interrupt.open()) return false;
    {
        Qor_MutexLocker frames(_dmxLock);
        _udpSocket = _bus ? _bus->getUdpSocket() : nullptr;
    }
    if (_inUseStatus == 1) {
        setConfigDirty();
        isConfigUpToDate(false);
        if (_inUseStatus == 1 && full) {
            QOR_SET_ERROR(Qor_Error_Qor_DeviceAlreadyInUse, std::string());
            return false;
        }
    }
    if (!_bus) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "no bus");
        return false;
    }
    if (_manual) {
        _reference.port = _directPort;
        _reference.login = getLogin();
        _reference.password = getCredential();
        if (!_packetWaiters) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, "please set a PacketWaiters first!");
            return false;
        }
        Qor_TcpSocket* socket =
            _bus->createDirectCommunication(_reference, _packetWaiters, nullptr, nullptr);
        Qor_MutexLocker frames(_dmxLock);
        _tcpSocket = socket;
    } else {
        Qor_TcpSocket* socket = _bus->createReverseCommunication(getOrbNetDeviceType(), _address);
        Qor_MutexLocker frames(_dmxLock);
        _tcpSocket = socket;
    }
    if (!_tcpSocket) return false;
    if (!_packetWaiters) {
        pDeleteTcpSocket();
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "please set a PacketWaiters first!");
        return false;
    }
    _alive->forgetPeerClosed();
    // A socket the bus subscribed when it connected is subscribed already.
    if (!_packetWaiters->subscribeTcpSocket(_tcpSocket) &&
        !_packetWaiters->isSubscribed(_tcpSocket)) {
        const Qor_ErrorKept kept;
        pDeleteTcpSocket();
        return false;
    }
    // The end of this connection, seen on its socket, reports the device lost at once.
    std::weak_ptr<AliveLink> link = _alive;
    _packetWaiters->setPeerClosedNotice(_tcpSocket, [link](Qor_TcpSocket* socket) {
        if (auto alive = link.lock()) alive->peerClosed(socket);
    });
    _aliveEchoPending = false;
    pRegisterPermanentWaiters(full);
    if (!Qor_OrbDmxDevice::pOpenCommunication(full)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        pDeleteTcpSocket();
        close(Qor_DeviceState_Error, error);
        return false;
    }
    return true;
}

bool Qor_OrbNetDevice::pIsCommunicationOpen() const {
    return _tcpSocket && _tcpSocket->isValidSocket();
}

bool Qor_OrbNetDevice::checkAll(bool, bool allowOnReceiveThread) const {
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_MutexLocker locker(_dmxLock);
    return checkDmxLink(allowOnReceiveThread);
}

bool Qor_OrbNetDevice::checkDmxLink(bool allowOnReceiveThread) const {
    if (!pIsCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!_tcpSocket || !_tcpSocket->isValidSocket() || !_udpSocket ||
        !_udpSocket->isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
        return false;
    }
    return !_bus || _bus->checkDeviceUsage(this, allowOnReceiveThread);
}

bool Qor_OrbNetDevice::initialize(bool full) {
    if (!full) return Qor_OrbDmxDevice::initialize(false);
    if (!sendOpConnect()) return false;
    const bool initialized = Qor_OrbDmxDevice::initialize(true);
    if (initialized) enabledSendAlive(true);
    return initialized;
}

bool Qor_OrbNetDevice::pKeepsChangesAwaitingStore() {
    if (_configUpToDate) _changesAwaitingStore = false;
    return _changesAwaitingStore.load();
}

bool Qor_OrbNetDevice::sendOpConnect() {
    Qor_MutexLocker locker(this);
    if (!_tcpSocket) {
        close(Qor_DeviceState_Closed, Qor_Error_NoError);
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    TcpOpConnect notice(getOrbNetDeviceType());
    std::memcpy(notice.kemId, getKemID(), KemIdSize);
    if (!_tcpSocket->sendAll(&notice, sizeof(notice))) {
        catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    return true;
}

bool Qor_OrbNetDevice::sendMasterVersion() {
    Qor_MutexLocker locker(this);
    if (!isDeviceSideBackwardCompatibilitySupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
        return false;
    }
    TcpMasterVersion frame(getOrbNetDeviceType(), Qor_Qorstack::getBackEndVersionNumber());
    std::memcpy(frame.kemId, getKemID(), KemIdSize);
    Qor_OrbNetHeaderWaiter waiter(OpMasterVersion, true, this);
    if (!addPacketWaiter(&waiter)) return false;
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!socket->sendAll(&frame, sizeof(frame))) {
        removePacketWaiter(&waiter);
        catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    return waiter.wait(ReplyTimeOutMs);
}

bool Qor_OrbNetDevice::checkMasterVersion(bool& compatible) {
    const uint32_t version = _masterVersion.load();
    compatible = version != 0 && version < Qor_Qorstack::getBackEndVersionNumber() + 1;
    return true;
}

void Qor_OrbNetDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    _inUseStatus = 0;
    // Kept through the closes of the checks that find the device again, until a store or a
    // read of the record makes the copy the device's.
    const Qor_DeviceState state = getDeviceState();
    if (finalState == Qor_DeviceState_ErrorDisconnected && !_configUpToDate &&
        (state == Qor_DeviceState_Open || state == Qor_DeviceState_OpenPartial))
        _changesAwaitingStore = true;
    const bool open = pIsCommunicationOpen();
    if (finalState == Qor_DeviceState_Closed && open &&
        (isInterfaceSupported(Qor_InterfaceType(5)) || isInterfaceSupported(Qor_InterfaceType(6))))
        pSetMode(Mode_StandAlone);
    if (finalState != Qor_DeviceState_NeedFirmwareUpgrade &&
        finalState != Qor_DeviceState_NeedFirmwareDowngrade && finalState != Qor_DeviceState_Open) {
        if (pIsCommunicationOpen()) sendKemQuit();
        if (!_interrupt.isNull()) Qor_Socket::interruptSelect(&_interrupt);
        if (_tcpSocket) pDeleteTcpSocket();
        enabledSendAlive(false);
    }
    Qor_OrbDmxDevice::pClose(finalState, error);
}

bool Qor_OrbNetDevice::sendKemQuit() {
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    std::vector<uint8_t>& buffer = tcpSendBuffer();
    fillSendBufferFrame(buffer.data(), buffer.size(), getOrbNetDeviceType(), OpQuit);
    std::memcpy(buffer.data(), getKemID(), KemIdSize);
    return _tcpSocket && _tcpSocket->sendAll(buffer.data(), static_cast<unsigned>(buffer.size()));
}

void Qor_OrbNetDevice::closeTcpSocket() {
    if (_packetWaiters) pUnregisterPermanentWaiters();
    if (_tcpSocket && _tcpSocket->isValidSocket()) {
        if (_packetWaiters)
            _packetWaiters->unsubscribeTcpSocket(_tcpSocket,
                                                 Qor_Error_Qor_Network_ConnectionAborted);
        Qor_MutexLocker frames(_dmxLock);
        _tcpSocket->close();
    } else if (_tcpSocket && _packetWaiters) {
        _packetWaiters->unsubscribeTcpSocket(_tcpSocket, Qor_Error_Qor_Network_ConnectionAborted);
    }
    if (!_interrupt.isNull()) _interrupt.close();
}

void Qor_OrbNetDevice::pDeleteTcpSocket() {
    closeTcpSocket();
    // A frame between its checks and its send still has the socket it checked.
    Qor_MutexLocker frames(_dmxLock);
    SafeDeleteAndNull(_tcpSocket);
}
