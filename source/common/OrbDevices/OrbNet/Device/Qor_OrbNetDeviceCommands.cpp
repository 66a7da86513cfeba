#include <algorithm>
#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

const char kBusyChannel[] = "device is already communicating in TCP";

}  // namespace

bool Qor_OrbNetDevice::pReadDmxInfoReply(const Qor_OrbNetAbstractPacketWaiter& waiter, DmxInfo& out,
                                         const char* method) {
    // A short reply (42 bytes) lacks the last counter, which then reads 0.
    TcpGetDmxInfoReply reply{};
    const size_t size = waiter.getRawDataSize();
    if (!checkPacketSize(waiter.getRawData(), size, getDmxInfoReplySize())) return false;
    std::memcpy(&reply, waiter.getRawData(), std::min(size, sizeof reply));
    if (reply.status != 0) {
        getClassWarningStream() << "[Qor_OrbNetDevice::" << method
                                << "] Device reply error: " << reply.status << std::endl;
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    out = reply.info;
    return true;
}

bool Qor_OrbNetDevice::getDmxInfo(uint32_t universe, DmxInfo& out) {
    if (!tryLock()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, "device is locked");
        return false;
    }
    bool deviceLocked = true;
    auto releaseDevice = [&]() {
        if (deviceLocked) unlock();
        deviceLocked = false;
    };
    if (!checkAll(false, false)) {
        releaseDevice();
        return false;
    }
    if (isTcpCommunicating()) {
        releaseDevice();
        QOR_SET_ERROR(Qor_Error_TryAgain, kBusyChannel);
        return false;
    }
    const TcpGetDmxInfo request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(),
                                static_cast<uint16_t>(universe));
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) {
        releaseDevice();
        return false;
    }
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) {
        releaseDevice();
        return false;
    }
    const bool sent = socket->sendAll(&request, sizeof(request));
    releaseDevice();
    if (!sent) return false;
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    return pReadDmxInfoReply(waiter, out, "getDmxInfo");
}

bool Qor_OrbNetDevice::pGetDmxInfo(uint32_t universe, DmxInfo& out) {
    if (isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, kBusyChannel);
        return false;
    }
    const TcpGetDmxInfo request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(),
                                static_cast<uint16_t>(universe));
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) return false;
    socket->setTimeOut(10000);
    if (!socket->sendAll(&request, sizeof(request))) return false;
    if (!waiter.wait(10000)) return false;
    return pReadDmxInfoReply(waiter, out, "pGetDmxInfo");
}

bool Qor_OrbNetDevice::pSetMode(Mode mode) {
    if (!checkAll(false, false)) return false;
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    TcpSetMode request(getOrbNetDeviceType(), static_cast<uint16_t>(mode));
    std::memcpy(request.kemId, getKemID(), KemIdSize);
    Qor_OrbNetAckPacketWaiter waiter(OpSetMode, &request, sizeof(request), sizeof(request), false,
                                     this);
    const bool ack = needAck();
    if (ack && !addPacketWaiter(&waiter)) {
        stopTcpCommunication();
        return false;
    }
    if (!socket->sendAll(&request, sizeof(request))) {
        if (ack) removePacketWaiter(&waiter);
        // Still holding the channel: a broken connection is not rebuilt here.
        catchNetworkError(Qor_Error_NotSet);
        stopTcpCommunication();
        return false;
    }
    if (ack) {
        const bool acknowledged = waiter.wait(10000);
        const Qor_ErrorCode error = Qor_Object::getLastError();
        removePacketWaiter(&waiter);
        if (!acknowledged) {
            QOR_ERROR_LINE(this, "receive ack failed");
            stopTcpCommunication();
            catchNetworkError(error);
            QOR_SET_ERROR(error, std::string());
            return false;
        }
    }
    stopTcpCommunication();
    return Qor_OrbDevice::pSetMode(mode);
}

bool Qor_OrbNetDevice::pSetMode_NoReply(Mode mode) {
    if (!checkAll(false, false)) return false;
    std::vector<uint8_t>& buffer = tcpSendBuffer();
    std::memset(buffer.data(), 0, buffer.size() < 12 ? buffer.size() : 12);
    TcpSetMode request(getOrbNetDeviceType(), static_cast<uint16_t>(mode));
    std::memcpy(request.kemId, getKemID(), KemIdSize);
    if (buffer.size() < sizeof(request)) buffer.resize(sizeof(request), 0);
    std::memcpy(buffer.data(), &request, sizeof(request));
    if (!pSendWholeBuffer(true)) return false;
    return Qor_OrbDevice::pSetMode(mode);
}

bool Qor_OrbNetDevice::setDmxIoMode() { return setMode(Mode_DmxInOut); }

