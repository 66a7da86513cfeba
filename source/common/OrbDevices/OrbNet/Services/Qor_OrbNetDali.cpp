#include "OrbDevices/OrbNet/Services/Qor_OrbNetDali.h"

#include <ostream>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDmxPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

Qor_OrbNetDali::Qor_OrbNetDali(Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher)
    : Qor_Object("Qor_OrbNetDali"), _daliDevice(device), _daliCipher(cipher) {}

Qor_OrbNetDali::~Qor_OrbNetDali() = default;

bool Qor_OrbNetDali::sendLedToggle(bool) { return false; }

void Qor_OrbNetDali::daliReceiver(uint16_t, uint8_t, uint32_t) {}

bool Qor_OrbNetDali::sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                                        uint8_t& answer) {
    Qor_MutexLocker locker(_daliDevice);
    if (!_daliDevice->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return false;
    }
    TcpDaliCommmand request(_daliDevice->getOrbNetDeviceType(), RequestVersion,
                            _daliDevice->getStamp(), line, deviceType, frame);
    request.address = line;
    if (_daliCipher && !request.encrypt(_daliCipher)) {
        getClassErrorStream() << Qor_Debug::getStringTime() << "[Erro]["
                              << Qor_Thread::callingThreadName() << "]"
                              << "[Qor_OrbNetDali::sendAndgetToDevic]encrypt Buffer failed"
                              << std::endl;
        return false;
    }
    Qor_TcpSocket* socket = _daliDevice->takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    socket->setTimeOut(Qor_OrbNetDevice::ReplyTimeOutMs);
    // Gives the channel back when it goes, on every path from here.
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(OpDaliAnswer, ReplyStamp, _daliDevice);
    Qor_PacketWaiterRemover remover(&waiter, _daliDevice);
    if (!_daliDevice->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) {
        _daliDevice->catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        _daliDevice->catchNetworkError(error);
        if (_daliDevice->isCommunicationOpen())
            _daliDevice->catchNetworkError(Qor_Error_Qor_DeviceDisconnected);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    return readReply(waiter.getRawData(), waiter.getRawDataSize(), line, answer);
}

bool Qor_OrbNetDali::readReply(const uint8_t* data, size_t size, uint16_t line, uint8_t& answer) {
    TcpDaliAnswer reply;
    if (!readPacket(data, size, reply)) return false;
    if (reply.address != line) return false;
    answer = reply.answer;
    return evaluateStatus(reply.status);
}
