#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"

#include <cstring>

#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetDeviceInfoWaiter::Qor_OrbNetDeviceInfoWaiter(Qor_OrbNetWaiterDevice* device)
    : Qor_OrbNetHeaderWaiter(OpPollReply, true, device), _info() {
    std::memset(static_cast<void*>(&_info), 0, sizeof(_info));
}

Qor_OrbNetDeviceInfoWaiter::Qor_OrbNetDeviceInfoWaiter(NetDeviceType expectedType,
                                                       Qor_TcpSocket* socket)
    : Qor_OrbNetHeaderWaiter(OpPollReply, expectedType, socket, TypeHeader), _info() {
    std::memset(static_cast<void*>(&_info), 0, sizeof(_info));
}

bool Qor_OrbNetDeviceInfoWaiter::pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode& code) {
    if (_leaveToRequest.load()) return false;
    return Qor_OrbNetHeaderWaiter::pReceive(stream, code);
}

void Qor_OrbNetDeviceInfoWaiter::processPacket() {
    // Runs under the waiter mutex (setPacket), as do the readers below.
    _valid = getRawDataSize() >= ReplySize;
    if (_valid)
        std::memcpy(static_cast<void*>(&_info), getRawData() + sizeof(Header), sizeof(_info));
}

Qor_OrbNetConstant::DeviceInfo4 Qor_OrbNetDeviceInfoWaiter::getDeviceDeviceInfo() const {
    Qor_MutexLocker locker(getWaiterMutex());
    return _info;
}

bool Qor_OrbNetDeviceInfoWaiter::isDeviceInfoValid() const {
    Qor_MutexLocker locker(getWaiterMutex());
    return _valid;
}

void Qor_OrbNetDeviceInfoWaiter::pReset() {
    std::memset(static_cast<void*>(&_info), 0, sizeof(_info));
    _valid = false;
}
