#include "ArtNet/Qor_ArtNetInterface.h"

#include <cstring>
#include <new>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Debug.h"

Qor_UdpSocket* Qor_ArtNetInterface::_udpSockForOldArtnet = nullptr;

void Qor_ArtNetInterface::buildArtDmx(ArtDmx& packet, uint16_t portAddress,
                                      const Qor_DmxSecuredBuffer& buffer, uint32_t channels,
                                      uint8_t sequence, uint8_t physical) {
    std::memset(&packet, 0, sizeof(packet));
    writeHeader(reinterpret_cast<uint8_t*>(&packet), OpDmx);
    packet.sequence = sequence;
    packet.physical = physical;
    packet.subUni = static_cast<uint8_t>(portAddress & 0xFF);
    packet.net = static_cast<uint8_t>(portAddress >> 8);
    // The count as it is (an odd one stays), but never more than the packet carries: a
    // Length past 512 makes the packet malformed for every receiver.
    uint32_t length = buffer.getSize();
    if (length > DmxChannels) length = DmxChannels;
    packet.lengthHi = static_cast<uint8_t>(length >> 8);
    packet.length = static_cast<uint8_t>(length & 0xFF);
    uint32_t copied = buffer.getSize();
    if (copied > channels) copied = channels;
    if (copied > DmxChannels) copied = DmxChannels;
    if (copied) buffer.copyTo(packet.data, copied);
}

bool Qor_ArtNetInterface::initSendArtNetDmxOldWay() {
    // Prepared already: a new socket would leave the one in use open for good.
    if (_udpSockForOldArtnet) return true;
    _udpSockForOldArtnet = new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4);
    if (!_udpSockForOldArtnet) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return false;
    }
    if (!_udpSockForOldArtnet->openClient() || !_udpSockForOldArtnet->enableBroadcast()) {
        delete _udpSockForOldArtnet;
        _udpSockForOldArtnet = nullptr;
        return false;
    }
    return true;
}

bool Qor_ArtNetInterface::sendArtNetDmxOldWay(uint16_t portAddress,
                                              const Qor_DmxSecuredBuffer& buffer) {
    if (!_udpSockForOldArtnet) {
        QOR_SET_ERROR(Qor_Error_UsageError, "call initSendArtNetDmxOldWay first!");
        return false;
    }
    ArtDmx packet;
    buildArtDmx(packet, portAddress, buffer, DmxChannels, 0, 0);
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    const bool sent = _udpSockForOldArtnet->sendBroadcast(
        &packet, sizeof(packet), UdpPort,
        manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList());
    if (!sent) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (error != Qor_Error_NoError && error != Qor_Error_TryAgain &&
            error != Qor_Error_System_Network_is_unreachable)
            Qor_Object::Qor_StaticWarningStream("Qor_ArtNetInterface")
                << "[Qor_ArtNetInterface::sendArtNetDmx]Unkwown error" << static_cast<int>(error)
                << "\n";
    }
    return sent;
}

void Qor_ArtNetInterface::finalyzeSendArtNetDmxOldWay() {
    delete _udpSockForOldArtnet;
    _udpSockForOldArtnet = nullptr;
}
