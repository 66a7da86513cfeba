#include <new>

#include "ArtNet/Qor_ArtNetBus.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_UdpSocket.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// A receive that waits this long gives the loop a turn to see a termination request.
constexpr uint32_t kReceiveTimeOutMs = 250;

// A venue's nodes answer one ArtPoll within milliseconds: the system's default buffer drops
// most of such a burst before the receive thread reads it. The system may give less than
// asked; the poll's later rounds then find the rest.
constexpr unsigned kReceiveBufferBytes = 2u * 1024u * 1024u;

}  // namespace

Qor_UdpSocket* Qor_ArtNetBus::getUdpSocket() {
    // The fast path takes no lock: node handlers on the receive thread, under the device-list
    // lock, reach the socket without waiting for the bus mutex.
    Qor_UdpSocket* socket = _udpSocket.load();
    if (socket && socket->isValidSocket() && _receiveThreadStarted.load()) return socket;
    Qor_MutexLocker locker(_socketMutex);
    if (isAboutToBeDestroyed()) return nullptr;
    socket = _udpSocket.load();
    if (!socket) {
        socket = new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4);
        if (!socket) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
            return nullptr;
        }
        _udpSocket = socket;
    }
    if (!socket->isValidSocket()) {
        if (!socket->bind(UdpPort, true)) {
            // The object stays: another thread may hold it between its check and its send.
            return nullptr;
        }
        socket->enableBroadcast();
        socket->setTimeOut(kReceiveTimeOutMs);
        socket->setReceiveBufferSize(kReceiveBufferBytes);
    }
    if (!isSameThread() && !_receiveThreadStarted.exchange(true) && !start()) {
        // No thread would hear the nodes (memory or the thread limit run out): the caller
        // hears the system's reason, and the next call starts it again.
        _receiveThreadStarted = false;
        return nullptr;
    }
    return socket;
}

Qor_UdpSocket* Qor_ArtNetBus::renewUdpSocket() {
    {
        Qor_MutexLocker locker(_socketMutex);
        // The teardown shut the socket down; the object goes with the bus.
        if (isAboutToBeDestroyed()) {
            QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, std::string());
            return nullptr;
        }
        Qor_UdpSocket* socket = _udpSocket.load();
        if (socket && socket->isValidSocket()) {
            if (!socket->renew(UdpPort, true, true)) return nullptr;
            socket->setReceiveBufferSize(kReceiveBufferBytes);
            return socket;
        }
    }
    return getUdpSocket();
}

bool Qor_ArtNetBus::checkDeviceUsage(const Qor_BasicArtNetDevice*, bool force) const {
    if (force || !isSameThread()) return true;
    QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
    return false;
}

void* Qor_ArtNetBus::run() {
    setName("Qor_ArtNetBus::run");
    while (!isTerminating()) {
        Qor_UdpSocket* socket = nullptr;
        {
            Qor_MutexLocker locker(_socketMutex);
            socket = _udpSocket.load();
            // A socket whose bind failed is bound again here.
            if (!socket || !socket->isValidSocket()) socket = getUdpSocket();
        }
        if (!socket) break;
        if (socket->receive(_receiveBuffer, _sender)) {
            dispatchDatagram(_receiveBuffer.data(), _receiveBuffer.size(), _sender);
            continue;
        }
        pHandleReceiveError();
    }
    return nullptr;
}

void Qor_ArtNetBus::pHandleReceiveError() {
    const Qor_ErrorCode error = Qor_Object::getLastError();
    switch (error) {
        case Qor_Error_System_Network_TimeOut:
        case Qor_Error_Interrupted:
        case Qor_Error_OperationNotPermitted:
            break;
        case Qor_Error_System_BadFileNumber:
        case Qor_Error_System_Network_ConnectionResetByPeer:
            if (!isTerminating()) renewUdpSocket();
            break;
        default:
            if (isTerminating()) break;
            QOR_ERROR_LINE(this, " Error " << static_cast<int>(error));
            QOR_LOAD_SYSTEM_ERROR(0xFFFFFFFFu);
            break;
    }
}

bool Qor_ArtNetBus::sendArtSyncPacket() {
    Qor_UdpSocket* socket = getUdpSocket();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
        return false;
    }
    uint8_t packet[14] = {};
    writeHeader(packet, OpSync);
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    return socket->sendBroadcast(
        packet, sizeof(packet), UdpPort,
        manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList(), nullptr);
}