Qor_Version Qor_OrbNetDevice::askModuleVersion(uint8_t module) {
    Qor_MutexLocker locker(this);
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return Qor_Version(0);
    }
    if (isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, kBusyChannel);
        return Qor_Version(0);
    }
    if (!isModuleVersionSupported(module)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return Qor_Version(0);
    }
    const TcpGetModuleVersion request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(), module);
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return Qor_Version(0);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) return Qor_Version(0);
    if (!socket->sendAll(&request, sizeof(request))) {
        removePacketWaiter(&waiter);
        catchNetworkError(Qor_Error_NotSet);
        return Qor_Version(0);
    }
    if (!waiter.wait(ReplyTimeOutMs)) return Qor_Version(0);
    TcpModuleVersionReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return Qor_Version(0);
    return Qor_Version(reply.version);
}

bool Qor_OrbNetDevice::getComponentUID(std::vector<uint32_t>& words, ComponentUid component) {
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, kBusyChannel);
        return false;
    }
    const TcpGetPeripheralUIDInfo request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(), 1,
                                          static_cast<uint8_t>(component));
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(OpGetPeripheralUidInfo, request.stamp, true,
                                                        this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) return false;
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    std::vector<uint32_t> identifiers;
    if (!TcpPeripheralUidReply::readIdentifiers(waiter.getRawData(), waiter.getRawDataSize(),
                                                static_cast<uint8_t>(component), identifiers))
        return false;
    words.insert(words.end(), identifiers.begin(), identifiers.end());
    return true;
}

bool Qor_OrbNetDevice::pGetHardwareUID(uint32_t words[4]) {
    if (!isGetHardwareUIDSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (isTcpCommunicating()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, kBusyChannel);
        return false;
    }
    const TcpGetHWUIDInfo request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp());
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) return false;
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    TcpHwUidReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    std::memcpy(words, reply.uid, sizeof(reply.uid));
    return true;
}

bool Qor_OrbNetDevice::rdmSend(uint32_t universe, const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    if (!TcpRdmSendOverOrbNet::fits(frame.size())) return false;
    const TcpRdmSendOverOrbNet request(getOrbNetDeviceType(), Qor_OrbNetBus::getStamp(),
                                       static_cast<uint16_t>(universe), frame);
    return _tcpSocket && _tcpSocket->sendAll(&request, sizeof(request));
}

bool Qor_OrbNetDevice::enterBootloaderMode(bool, uint8_t) {
    _waitingForInfo = true;
    Qor_MutexLocker locker(this);
    if (!checkAll(false, false)) return false;
    TcpCommand42 frame(getOrbNetDeviceType(), OpEnterBootloader);
    std::memcpy(frame.kemId, getKemID(), KemIdSize);
    Qor_TcpSocket* socket = startAsyncTcpCommunication();
    bool sent = false;
    if (socket)
        sent = socket->sendAll(&frame, sizeof(frame));
    else
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
    const Qor_ErrorCode error = Qor_Object::getLastError();
    close(Qor_DeviceState_Restarting, Qor_Error_NoError);
    if (!sent) QOR_SET_ERROR(error, std::string());
    return sent;
}

bool Qor_OrbNetDevice::pHandleUnsolicitedFrame(uint16_t, const uint8_t*, size_t) { return false; }

bool Qor_OrbNetDevice::dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter* waiter) {
    const uint8_t* data = waiter ? waiter->getRawData() : nullptr;
    const size_t size = waiter ? waiter->getRawDataSize() : 0;
    struct Unsolicited {
        Qor_OrbNetAbstractPacketWaiter* waiter;
        int interfaceType;
        const char* name;
    };
    const Unsolicited unsolicited[] = {{_atDataWaiter, 23, "AT"},
                                       {_driveChangeWaiter, 26, "multi drive"},
                                       {_inputEventWaiter, 4, "I/O"}};
    for (const Unsolicited& entry : unsolicited) {
        if (waiter != entry.waiter) continue;
        const bool supported = isInterfaceSupported(Qor_InterfaceType(entry.interfaceType));
        if (!supported || !pHandleUnsolicitedFrame(getOpCodeOfDatagram(data), data, size))
            Qor_Debug::writeErrorLine(this, "Qor_OrbNetDevice::dispatchTcpFrame",
                                      std::string("[Qor_OrbNetDevice::dispatchTcpFrame] Failed to "
                                                  "get ") +
                                          entry.name + " interface ...");
        waiter->reset();
        return true;
    }
    if (waiter == _rdmWaiter) {
        TcpRdmAnswer answer;
        std::vector<uint8_t> rdm;
        if (TcpRdmAnswer::read(data, size, answer, rdm)) {
            if (answer.universe >= getUniversesCount()) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            } else {
                auto* universe =
                    dynamic_cast<Qor_OrbNetDmxUniverse*>(pGetDmxUniverse(answer.universe));
                if (!universe)
                    QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
                else
                    universe->rdmReceiver(answer.kind, rdm);
            }
        }
        _rdmWaiter->reset();
        return true;
    }
    return waiter == _deviceInfoWaiter || waiter == _aliveEchoWaiter || waiter == _quitWaiter;
}
