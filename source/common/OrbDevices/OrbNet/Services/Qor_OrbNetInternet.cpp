#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetInternet::Qor_OrbNetInternet(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetInternet"), Qor_OrbInternetInterface(device), _netDevice(device) {}

Qor_OrbNetInternet::~Qor_OrbNetInternet() = default;

bool Qor_OrbNetInternet::isInternetControl() { return _netDevice && _netDevice->isManual(); }

Qor_HostAddress Qor_OrbNetInternet::getInternetAddress() {
    return _netDevice ? _netDevice->getManualDeviceReference().address : Qor_HostAddress();
}

uint16_t Qor_OrbNetInternet::getInternetPort() {
    return _netDevice ? _netDevice->getManualDeviceReference().port : 0;
}

Qor_InternetInterface::UpnpInformations Qor_OrbNetInternet::fromWire(
    const TcpUpnpInfoReply& reply) {
    UpnpInformations informations;
    informations.enabled = reply.field0;
    informations.clientState = reply.field1;
    informations.localTcpPort = reply.field2;
    informations.publicTcpPort = reply.field3;
    informations.localUdpPort = reply.field4;
    informations.publicUdpPort = reply.field5;
    informations.externalIpv4Address = reply.field6;
    informations.lastAction = reply.field7;
    informations.lastErrorCode = reply.field8;
    return informations;
}

bool Qor_OrbNetInternet::getUpnpInformations(UpnpInformations& informations) {
    if (!_netDevice) return false;
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return false;
    if (_netDevice->isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, "device is already communicating in TCP");
        return false;
    }
    const TcpGetUpnpInfo request(_netDevice->getOrbNetDeviceType(), _netDevice->getStamp());
    Qor_TcpSocket* socket = _netDevice->takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, _netDevice);
    Qor_PacketWaiterRemover remover(&waiter, _netDevice);
    informations = UpnpInformations();
    if (!_netDevice->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) {
        _netDevice->removePacketWaiter(&waiter);
        _netDevice->catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) return false;
    TcpUpnpInfoReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    if (reply.status != 0) {
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    informations = fromWire(reply);
    return true;
}
