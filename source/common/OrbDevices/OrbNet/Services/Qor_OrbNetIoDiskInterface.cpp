#include "OrbDevices/OrbNet/Services/Qor_OrbNetIoDiskInterface.h"

#include <cstring>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetStorageChannel.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint8_t NotReady = STA_NOINIT | STA_NODISK;
}  // namespace

Qor_OrbNetIoDiskInterface::Qor_OrbNetIoDiskInterface(Qor_OrbNetDevice* device) : _device(device) {}

uint8_t Qor_OrbNetIoDiskInterface::diskInit() { return pState(OpDiskInit); }

uint8_t Qor_OrbNetIoDiskInterface::p_diskStatus() { return pState(OpDiskStatus); }

uint8_t Qor_OrbNetIoDiskInterface::pState(uint16_t opCode) {
    Qor_MutexLocker locker(_device);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return NotReady;
    const StampedHeader request(_device->getOrbNetDeviceType(), opCode, _device->getStamp());
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, _device);
    if (!channel.exchange(waiter, &request, sizeof(request), Timeout, true)) return NotReady;
    TcpStatusReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return NotReady;
    return static_cast<uint8_t>(reply.status & 0xFF);
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetIoDiskInterface::diskIoCtl(uint8_t command, void* buffer) {
    Qor_MutexLocker locker(_device);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return RES_ERROR;
    TcpDiskIoCtl request(_device->getOrbNetDeviceType(), _device->getStamp());
    request.command = command;
    uint64_t given = 0;
    if (buffer) std::memcpy(&given, buffer, sizeof(given));
    request.argument = static_cast<uint32_t>(given);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, _device);
    if (!channel.exchange(waiter, &request, sizeof(request), Timeout, true)) return RES_ERROR;
    TcpDiskIoCtlReply reply;
    if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return RES_ERROR;
    if (reply.status != 0) {
        Qor_OrbNetStorageChannel::refuse(reply.status, "control " + std::to_string(command));
        return RES_ERROR;
    }
    if (command == GET_SECTOR_SIZE && reply.result != SectorSize) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "device reported sector size " + std::to_string(reply.result));
        return RES_ERROR;
    }
    if (buffer) {
        const uint64_t widened = reply.result;
        std::memcpy(buffer, &widened, sizeof(widened));
    }
    return RES_OK;
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetIoDiskInterface::p_diskRead(uint8_t* buffer, uint64_t sector,
                                                                   uint64_t count) {
    return pTransfer(buffer, nullptr, sector, count);
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetIoDiskInterface::p_diskWrite(const uint8_t* data,
                                                                    uint64_t sector,
                                                                    uint64_t count) {
    return pTransfer(nullptr, data, sector, count);
}

// A fresh stamp for every sector either way; a write carries the data before the number.
Qor_IoDiskInterface::DRESULT Qor_OrbNetIoDiskInterface::pTransfer(uint8_t* readBuffer,
                                                                  const uint8_t* writeData,
                                                                  uint64_t sector, uint64_t count) {
    Qor_MutexLocker locker(_device);
    if (!Qor_OrbNetStorageChannel::sectorsFit(sector, count)) return RES_PARERR;
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return RES_ERROR;
    const NetDeviceType type = _device->getOrbNetDeviceType();
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t number = static_cast<uint32_t>(sector + i);
        TcpDiskRead read(type, _device->getStamp());
        TcpDiskWrite write(type, read.stamp);
        read.sector = number;
        write.sector = number;
        if (writeData) std::memcpy(write.data, writeData + i * SectorSize, SectorSize);
        const StampedHeader& request = writeData ? static_cast<const StampedHeader&>(write) : read;
        const size_t size = writeData ? sizeof(write) : sizeof(read);
        Qor_OrbNetStampedHeaderPacketWaiter waiter(request, false, _device);
        if (!channel.exchange(waiter, &request, size, Timeout, true)) return RES_ERROR;
        TcpStatusReply head;
        if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), head)) return RES_ERROR;
        if (head.status != 0)
            return Qor_OrbNetStorageChannel::refuse(head.status,
                                                    "sector " + std::to_string(number));
        if (writeData) continue;
        TcpDiskReadReply reply;
        if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return RES_ERROR;
        std::memcpy(readBuffer + i * SectorSize, reply.data, SectorSize);
    }
    return RES_OK;
}
