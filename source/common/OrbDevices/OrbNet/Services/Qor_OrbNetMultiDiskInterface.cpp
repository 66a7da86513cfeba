#include "OrbDevices/OrbNet/Services/Qor_OrbNetMultiDiskInterface.h"

#include <cstring>
#include <memory>
#include <vector>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStoragePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetStorageChannel.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

using C = Qor_OrbNetConstant;
constexpr uint8_t NotReady = STA_NOINIT | STA_NODISK;

}  // namespace

Qor_OrbNetMultiDiskInterface::Qor_OrbNetMultiDiskInterface(Qor_OrbNetDevice* device,
                                                           uint8_t driveIndex)
    : Qor_Object("Qor_OrbNetMultiDiskInterface"), _device(device), _drive(driveIndex) {}

uint8_t Qor_OrbNetMultiDiskInterface::diskInit() { return pState(C::OpMultiDiskInit); }

uint8_t Qor_OrbNetMultiDiskInterface::p_diskStatus() { return pState(C::OpMultiDiskStatus); }

uint8_t Qor_OrbNetMultiDiskInterface::pState(uint16_t opCode) {
    Qor_MutexLocker locker(_device);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return NotReady;
    const uint64_t stamp = _device->getStamp();
    const C::NetDeviceType type = _device->getOrbNetDeviceType();
    // Both requests have the same layout; only the opcode differs.
    C::TcpMultiDiskStatus request(type, stamp, PacketVersion, _drive);
    request.opCode = opCode;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(opCode, stamp, false, _device);
    if (!channel.exchange(waiter, &request, sizeof(request), Timeout,
                          opCode == C::OpMultiDiskStatus))
        return NotReady;
    C::TcpMultiDiskStateReply reply;
    if (!C::checkVersionedPacket(waiter.getRawData(), waiter.getRawDataSize(), sizeof(reply)))
        return NotReady;
    C::readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply);
    return static_cast<uint8_t>(reply.state & 0xFF);
}

bool Qor_OrbNetMultiDiskInterface::pIoCtl(uint8_t command, uint32_t argument, uint32_t& value) {
    Qor_MutexLocker locker(_device);
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return false;
    C::TcpMultiDiskIoCtl request(_device->getOrbNetDeviceType(), _device->getStamp(), PacketVersion,
                                 _drive);
    request.command = command;
    request.argument = argument;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(request, false, _device);
    if (!channel.exchange(waiter, &request, sizeof(request), Timeout, false)) return false;
    C::TcpMultiDiskIoCtl reply;
    if (!C::checkVersionedPacket(waiter.getRawData(), waiter.getRawDataSize(), sizeof(reply)))
        return false;
    C::readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply);
    value = reply.argument;
    return true;
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetMultiDiskInterface::diskIoCtl(uint8_t command,
                                                                     void* buffer) {
    uint64_t given = 0;
    if (buffer) std::memcpy(&given, buffer, sizeof(given));
    uint32_t value = 0;
    if (!pIoCtl(command, static_cast<uint32_t>(given), value)) return RES_ERROR;
    // A sector size the FAT module cannot work with is no answer.
    if (command == GET_SECTOR_SIZE && !isUsableSectorSize(value)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "device reported sector size " + std::to_string(value));
        return RES_ERROR;
    }
    if (buffer) {
        const uint64_t widened = value;
        std::memcpy(buffer, &widened, sizeof(widened));
    }
    return RES_OK;
}

uint32_t Qor_OrbNetMultiDiskInterface::sectorSize() {
    Qor_MutexLocker locker(_device);
    if (PrivateSectorSize != 0) return PrivateSectorSize;
    uint32_t value = 0;
    if (!pIoCtl(GET_SECTOR_SIZE, 0, value)) return 0;
    if (!isUsableSectorSize(value)) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "device reported sector size " + std::to_string(value));
        return 0;
    }
    PrivateSectorSize = value;
    return PrivateSectorSize;
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetMultiDiskInterface::p_diskRead(uint8_t* buffer,
                                                                      uint64_t sector,
                                                                      uint64_t count) {
    return pTransfer(buffer, nullptr, sector, count);
}

