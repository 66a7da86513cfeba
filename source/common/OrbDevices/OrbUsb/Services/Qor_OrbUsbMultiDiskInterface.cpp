#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbMultiDiskInterface.h"

#include <algorithm>
#include <cstring>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbUsbMultiDiskInterface::Qor_OrbUsbMultiDiskInterface(Qor_OrbHsUsbZuvDevice* device,
                                                           uint8_t driveIndex)
    : Qor_Object("Qor_OrbUsbMultiDiskInterface"), _device(device), _drive(driveIndex) {}

Qor_OrbUsbMultiDiskInterface::~Qor_OrbUsbMultiDiskInterface() = default;

void Qor_OrbUsbMultiDiskInterface::multiDiskReceiver(const uint8_t* data, uint64_t length) {
    Qor_MutexLocker locker(_record.mutex());
    _reply.assign(data, data + length);
    _record.signal();
}

uint32_t Qor_OrbUsbMultiDiskInterface::pReplyWord(size_t offset) const {
    uint32_t word = 0;
    if (_reply.size() >= offset + 4) std::memcpy(&word, _reply.data() + offset, 4);
    return word;
}

bool Qor_OrbUsbMultiDiskInterface::pWaitReply(uint64_t expected, bool watchOpen) {
    std::function<bool()> stillOpen;
    if (watchOpen) {
        stillOpen = [this] {
            if (_device->isCommunicationOpen()) return true;
            QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
            return false;
        };
    }
    if (!_record.waitReceived(ReplyTimeoutMs, stillOpen)) return false;
    return _reply.size() == expected;
}

bool Qor_OrbUsbMultiDiskInterface::pSendAndWait(void* packet, uint64_t size, uint64_t expected,
                                                bool watchOpen) {
    Qor_MutexLocker reply(_record.mutex());
    _record.clear();
    if (!_device->sendBulk(packet, size, _device->useAsyncBulk())) return false;
    return pWaitReply(expected, watchOpen);
}

uint8_t Qor_OrbUsbMultiDiskInterface::pState(uint16_t type) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return STA_NOINIT;
    HsUsbMultiDiskStatusPacket packet(_drive, type);
    if (!pSendAndWait(&packet, sizeof packet, sizeof packet, false)) return STA_NOINIT;
    Qor_MutexLocker reply(_record.mutex());
    return static_cast<uint8_t>(pReplyWord(10) & 0xFF);
}

uint8_t Qor_OrbUsbMultiDiskInterface::diskInit() { return pState(ProtocolType_DiskInit); }

uint8_t Qor_OrbUsbMultiDiskInterface::p_diskStatus() { return pState(ProtocolType_DiskStatus); }

Qor_IoDiskInterface::DRESULT Qor_OrbUsbMultiDiskInterface::diskIoCtl(uint8_t command,
                                                                     void* buffer) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    HsUsbMultiDiskIoCtlPacket packet(_drive, command);
    if (!pSendAndWait(&packet, sizeof packet, sizeof packet, false)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return RES_ERROR;
    }
    Qor_MutexLocker reply(_record.mutex());
    const uint32_t result = pReplyWord(16);
    if (result != 0) return static_cast<DRESULT>(result);
    if (buffer) {
        const uint64_t value = pReplyWord(12);
        std::memcpy(buffer, &value, sizeof value);
    }
    return RES_OK;
}

uint32_t Qor_OrbUsbMultiDiskInterface::sectorSize() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (PrivateSectorSize != 0) return PrivateSectorSize;
    uint64_t size = 0;
    if (diskIoCtl(GET_SECTOR_SIZE, &size) != RES_OK) return 0;
    // The reply's data length follows this size: one the FAT module cannot use is no answer.
    if (size < MinSectorSize || size > MaxSectorSize) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "device reported sector size " + std::to_string(size));
        return 0;
    }
    PrivateSectorSize = static_cast<uint32_t>(size);
    return PrivateSectorSize;
}

namespace {
// Sector numbers travel as 32 bits.
bool sectorsFit(uint64_t sector, uint64_t count) {
    return sector <= 0xFFFFFFFFull && count <= 0x100000000ull - sector;
}
}  // namespace

Qor_IoDiskInterface::DRESULT Qor_OrbUsbMultiDiskInterface::p_diskRead(uint8_t* buffer,
                                                                      uint64_t sector,
                                                                      uint64_t count) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return RES_ERROR;
    const uint32_t size = sectorSize();
    if (size == 0) return RES_ERROR;
    if (!sectorsFit(sector, count)) return RES_PARERR;
    for (uint64_t i = 0; i < count; ++i) {
        HsUsbMultiDiskReadPacket packet(_drive, static_cast<uint32_t>(sector + i), 1, size);
        if (!pSendAndWait(&packet, sizeof packet, sizeof packet + size, true)) return RES_ERROR;
        Qor_MutexLocker reply(_record.mutex());
        const uint32_t result = pReplyWord(20);
        if (result != 0) return static_cast<DRESULT>(result);
        std::memcpy(buffer + i * size, _reply.data() + sizeof packet, size);
    }
    return RES_OK;
}

Qor_IoDiskInterface::DRESULT Qor_OrbUsbMultiDiskInterface::p_diskWrite(const uint8_t* data,
                                                                       uint64_t sector,
                                                                       uint64_t count) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return RES_ERROR;
    const uint32_t size = sectorSize();
    if (size == 0) return RES_ERROR;
    if (!sectorsFit(sector, count)) return RES_PARERR;
    const bool asynchronous = _device->useAsyncBulk();
    constexpr uint32_t head = offsetof(HsUsbMultiDiskWritePacket, data);
    for (uint64_t i = 0; i < count; ++i) {
        HsUsbMultiDiskWritePacket packet(_drive, static_cast<uint32_t>(sector + i), 1, size);
        const uint8_t* source = data + i * size;
        Qor_MutexLocker reply(_record.mutex());
        _record.clear();
        // A size that is a multiple of the chunk ends with a chunk of no data: the device
        // takes that one as the end of the sector.
        for (uint32_t offset = 0; offset <= size; offset += DiskWriteChunkMax) {
            const uint32_t chunk = std::min(DiskWriteChunkMax, size - offset);
            packet.offset = offset;
            std::memcpy(packet.data, source + offset, chunk);
            if (!_device->sendBulk(&packet, head + chunk, asynchronous)) return RES_ERROR;
        }
        if (!pWaitReply(head, false)) return RES_ERROR;
        const uint32_t result = pReplyWord(24);
        if (result != 0) return static_cast<DRESULT>(result);
    }
    return RES_OK;
}
