#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_TcpServer.h"
#include "Network/Qor_TcpSocket.h"
#include "Network/Qor_UdpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WString.h"

namespace {

// The pause after an accept the system refused for want of resources.
constexpr unsigned kRefusedAcceptPauseMs = 100;

std::wstring pWidePassword(const std::string& utf8) {
    Qor_WString wide;
    if (!wide.fromUtf8String(utf8)) wide.fromString(utf8);
    return static_cast<const std::wstring&>(wide);
}

// A parked connection its device has ended already (it connected again for a newer request,
// or went): a link built on it would end in the same loss.
bool closedByPeer(Qor_TcpSocket& socket) {
    const Qor_ErrorKept kept;
    if (!socket.poll(0, true, false)) return false;
    uint8_t byte = 0;
    unsigned received = 0;
    if (socket.receive(&byte, 1, received, MSG_PEEK | MSG_DONTWAIT)) return received == 0;
    const Qor_ErrorCode error = Qor_Object::getLastError();
    return error != Qor_Error_TryAgain && error != Qor_Error_Qor_NoDataToRead &&
           error != Qor_Error_Interrupted;
}

}  // namespace

bool Qor_OrbNetBus::getNewTcpPort(int& port) {
    Qor_MutexLocker locker(_tcpMutex);
    if (_tcpPort == 0)
        _tcpPort = 2430;
    else if (_tcpPort == 2430)
        _tcpPort = 24300;
    else if (_tcpPort >= 24300 && _tcpPort < 24399)
        ++_tcpPort;
    else
        return false;
    port = _tcpPort;
    return true;
}

Qor_TcpServer* Qor_OrbNetBus::getTcpServer() {
    Qor_MutexLocker locker(_tcpMutex);
    if (_tcpServer) return _tcpServer;
    Qor_TcpServer* server = new (std::nothrow) Qor_TcpServer();
    if (!server) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    int port = 0;
    bool listening = false;
    while (getNewTcpPort(port)) {
        if (server->listen(static_cast<uint16_t>(port), 5)) {
            listening = true;
            break;
        }
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (error != Qor_Error_System_Network_AddressInUse &&
            error != Qor_Error_System_InvalidHandle)
            break;
    }
    if (!listening) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        QOR_ERROR_LINE(this, " fail start listen");
        delete server;
        Qor_Object::setErrorD(error, std::string());
        return nullptr;
    }
    server->setTimeOut(1000);
    _tcpServer = server;
    return _tcpServer;
}

uint16_t Qor_OrbNetBus::getUsedTcpPort() {
    getTcpServer();
    Qor_MutexLocker locker(_tcpMutex);
    return _tcpPort;
}

bool Qor_OrbNetBus::pStillHostAddress(const Qor_HostAddress& address) {
    const Qor_ErrorKept kept;
    const std::unique_ptr<std::vector<Qor_Network>> now(Qor_NetworksManager::getLocalNetworks());
    return !now || std::any_of(now->begin(), now->end(), [&address](const Qor_Network& network) {
        return network.getAddress() == address;
    });
}

Qor_TcpSocket* Qor_OrbNetBus::createReverseCommunication(NetDeviceType type,
                                                         const Qor_HostAddress& device) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    const auto hostAddressFor = [&device](const Qor_NetworksManager::NetworkList& networks) {
        Qor_HostAddress local;
        for (const Qor_Network* network : networks)
            if (network->isReachable(device)) local = network->getAddress();
        return local;
    };
    Qor_HostAddress local;
    if (manager) {
        local = hostAddressFor(manager->getUsedNetworks());
        // The list is what the adapters were when last read: an address the host no longer
        // has (changed within its subnet) would send the device to nobody, so they are read
        // again. Adapters that cannot be read leave the list's answer.
        if (local.isValid() && !pStillHostAddress(local))
            local = hostAddressFor(manager->getUsedNetworks(true));
    }
    if (!local.isValid()) {
        QOR_ERROR_LINE(this, " " << device.toString() << " is not reachable");
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return nullptr;
    }
    return createReverseCommunication(type, device, BusPort, local, getUsedTcpPort());
}

