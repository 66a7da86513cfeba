#include "OrbDevices/OrbNet/Services/Qor_OrbNetAt.h"

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// Gives the device's channel back at the end of a scope.
class ChannelRelease {
public:
    explicit ChannelRelease(Qor_OrbNetDevice* device) : _device(device) {}
    ~ChannelRelease() { _device->stopTcpCommunication(); }
    ChannelRelease(const ChannelRelease&) = delete;
    ChannelRelease& operator=(const ChannelRelease&) = delete;

private:
    Qor_OrbNetDevice* _device;
};

}  // namespace

Qor_OrbNetAt::Qor_OrbNetAt(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetAt"), Qor_AtInterface(device), _atDevice(device) {}

Qor_OrbNetAt::~Qor_OrbNetAt() = default;

bool Qor_OrbNetAt::startAt() {
    Qor_MutexLocker locker(_atDevice);
    _state = 1;
    return true;
}

void Qor_OrbNetAt::stopAt() {
    Qor_MutexLocker locker(_atDevice);
    _state = 0;
}

bool Qor_OrbNetAt::isAtStarted() {
    Qor_MutexLocker locker(_atDevice);
    return _state == 1;
}

bool Qor_OrbNetAt::enableAtForwarding(bool on) {
    Qor_MutexLocker locker(_atDevice);
    return pEnableAtForwarding(on);
}

bool Qor_OrbNetAt::pEnableAtForwarding(bool on) {
    if (on && _state != 1) {
        QOR_SET_ERROR(Qor_Error_UsageError, "AT link not started");
        return false;
    }
    if (!_atDevice || !_atDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return false;
    }
    const TcpAtForwarding request(_atDevice->getOrbNetDeviceType(), _atDevice->getStamp(), on);
    Qor_TcpSocket* socket = _atDevice->takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    socket->setTimeOut(ForwardingTimeOutMs);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpAtForwardingReply, request.stamp, _atDevice);
    Qor_PacketWaiterRemover remover(&waiter, _atDevice);
    if (!_atDevice->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) {
        _atDevice->removePacketWaiter(&waiter);
        _atDevice->catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!waiter.wait(ForwardingTimeOutMs)) return false;
    TcpStatusReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    return checkStatus(reply.status);
}

bool Qor_OrbNetAt::pSendAtCommand(const std::vector<uint8_t>& command, uint32_t timeOutMs) {
    if (!_atDevice || !_atDevice->checkAll(false, false)) return false;
    const TcpAtCommand request(_atDevice->getOrbNetDeviceType(), _atDevice->getStamp(), command,
                               timeOutMs);
    Qor_TcpSocket* socket = _atDevice->takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    ChannelRelease release(_atDevice);
    // The whole 32-bit time-out: a 16-bit cut would end long waits early.
    socket->setTimeOut(timeOutMs);
    Qor_OrbNetStampedHeaderPacketWaiter answer(OpAtCommand, 0, false, _atDevice);
    Qor_OrbNetStampedHeaderPacketWaiter ack(OpAtData, request.stamp, false, _atDevice);
    Qor_PacketWaiterRemover answerRemover(&answer, _atDevice);
    Qor_PacketWaiterRemover ackRemover(&ack, _atDevice);
    if (!_atDevice->addPacketWaiter(&answer) || !_atDevice->addPacketWaiter(&ack)) return false;
    if (!socket->sendAll(&request, sizeof(request))) {
        _atDevice->removePacketWaiter(&ack);
        _atDevice->removePacketWaiter(&answer);
        _atDevice->catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!ack.wait(timeOutMs)) return false;
    TcpStatusReply status;
    // A refusal is told, but the module's answer may still come.
    if (readPacket(ack.getRawData(), ack.getRawDataSize(), status)) checkStatus(status.status);
    if (!answer.wait(timeOutMs)) return false;
    const std::string text = TcpAtText::readText(answer.getRawData(), answer.getRawDataSize());
    emitAtReplyReceived(std::vector<uint8_t>(text.begin(), text.end()));
    return true;
}