Qor_IoDiskInterface::DRESULT Qor_OrbNetMultiDiskInterface::p_diskWrite(const uint8_t* data,
                                                                       uint64_t sector,
                                                                       uint64_t count) {
    return pTransfer(nullptr, data, sector, count);
}

// A read keeps one stamp for the whole call, a write takes one per sector.
Qor_IoDiskInterface::DRESULT Qor_OrbNetMultiDiskInterface::pTransfer(uint8_t* readBuffer,
                                                                     const uint8_t* writeData,
                                                                     uint64_t sector,
                                                                     uint64_t count) {
    Qor_MutexLocker locker(_device);
    // Asked before the channel is taken, so the transfer keeps it from first to last sector.
    const uint32_t size = sectorSize();
    if (size == 0) return RES_ERROR;
    if (!Qor_OrbNetStorageChannel::sectorsFit(sector, count)) return RES_PARERR;
    // The replies of a read share its stamp: one waiter, registered throughout, serves them
    // all. It outlives the channel, which unregisters it.
    std::unique_ptr<Qor_OrbNetVersionedStampedHeaderPacketWaiter> waiter;
    Qor_OrbNetStorageChannel channel(_device, Timeout);
    if (!channel.isOpen()) return RES_ERROR;
    const bool reading = readBuffer != nullptr;
    const C::NetDeviceType type = _device->getOrbNetDeviceType();
    uint64_t stamp = _device->getStamp();
    std::vector<uint8_t> packet(sizeof(C::TcpMultiDiskRead) + (reading ? 0 : size), 0);
    const uint16_t opCode = reading ? C::OpMultiDiskRead : C::OpMultiDiskWrite;
    for (uint64_t i = 0; i < count; ++i) {
        if (!reading && i > 0) stamp = _device->getStamp();
        C::TcpMultiDiskRead head(type, stamp, PacketVersion, _drive);
        head.opCode = opCode;
        head.setSector(static_cast<uint32_t>(sector + i), size);
        std::memcpy(packet.data(), &head, sizeof(head));
        if (!reading) std::memcpy(packet.data() + sizeof(head), writeData + i * size, size);
        if (waiter && reading) {
            waiter->reset();
        } else {
            channel.keepRegistered(nullptr);
            waiter = std::make_unique<Qor_OrbNetVersionedStampedHeaderPacketWaiter>(opCode, stamp,
                                                                                    false, _device);
            if (reading) channel.keepRegistered(waiter.get());
        }
        if (!channel.exchange(*waiter, packet.data(), packet.size(),
                              reading ? ReadTimeout : Timeout, false))
            return RES_ERROR;
        uint32_t status = 0;
        if (!readSectorReply(waiter->getRawData(), waiter->getRawDataSize(), size,
                             reading ? readBuffer + i * size : nullptr, status))
            return RES_ERROR;
        if (status != 0)
            return Qor_OrbNetStorageChannel::refuse(status, "sector " + std::to_string(sector + i));
    }
    return RES_OK;
}

bool Qor_OrbNetMultiDiskInterface::readSectorReply(const uint8_t* data, size_t size,
                                                   uint32_t sectorSize, uint8_t* out,
                                                   uint32_t& status) {
    C::TcpMultiDiskReadReply head;
    if (!C::checkVersionedPacket(data, size, sizeof(head))) return false;
    C::readPacket(data, size, head);
    status = head.status;
    if (status != 0 || !out) return true;
    // Only a sector of the size asked for, wholly received, is copied.
    const uint64_t wanted = uint64_t(sizeof(head)) + sectorSize;
    if (head.sectorSize != sectorSize || head.length != wanted || size < wanted) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "reply of length " + std::to_string(head.length) + " for a sector of " +
                          std::to_string(head.sectorSize) + " bytes, " +
                          std::to_string(sectorSize) + " asked");
        return false;
    }
    std::memcpy(out, data + sizeof(head), sectorSize);
    return true;
}