Qor_TcpSocket* Qor_OrbNetBus::createReverseCommunication(NetDeviceType type,
                                                         const Qor_HostAddress& device,
                                                         uint16_t devicePort,
                                                         const Qor_HostAddress& local,
                                                         uint16_t localPort) {
    Qor_TcpServer* server = getTcpServer();
    if (!server) return nullptr;
    if (!local.isValid()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return nullptr;
    }
    const TcpConnect request(type, local, localPort);
    Qor_TcpSocket* socket = new (std::nothrow) Qor_TcpSocket();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    Qor_UdpSocket* udp = getUdpSocket();
    bool connected = false;
    {
        Qor_MutexLocker serverLock(_tcpMutex);
        server->setNonBlocking();
    }
    for (int attempt = 1; attempt <= 4 && !connected; ++attempt) {
        if (!udp || !udp->sendTo(&request, sizeof(request), device, devicePort)) {
            const Qor_ErrorCode error = udp ? Qor_Object::getLastError() : Qor_Error_NotSet;
            if (error == Qor_Error_System_Network_TimeOut ||
                error == Qor_Error_System_Network_HostDown) {
                Qor_Thread::msleep(300);
                continue;
            }
            break;
        }
        connected = pAcceptFrom(device, 1000u * static_cast<unsigned>(attempt + 1), socket);
        if (!connected) Qor_Thread::msleep(300u * static_cast<unsigned>(attempt + 1));
    }
    {
        Qor_MutexLocker serverLock(_tcpMutex);
        server->setBlocking();
        server->setTimeOut(1000);
    }
    if (!connected) {
        delete socket;
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return nullptr;
    }
    socket->setBlocking();
    socket->setTimeOut(1000);
    socket->setNoSigPipe();
    socket->enableNoDelay();
    socket->flushReceive();
    return socket;
}

bool Qor_OrbNetBus::pAcceptFrom(const Qor_HostAddress& device, unsigned waitMs,
                                Qor_TcpSocket*& socket) {
    const uint32_t wanted = device.toIPv4Address();
    const Qor_HighResolutionTimer timer;
    bool pauseFirst = false;
    // A bus being torn down waits for no device.
    while (timer.getElapsedMilliSeconds() < waitMs && !isAboutToBeDestroyed()) {
        if (pauseFirst) {
            Qor_Thread::msleep(kRefusedAcceptPauseMs);
            pauseFirst = false;
        }
        AcceptOutcome outcome =
            pTakeParked(wanted, socket) ? AcceptOutcome::Taken : pAcceptOnce(wanted, 100, socket);
        if (outcome == AcceptOutcome::Taken) {
            pKeepNewestFrom(wanted, socket);
            return true;
        }
        // Out of descriptors or memory: the connection stays queued and the server ready,
        // so trying again at once would spin until the wait ends.
        pauseFirst = outcome == AcceptOutcome::Refused;
    }
    return false;
}

bool Qor_OrbNetBus::hasConnectionWaitingFrom(const Qor_HostAddress& device) {
    const uint32_t wanted = device.toIPv4Address();
    const auto parked = [this, wanted] {
        Qor_MutexLocker locker(_tcpMutex);
        pDropClosedParked(wanted);
        return std::any_of(_parkedConnections.begin(), _parkedConnections.end(),
                           [wanted](const auto& entry) { return entry.first == wanted; });
    };
    // What comes to the server is parked, the device's own included (no address is 0). A
    // device may end the old connection just before it opens the new one: it is given the
    // same time as a connection taken at an open.
    const Qor_HighResolutionTimer timer;
    Qor_TcpSocket* none = nullptr;
    bool found = parked();
    for (uint64_t elapsed = 0; !found && elapsed < SupersedeWindowMs && !isAboutToBeDestroyed();
         elapsed = timer.getElapsedMilliSeconds()) {
        if (pAcceptOnce(0, static_cast<unsigned>(SupersedeWindowMs - elapsed), none) ==
            AcceptOutcome::Refused)
            break;
        found = parked();
    }
    delete none;
    return found;
}

void Qor_OrbNetBus::pDropClosedParked(uint32_t device) {
    Qor_MutexLocker locker(_tcpMutex);
    std::erase_if(_parkedConnections, [device](const auto& entry) {
        if (entry.first != device || !closedByPeer(*entry.second)) return false;
        delete entry.second;
        return true;
    });
}

