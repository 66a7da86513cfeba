#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedExchange.h"

#include <cstring>
#include <string>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"

bool Qor_OrbNetVersionedExchange::run(Qor_OrbNetDevice* device,
                                      const Qor_OrbNetConstant::VersionedStampedHeader& request,
                                      size_t size, std::vector<uint8_t>& reply,
                                      const char* notSentMessage) {
    return run(device, request.opCode, request.stamp, &request, size, reply, notSentMessage);
}

bool Qor_OrbNetVersionedExchange::run(Qor_OrbNetDevice* device, uint16_t opCode, uint64_t stamp,
                                      const void* bytes, size_t size, std::vector<uint8_t>& reply,
                                      const char* notSentMessage) {
    Qor_TcpSocket* socket = device->takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(opCode, stamp, device);
    Qor_PacketWaiterRemover remover(&waiter, device);
    if (!device->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(bytes, size)) {
        device->removePacketWaiter(&waiter);
        device->catchNetworkError(Qor_Error_NotSet);
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, notSentMessage);
        return false;
    }
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        device->catchNetworkError(error);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    const uint8_t* data = waiter.getRawData();
    reply.assign(data, data + waiter.getRawDataSize());
    uint32_t status = 0;
    constexpr size_t statusAt = sizeof(Qor_OrbNetConstant::VersionedStampedHeader);
    if (!Qor_OrbNetConstant::checkPacketSize(reply.data(), reply.size(), statusAt + sizeof(status)))
        return false;
    std::memcpy(&status, reply.data() + statusAt, sizeof(status));
    if (status != 0) {
        Qor_SetErrorFromStatus(status);
        return false;
    }
    return true;
}
