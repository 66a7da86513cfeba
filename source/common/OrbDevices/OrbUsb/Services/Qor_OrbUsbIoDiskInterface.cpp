#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbIoDiskInterface.h"

#include <cstring>
#include <vector>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint8_t NotReady = STA_NOINIT | STA_NODISK;

// Sector and count travel as two 32-bit numbers.
struct SectorBlock {
    uint32_t sector;
    uint32_t count;
};
static_assert(sizeof(SectorBlock) == 8);
}  // namespace

Qor_OrbUsbIoDiskInterface::Qor_OrbUsbIoDiskInterface(Qor_OrbUsbDevice* device) : _device(device) {}

Qor_OrbUsbIoDiskInterface::~Qor_OrbUsbIoDiskInterface() = default;

bool Qor_OrbUsbIoDiskInterface::getLastDeviceError(Qor_ErrorCode& code) {
    return _device->readLastDeviceError(code);
}

bool Qor_OrbUsbIoDiskInterface::getLastFatFsDeviceError(DRESULT& result) {
    Qor_ErrorCode code = Qor_Error_NotSet;
    if (!getLastDeviceError(code)) return false;
    if (code >= Qor_Error_fatFS_DiskError && code <= Qor_Error_fatFS_GivenParameterIsInvalid) {
        result = static_cast<DRESULT>(code - Qor_Error_FATFS_BASE);
        return true;
    }
    if (code == Qor_Error_FIRM_NoSdCard) {
        result = RES_NOTRDY;
        return true;
    }
    return false;
}

Qor_IoDiskInterface::DRESULT Qor_OrbUsbIoDiskInterface::returnLastFatFsError() {
    DRESULT result = RES_ERROR;
    return getLastFatFsDeviceError(result) ? result : RES_ERROR;
}

uint8_t Qor_OrbUsbIoDiskInterface::pState(uint8_t request) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return NotReady;
    uint8_t status = 0;
    if (!_device->readWholeVendorRequest(request, 0, 0, &status, 1, TimeoutMs,
                                         "Short drive status"))
        return NotReady;
    return status;
}

uint8_t Qor_OrbUsbIoDiskInterface::diskInit() { return pState(RequestInit); }

uint8_t Qor_OrbUsbIoDiskInterface::p_diskStatus() { return pState(RequestStatus); }

Qor_IoDiskInterface::DRESULT Qor_OrbUsbIoDiskInterface::p_diskWrite(const uint8_t* data,
                                                                    uint64_t sector,
                                                                    uint64_t count) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return RES_ERROR;
    // One data stage carries every sector; its length is 32 bits.
    if (sector > 0xFFFFFFFFull || count == 0 || count > 0xFFFFFFFFull / SectorSize ||
        count > 0x100000000ull - sector)
        return RES_PARERR;
    const SectorBlock block{static_cast<uint32_t>(sector), static_cast<uint32_t>(count)};
    if (!_device->writeVendorRequest(RequestWrite, 0, 0, reinterpret_cast<const uint8_t*>(&block),
                                     sizeof block, nullptr, TimeoutMs) ||
        !_device->writeVendorRequest(RequestWrite, 1, 0, data,
                                     static_cast<uint32_t>(count * SectorSize), nullptr,
                                     TimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return returnLastFatFsError();
    }
    return RES_OK;
}

Qor_IoDiskInterface::DRESULT Qor_OrbUsbIoDiskInterface::p_diskRead(uint8_t* buffer, uint64_t sector,
                                                                   uint64_t count) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return RES_ERROR;
    if (sector > 0xFFFFFFFFull || count > 0x100000000ull - sector) return RES_PARERR;
    const auto transfer = _device->getUsbTransfert();
    bool allRead = true;
    std::vector<uint8_t> received(SectorSize);
    for (uint64_t i = 0; i < count; ++i) {
        if (_lateSectorPossible && transfer) pDropLateSector(*transfer);
        const SectorBlock block{static_cast<uint32_t>(sector + i), 1};
        bool ok =
            _device->writeVendorRequest(RequestRead, 0, 0, reinterpret_cast<const uint8_t*>(&block),
                                        sizeof block, nullptr, TimeoutMs);
        if (ok) {
            std::fill(received.begin(), received.end(), 0);
            int moved = 0;
            ok = transfer && transfer->syncBulkTransfer(ReadEndPoint, received.data(),
                                                        int(SectorSize), &moved, TimeoutMs);
            // The zeros after a short sector were never on the card: the FAT module would
            // take them for its table or a folder, and write them back.
            if (ok && moved < int(SectorSize)) {
                QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short sector read");
                allRead = false;
                continue;
            }
            if (ok) std::memcpy(buffer + i * SectorSize, received.data(), SectorSize);
        }
        if (!ok) {
            // The other sectors are still read; the call reports the failure.
            _lateSectorPossible = true;
            _device->catchUsbError(Qor_Error_NotSet, false);
            allRead = false;
        }
    }
    return allRead ? RES_OK : returnLastFatFsError();
}

void Qor_OrbUsbIoDiskInterface::pDropLateSector(Qor_UsbTransfert& transfer) {
    const Qor_ErrorKept kept;
    std::vector<uint8_t> late(SectorSize);
    int moved = 0;
    (void)transfer.syncBulkTransfer(ReadEndPoint, late.data(), int(SectorSize), &moved,
                                    LateSectorWaitMs);
    _lateSectorPossible = false;
}

Qor_IoDiskInterface::DRESULT Qor_OrbUsbIoDiskInterface::diskIoCtl(uint8_t command, void* buffer) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return RES_ERROR;
    uint32_t value = 0;
    if (!_device->readWholeVendorRequest(RequestIoCtl, command, 0,
                                         reinterpret_cast<uint8_t*>(&value), sizeof value,
                                         TimeoutMs, "Short disk control answer"))
        return returnLastFatFsError();
    if (buffer) {
        const uint64_t widened = value;
        std::memcpy(buffer, &widened, sizeof widened);
    }
    return RES_OK;
}