bool Qor_OrbNetBus::pTakeParked(uint32_t device, Qor_TcpSocket*& socket) {
    Qor_MutexLocker locker(_tcpMutex);
    pDropClosedParked(device);
    for (auto it = _parkedConnections.begin(); it != _parkedConnections.end(); ++it) {
        if (it->first != device) continue;
        delete socket;
        socket = it->second;
        _parkedConnections.erase(it);
        return true;
    }
    return false;
}

Qor_OrbNetBus::AcceptOutcome Qor_OrbNetBus::pAcceptOnce(uint32_t device, unsigned pollMs,
                                                        Qor_TcpSocket*& socket) {
    if (!_tcpServer || !_tcpServer->poll(pollMs, true, true)) return AcceptOutcome::Nothing;
    Qor_MutexLocker locker(_tcpMutex);
    Qor_TcpSocket* accepted = new (std::nothrow) Qor_TcpSocket();
    Qor_HostAddress peer;
    if (!accepted || !_tcpServer->accept(accepted, &peer)) {
        const Qor_ErrorCode error =
            accepted ? Qor_Object::getLastError() : Qor_Error_System_OutOfMemory;
        delete accepted;
        // Another reverse connection took it first, or that one connection went.
        if (error == Qor_Error_TryAgain || error == Qor_Error_Qor_Network_ConnectionAborted)
            return AcceptOutcome::Nothing;
        return AcceptOutcome::Refused;
    }
    if (peer.toIPv4Address() == device) {
        delete socket;
        socket = accepted;
        return AcceptOutcome::Taken;
    }
    // Another device's connection: kept for the connection that waits for it.
    _parkedConnections.emplace_back(peer.toIPv4Address(), accepted);
    while (_parkedConnections.size() > MaxParkedConnections) {
        delete _parkedConnections.front().second;
        _parkedConnections.erase(_parkedConnections.begin());
    }
    return AcceptOutcome::Nothing;
}

void Qor_OrbNetBus::pKeepNewestFrom(uint32_t device, Qor_TcpSocket*& socket) {
    const Qor_HighResolutionTimer timer;
    for (uint64_t elapsed = 0; elapsed < SupersedeWindowMs && !isAboutToBeDestroyed();
         elapsed = timer.getElapsedMilliSeconds()) {
        if (pTakeParked(device, socket)) continue;
        if (pAcceptOnce(device, static_cast<unsigned>(SupersedeWindowMs - elapsed), socket) ==
            AcceptOutcome::Refused)
            return;
    }
}

Qor_TcpSocket* Qor_OrbNetBus::createDirectCommunication(const ManualDeviceReference& reference,
                                                        Qor_PacketWaiters* waiters,
                                                        NetDeviceType* type, float* loginTimeMs) {
    Qor_TcpSocket* socket = new (std::nothrow) Qor_TcpSocket();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return nullptr;
    }
    // Registered until it is logged in: the bus's teardown cuts it short.
    if (!pBeginConnect(socket)) {
        delete socket;
        return nullptr;
    }
    if (!socket->connectToHost(reference.address, reference.port, 5000)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        QOR_ERROR_LINE(
            this, " Cannot connect to " << reference.address.toString() << ":" << reference.port);
        pEndConnect(socket);
        delete socket;
        Qor_Object::setErrorD(error, std::string());
        return nullptr;
    }
    socket->setBlocking();
    socket->setTimeOut(20000);
    socket->setNoSigPipe();
    socket->enableNoDelay();
    socket->flushReceive();
    if (!waiters) {
        pEndConnect(socket);
        delete socket;
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "please set a PacketWaiters first!");
        return nullptr;
    }
    const bool subscribed = waiters->subscribeTcpSocket(socket);
    if (!subscribed ||
        !Qor_OrbNetDevice::authenticate(*socket, waiters, reference.login,
                                        pWidePassword(reference.password), type, loginTimeMs)) {
        // The message too: a secrets failure says which file or name to mend.
        const Qor_ErrorKept kept;
        if (subscribed)
            waiters->unsubscribeTcpSocket(socket, Qor_Error_Qor_Network_ConnectionAborted);
        socket->close();
        pEndConnect(socket);
        delete socket;
        return nullptr;
    }
    pEndConnect(socket);
    return socket;
}
