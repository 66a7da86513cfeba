#include "OrbDevices/OrbNet/Services/Qor_UsbTranfertOverOrbNet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_UsbTranfertOverOrbNet::Qor_UsbTranfertOverOrbNet(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_UsbTranfertOverOrbNet"), _device(device) {}

Qor_UsbTranfertOverOrbNet::~Qor_UsbTranfertOverOrbNet() = default;

void Qor_UsbTranfertOverOrbNet::detachDevice() {
    Qor_MutexLocker locker(_deviceMutex);
    _device = nullptr;
}

bool Qor_UsbTranfertOverOrbNet::isOpen() const {
    Qor_MutexLocker locker(_deviceMutex);
    return _device && _device->isCommunicationOpen();
}

bool Qor_UsbTranfertOverOrbNet::pNotSupported() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_UsbTranfertOverOrbNet::interruptTransfer(uint8_t, uint8_t*, int, int*, unsigned) {
    return pNotSupported();
}
bool Qor_UsbTranfertOverOrbNet::syncBulkTransfer(uint8_t, uint8_t*, int, int*, unsigned) {
    return pNotSupported();
}
bool Qor_UsbTranfertOverOrbNet::asyncBulkTransfer(uint8_t, uint8_t*, int, unsigned) {
    return pNotSupported();
}
bool Qor_UsbTranfertOverOrbNet::cancelAsyncTransfer(uint8_t) { return pNotSupported(); }
bool Qor_UsbTranfertOverOrbNet::hasPendingAsyncTransfer(bool, bool) { return pNotSupported(); }
bool Qor_UsbTranfertOverOrbNet::hasPendingAsyncTransfer(uint8_t) { return pNotSupported(); }

bool Qor_UsbTranfertOverOrbNet::controlTransfer(uint8_t bmRequestType, uint8_t bRequest,
                                                uint16_t wValue, uint16_t wIndex, const void* data,
                                                size_t length, size_t* transferred,
                                                unsigned timeOutMs) {
    Qor_MutexLocker link(_deviceMutex);
    if (!_device) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    // The request tells its length in 16 bits: a longer one would go as its low bits, a short
    // transfer the device takes.
    if (length > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "USB transfer of " + std::to_string(length) + " bytes, 65535 at most");
        return false;
    }
    const uint16_t wLength = static_cast<uint16_t>(length);
    // A transfer to the device that does not fit is refused whole, never cut.
    if (!TcpUsbOverOrbNet::fits(bmRequestType, wLength)) return false;
    const TcpUsbOverOrbNet request(_device->getOrbNetDeviceType(), _device->getStamp(), 0, 0, 0,
                                   bmRequestType, bRequest, wValue, wIndex, data, wLength);
    Qor_TcpSocket* socket = _device->takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    socket->setTimeOut(timeOutMs & 0xFFFF);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, true, _device);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    if (!_device->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, sizeof(request))) {
        _device->removePacketWaiter(&waiter);
        _device->catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!waiter.wait(timeOutMs)) return false;
    TcpUsbOverOrbNetReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    if (reply.status != 0) {
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    if (transferred) *transferred = reply.count;
    if (isInRequestType(bmRequestType) && data) {
        const size_t count = std::min<size_t>(length, reply.count);
        std::memcpy(const_cast<void*>(data), reply.data, count);
    }
    return true;
}
