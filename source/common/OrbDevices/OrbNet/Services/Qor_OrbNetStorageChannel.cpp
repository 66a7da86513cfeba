#include "OrbDevices/OrbNet/Services/Qor_OrbNetStorageChannel.h"

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"

Qor_OrbNetStorageChannel::Qor_OrbNetStorageChannel(Qor_OrbNetDevice* device,
                                                   uint32_t socketTimeOutMs)
    : _device(device) {
    if (!_device) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, "no device");
        return;
    }
    if (!_device->checkAll(false, false)) return;
    _socket = _device->takeTcpChannel();
    if (_socket) _socket->setTimeOut(socketTimeOutMs);
}

void Qor_OrbNetStorageChannel::keepRegistered(Qor_OrbNetAbstractPacketWaiter* waiter) {
    pForgetKept();
    _kept = waiter;
}

void Qor_OrbNetStorageChannel::pForgetKept() {
    if (_kept && _keptRegistered) _device->removePacketWaiter(_kept);
    _keptRegistered = false;
    _kept = nullptr;
}

void Qor_OrbNetStorageChannel::release() {
    pForgetKept();
    if (!_socket) return;
    _socket = nullptr;
    _device->stopTcpCommunication();
}

bool Qor_OrbNetStorageChannel::pSendFailed(bool sendFailureIs34) {
    const Qor_ErrorCode error = Qor_Object::getLastError();
    release();
    _device->catchNetworkError(error);
    if (sendFailureIs34) QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "request not sent");
    return false;
}

bool Qor_OrbNetStorageChannel::send(const void* request, size_t size, bool sendFailureIs34) {
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "command channel not held");
        return false;
    }
    if (_socket->sendAll(request, static_cast<unsigned>(size))) return true;
    return pSendFailed(sendFailureIs34);
}

bool Qor_OrbNetStorageChannel::exchange(Qor_OrbNetAbstractPacketWaiter& waiter, const void* request,
                                        size_t size, uint64_t waitMs, bool sendFailureIs34,
                                        bool keepOnSilence) {
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "command channel not held");
        return false;
    }
    const bool kept = &waiter == _kept;
    if (!(kept && _keptRegistered)) {
        if (!_device->addPacketWaiter(&waiter)) {
            release();
            return false;
        }
        _keptRegistered = kept;
    }
    auto unregister = [&] {
        _device->removePacketWaiter(&waiter);
        if (kept) _keptRegistered = false;
    };
    if (!_socket->sendAll(request, static_cast<unsigned>(size))) {
        unregister();
        return pSendFailed(sendFailureIs34);
    }
    const bool answered = waiter.wait(waitMs);
    const Qor_ErrorCode error = Qor_Object::getLastError();
    if (answered) {
        if (!kept) unregister();
        return true;
    }
    unregister();
    if (keepOnSilence && error == Qor_Error_Qor_TimeOut) return false;
    release();
    _device->catchNetworkError(error);
    Qor_Object::setErrorD(error, std::string());
    return false;
}

Qor_DiskResult Qor_OrbNetStorageChannel::refuse(uint32_t status, const std::string& what) {
    const uint64_t code = uint64_t(Qor_Error_FATFS_BASE) + status;
    Qor_Object::setErrorD(code <= 197 ? Qor_ErrorCode(code) : Qor_Error_UnknownError,
                          "device refused " + what);
    return static_cast<Qor_DiskResult>(status);
}

bool Qor_OrbNetStorageChannel::sectorsFit(uint64_t sector, uint64_t count) {
    if (sector <= 0xFFFFFFFFull && count <= 0x100000000ull - sector) return true;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "sector number beyond 32 bits");
    return false;
}
