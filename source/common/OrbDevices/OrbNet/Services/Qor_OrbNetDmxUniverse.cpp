#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"

#include <cstring>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetDmxUniverse::Qor_OrbNetDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                                             const DongleInfo& info)
    : Qor_Object("Qor_OrbNetDmxUniverse"),
      Qor_OrbDmxUniverse(info, device, universe, false),
      _device(device) {}

Qor_OrbNetDmxUniverse::Qor_OrbNetDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                                             const DongleInfo* info)
    : Qor_Object("Qor_OrbNetDmxUniverse"),
      Qor_OrbDmxUniverse(info, device, universe, false),
      _device(device) {}

Qor_OrbNetDmxUniverse::~Qor_OrbNetDmxUniverse() = default;

bool Qor_OrbNetDmxUniverse::pPrepareSend(uint32_t& frameSize) {
    return _device->checkDmxLink() && preDmxSend(frameSize);
}

bool Qor_OrbNetDmxUniverse::sendDmx(const Qor_DmxSecuredBuffer& buffer) {
    if (!_device) return false;
    bool sent = false;
    {
        // Not the device's mutex: a slow command holding it does not delay the frame.
        Qor_MutexLocker frames(_device->getDmxLock());
        uint32_t frameSize = 0;
        if (!pPrepareSend(frameSize)) return false;
        uint32_t length = buffer.getSize() < frameSize ? buffer.getSize() : frameSize;
        if (length > DmxChannelCount) length = DmxChannelCount;
        _lastDatagram = KemDmx2();
        std::memcpy(_lastDatagram.kemId, _device->getKemID(), KemIdSize);
        _lastDatagram.opCode = OpDmxOutput;
        _lastDatagram.universe = static_cast<uint16_t>(getUniverseNumber());
        _lastDatagram.channelCount = static_cast<uint16_t>(length);
        if (length) buffer.copyTo(_lastDatagram.dmx, length);
        sent = pSend(&_lastDatagram, sizeof(_lastDatagram));
    }
    if (!sent) pAfterFailedSend();
    return sent;
}

bool Qor_OrbNetDmxUniverse::pSend(const void* bytes, uint32_t length) {
    // Queued in the tick's batch: counted when the batch sends it.
    if (Qor_OrbNetDatagramBatch* batch = Qor_OrbNetDatagramBatch::active())
        return _device->queueUdp(*batch, bytes, length, this);
    const bool sent = _device->sendUdp(bytes, length);
    // Nothing is retried: the frame is gone either way, and the next tick sends the next.
    increaseFramesCount();
    return sent;
}

void Qor_OrbNetDmxUniverse::pAfterFailedSend() {
    const Qor_ErrorCode error = Qor_Object::getLastError();
    if (error != Qor_Error_System_Network_is_unreachable &&
        error != Qor_Error_System_Network_NoRouteToHost)
        return;
    // Outside the DMX lock: closing takes the device's mutex first.
    _device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    Qor_Object::setErrorD(error, std::string());
}

bool Qor_OrbNetDmxUniverse::datagramSent(bool sent) {
    increaseFramesCount();
    if (!sent) pAfterFailedSend();
    return sent;
}

bool Qor_OrbNetDmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    return Qor_DmxUniverse::isIoModeSupported(mode == IoMode_EventInput ? IoMode_Input : mode);
}

bool Qor_OrbNetDmxUniverse::pIsLocalSwitch(Qor_IoMode mode) const {
    const Qor_IoMode current = getIoMode();
    return pDeviceIoMode(mode) == IoMode_Input &&
           (current == IoMode_Input || current == IoMode_EventInput);
}

bool Qor_OrbNetDmxUniverse::pStoreIoMode(Qor_IoMode mode) {
    {
        Qor_MutexLocker input(_inputMutex);
        _inputReceived = false;
    }
    return Qor_DmxUniverse::setIoMode(mode);
}

