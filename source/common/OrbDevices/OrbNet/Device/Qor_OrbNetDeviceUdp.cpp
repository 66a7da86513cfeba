#include <cstring>

#include "Network/Qor_UdpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_UdpSocket* Qor_OrbNetDevice::pUdpSocketForSend() {
    Qor_UdpSocket* socket = _udpSocket;
    if (!socket && _bus) socket = _bus->getUdpSocket();
    if (!socket) {
        Qor_Debug::writeErrorLine(this, "Qor_OrbNetDevice::sendPool",
                                  "[Qor_OrbNetDevice::sendPool] no valid socket found");
        QOR_SET_ERROR(Qor_Error_Qor_InternalNetworkError, std::string());
    }
    return socket;
}

bool Qor_OrbNetDevice::sendUdp(const void* bytes, uint32_t length) {
    Qor_UdpSocket* socket = pUdpSocketForSend();
    return socket && socket->sendTo(bytes, length, getLocalNetworkAddress(), getUdpPort());
}

bool Qor_OrbNetDevice::queueUdp(Qor_OrbNetDatagramBatch& batch, const void* bytes, uint32_t length,
                                Qor_OrbNetDmxUniverse* universe) {
    if (!bytes) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    const size_t at = placeUdp(batch, length, universe);
    if (at == Qor_OrbNetDatagramBatch::npos) return false;
    std::memcpy(batch.room(at), bytes, length);
    return true;
}

size_t Qor_OrbNetDevice::placeUdp(Qor_OrbNetDatagramBatch& batch, uint32_t length,
                                  Qor_OrbNetDmxUniverse* universe) {
    Qor_UdpSocket* socket = pUdpSocketForSend();
    if (!socket) return Qor_OrbNetDatagramBatch::npos;
    const size_t at = batch.placeToLastTarget(this, socket, length, universe);
    return at != Qor_OrbNetDatagramBatch::npos
               ? at
               : batch.place(socket, length, getLocalNetworkAddress(), getUdpPort(), universe,
                             this);
}

bool Qor_OrbNetDevice::sendPool() {
    const auto& poll = OrbPoolBuffer[static_cast<size_t>(getOrbNetDeviceType())];
    return sendUdp(poll.data(), static_cast<uint32_t>(poll.size()));
}

void Qor_OrbNetDevice::dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                                           const Qor_HostAddress& sender) {
    if (datagram.size() < sizeof(Header)) return;
    switch (getOpCodeOfDatagram(datagram.data())) {
        case OpDmxInput: {
            KemDmx2 record;
            if (!readPacket(datagram.data(), datagram.size(), record)) return;
            if (record.universe >= getUniversesCount()) return;
            // Only a universe the application took: a datagram builds none.
            auto* universe = dynamic_cast<Qor_OrbNetDmxUniverse*>(pGetDmxUniverse(record.universe));
            if (universe) universe->receiveKemDmx2(record);
            return;
        }
        case OpUdpPortSubscription:
            processSubscribeUdpPort(datagram, sender);
            return;
        default:
            return;
    }
}

bool Qor_OrbNetDevice::pSubscribeUdpPort(uint64_t timeOutMs) {
    Qor_MutexLocker locker(_subscriptionLock);
    _udpPortSubscribed = false;
    const Qor_HighResolutionTimer timer;
    Qor_UdpSocket* socket = _udpSocket ? _udpSocket : (_bus ? _bus->getUdpSocket() : nullptr);
    const uint16_t localPort = socket ? socket->getLocalPort() : 0;
    // Every 500 ms, and once more when the time is up: 11 or 12 requests in 5000 ms.
    bool first = true;
    while (!_udpPortSubscribed) {
        const UdpSubscribeUdpPort request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(),
                                          localPort);
        if (first) {
            _currentSubscriptionStamp = request.stamp;
            if (_oldestSubscriptionStamp == ~uint64_t(0)) _oldestSubscriptionStamp = request.stamp;
            first = false;
        }
        if (!sendUdp(&request, sizeof(request))) return false;
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeOutMs) break;
        const uint64_t remaining = timeOutMs - elapsed;
        if (!_udpPortSubscribed)
            _subscriptionCondition.wait(&_subscriptionLock, remaining < 500 ? remaining : 500);
    }
    if (!_udpPortSubscribed) QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
    return _udpPortSubscribed;
}

void Qor_OrbNetDevice::processSubscribeUdpPort(const std::vector<uint8_t>& datagram,
                                               const Qor_HostAddress&) {
    Qor_MutexLocker locker(_subscriptionLock);
    // The device echoes the request's stamp: a late or doubled answer to an earlier
    // subscription confirms nothing now. Answers without an echoed stamp still count.
    StampedHeader header;
    if (datagram.size() >= sizeof(header)) {
        std::memcpy(&header, datagram.data(), sizeof(header));
        if (header.stamp >= _oldestSubscriptionStamp && header.stamp < _currentSubscriptionStamp)
            return;
    }
    _udpPortSubscribed = true;
    _subscriptionCondition.wakeAll();
}
