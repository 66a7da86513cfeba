#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"

namespace {

// Gives the command channel back at the end of a transfer, whatever the way out.
class ChannelRelease {
public:
    explicit ChannelRelease(Qor_OrbNetDevice& device) : _device(device) {}
    ~ChannelRelease() { _device.stopTcpCommunication(); }
    ChannelRelease(const ChannelRelease&) = delete;
    ChannelRelease& operator=(const ChannelRelease&) = delete;

private:
    Qor_OrbNetDevice& _device;
};

}  // namespace

bool Qor_OrbNetDevice::exchangeStatusRequest(Qor_TcpSocket* socket, const StampedHeader& request,
                                             size_t size, std::vector<uint8_t>& reply) {
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, this);
    Qor_PacketWaiterRemover remover(&waiter, this);
    if (!addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, static_cast<unsigned>(size))) {
        removePacketWaiter(&waiter);
        catchNetworkError(Qor_Error_NotSet);
        return false;
    }
    if (!waiter.wait(ReplyTimeOutMs)) return false;
    TcpStatusReply status;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), status)) return false;
    if (status.status != 0) {
        Qor_SetErrorFromStatus(status.status);
        return false;
    }
    reply = waiter.getData();
    return true;
}

bool Qor_OrbNetDevice::pConfigTransfer(uint8_t* record, uint32_t size, bool write) {
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) {
        QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, std::string());
        return false;
    }
    ChannelRelease release(*this);
    std::vector<uint8_t> reply;
    for (uint32_t offset = 0, index = 0; offset < size; offset += MaxChunkSize, ++index) {
        const uint32_t length = size - offset < MaxChunkSize ? size - offset : MaxChunkSize;
        const auto block = static_cast<uint16_t>(index);
        if (write) {
            const TcpWriteConfiguration request(getOrbNetDeviceType(), getStamp(), block,
                                                static_cast<uint16_t>(length), record + offset);
            if (!exchangeStatusRequest(socket, request, sizeof(request), reply)) return false;
            continue;
        }
        const TcpReadConfiguration request(getOrbNetDeviceType(), getStamp(), block);
        if (!exchangeStatusRequest(socket, request, sizeof(request), reply)) return false;
        TcpReadConfigurationReply data;
        if (!readPacket(reply.data(), reply.size(), data)) return false;
        std::memcpy(record + offset, data.data, length);
    }
    return true;
}

bool Qor_OrbNetDevice::writeRawConfig(const uint8_t* record, uint32_t size) {
    return pConfigTransfer(const_cast<uint8_t*>(record), size, true);
}

bool Qor_OrbNetDevice::readRawConfig(uint8_t* record, uint32_t size) {
    return pConfigTransfer(record, size, false);
}