bool Qor_OrbNetDmxUniverse::pSendIoMode(Qor_IoMode mode) {
    Qor_TcpSocket* socket = _device->takeTcpChannel();
    if (!socket) return false;
    TcpSetDmxIoMode request(_device->getOrbNetDeviceType(),
                            static_cast<uint16_t>(getUniverseNumber()), pDeviceIoMode(mode));
    std::memcpy(request.kemId, _device->getKemID(), KemIdSize);
    const bool sent = socket->sendAll(&request, sizeof(request));
    const Qor_ErrorCode error = sent ? Qor_Error_NoError : Qor_Object::getLastError();
    _device->stopTcpCommunication();
    if (!sent) {
        _device->catchNetworkError(error);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    pStoreIoMode(mode);
    return true;
}

bool Qor_OrbNetDmxUniverse::setIoMode(Qor_IoMode mode) {
    if (!_device) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (getIoMode() == mode) return true;
    if (pIsLocalSwitch(mode)) return pStoreIoMode(mode);
    return pBeforeIoModeRequest(mode) && pSendIoMode(mode);
}

uint64_t Qor_OrbNetDmxUniverse::getDroppedFramesCount() {
    uint64_t dropped = _droppedFramesCount;
    if (!_device) return dropped;
    Qor_MutexLocker locker(_device);
    DmxInfo info{};
    if (!_device->getDmxInfo(getUniverseNumber(), info)) return dropped;
    const uint64_t sent = _framesCount;
    if (sent > info.receivedFrames) dropped += sent - info.receivedFrames;
    return dropped + info.droppedFrames;
}

bool Qor_OrbNetDmxUniverse::performDmxSelfTest(bool& passed) {
    if (!_device) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (_device->isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, "device is already communicating in TCP");
        return false;
    }
    TcpDmxSelftest request(_device->getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(),
                           static_cast<uint16_t>(getUniverseNumber()));
    std::memcpy(request.kemId, _device->getKemID(), KemIdSize);
    Qor_TcpSocket* socket = _device->takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(OpDmxSelfTest, request.stamp, _device);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    if (!_device->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) return false;
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) return false;
    TcpDmxSelftestReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    if (reply.status != 0) {
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    if (reply.universe != getUniverseNumber()) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "self test of universe " + std::to_string(reply.universe));
        return false;
    }
    passed = reply.result != 0;
    return true;
}

uint32_t Qor_OrbNetDmxUniverse::getRdmProductUid() {
    return _device ? _device->getSerialNumber() : 0;
}

bool Qor_OrbNetDmxUniverse::rdmSend(const std::vector<uint8_t>& frame) {
    return _device && _device->rdmSend(getUniverseNumber(), frame);
}

bool Qor_OrbNetDmxUniverse::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    if (!_device) return false;
    Qor_MutexLocker locker(_device);
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    {
        Qor_MutexLocker input(_inputMutex);
        if (!_inputReceived) {
            QOR_SET_ERROR(Qor_Error_TryAgain, "no DMX frame received yet");
            return false;
        }
    }
    return Qor_DmxInEvent::receiveDmx(buffer);
}

void Qor_OrbNetDmxUniverse::receiveKemDmx2(const KemDmx2& record) {
    if (record.universe != getUniverseNumber() || record.opCode != OpDmxInput || !_device) return;
    // The length field is the device's word: a frame claiming more than it carries is refused.
    if (record.channelCount > DmxChannelCount) {
        QOR_ERROR_LINE(this, "DMX input of " << record.channelCount << " channels refused");
        return;
    }
    Qor_MutexLocker locker(_device);
    if (!_device->isOpen() || _device->getMode() != Qor_OrbDevice::Mode_DmxInOut) return;
    const Qor_IoMode mode = getIoMode();
    if (mode != IoMode_Input && mode != IoMode_EventInput) return;
    if (mode == IoMode_EventInput)
        emitOnReceiveDmx(_device, getUniverseNumber(), Qor_Error_NoError, record.dmx,
                         record.channelCount);
    else
        setReceiveBuffer(record.dmx, record.channelCount);
    Qor_MutexLocker input(_inputMutex);
    _inputReceived = true;
}
