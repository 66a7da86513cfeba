#include "Qor_IoDiskInterface.h"

#include <cstring>

#include "Qor_FatFsWrapper.h"
#include "Runtime/Qor_Object.h"

Qor_IoDiskInterface::Qor_IoDiskInterface() : Qor_Interface(Qor_InterfaceType_IoDisk) {
    _driveNumber = int32_t(Qor_FatFsWrapper::registerInterface(this));
}

Qor_IoDiskInterface::~Qor_IoDiskInterface() {
    Qor_FatFsWrapper::unregisterInterface(this);
    _cache.clear();
}

std::string Qor_IoDiskInterface::getInterfaceName() const { return "I/O Disk Interface"; }

void Qor_IoDiskInterface::multiDiskReceiver(const uint8_t*, uint64_t) {}

uint8_t Qor_IoDiskInterface::diskStatus() {
    if (!_statusCache.valid || _statusCache.status != 0) {
        _statusCache.status = p_diskStatus();
        _statusCache.valid = true;
    }
    return _statusCache.status;
}

Qor_IoDiskInterface::DRESULT Qor_IoDiskInterface::diskWrite(const uint8_t* data, uint64_t sector,
                                                            uint64_t count) {
    if (_cacheEnabled && pCachedEquals(data, sector, count)) return RES_OK;
    const DRESULT result = p_diskWrite(data, sector, count);
    if (result == RES_OK && _cacheEnabled) pStore(data, sector, count);
    return result;
}

Qor_IoDiskInterface::DRESULT Qor_IoDiskInterface::diskRead(uint8_t* buffer, uint64_t sector,
                                                           uint64_t count) {
    if (_cacheEnabled && pCopyCached(buffer, sector, count)) return RES_OK;
    const DRESULT result = p_diskRead(buffer, sector, count);
    if (result == RES_OK && _cacheEnabled) pStore(buffer, sector, count);
    return result;
}

// Sector by sector, without building the range: these run for every FAT-module access.
bool Qor_IoDiskInterface::pCachedEquals(const uint8_t* data, uint64_t sector, uint64_t count) {
    const uint32_t size = sectorSize();
    for (uint64_t i = 0; i < count; ++i) {
        auto it = _cache.find(sector + i);
        if (it == _cache.end() || it->second.size() != size ||
            std::memcmp(it->second.data(), data + i * size, size) != 0)
            return false;
    }
    return true;
}

bool Qor_IoDiskInterface::pCopyCached(uint8_t* buffer, uint64_t sector, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        if (!_cache.count(sector + i)) return false;
    }
    const uint32_t size = sectorSize();
    for (uint64_t i = 0; i < count; ++i) {
        const std::vector<uint8_t>& bytes = _cache.find(sector + i)->second;
        std::memcpy(buffer + i * size, bytes.data(), bytes.size() < size ? bytes.size() : size);
    }
    return true;
}

void Qor_IoDiskInterface::pStore(const uint8_t* data, uint64_t sector, uint64_t count) {
    const uint32_t size = sectorSize();
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* first = data + i * size;
        _cache[sector + i].assign(first, first + size);
    }
}

std::vector<uint8_t> Qor_IoDiskInterface::getCache(uint64_t first, uint64_t count) const {
    std::vector<uint8_t> bytes;
    for (uint64_t i = 0; i < count; ++i) {
        auto it = _cache.find(first + i);
        if (it == _cache.end()) return {};
        bytes.insert(bytes.end(), it->second.begin(), it->second.end());
    }
    return bytes;
}

void Qor_IoDiskInterface::setCache(const std::vector<uint8_t>& bytes, uint64_t sector) {
    _cache[sector] = bytes;
}

Qor_ErrorCode Qor_IoDiskInterface::DRESULT_ToQorError(DRESULT result) {
    switch (result) {
        case RES_OK:
            return Qor_Error_NoError;
        case RES_ERROR:
            return Qor_Error_DiskIo_Error;
        case RES_WRPRT:
            return Qor_Error_fatFS_WriteProtected;
        case RES_NOTRDY:
            return Qor_Error_DiskIo_NotReady;
        case RES_PARERR:
            return Qor_Error_InvalidArgument;
        default:
            return Qor_Error_UnknownError;
    }
}

bool Qor_IoDiskInterface::pCheck(DRESULT result) {
    if (result == RES_OK) return true;
    QOR_SET_ERROR(DRESULT_ToQorError(result), std::string());
    return false;
}

bool Qor_IoDiskInterface::getSectorCount(uint64_t& count) { return pCheck(diskIoCtl(1, &count)); }

bool Qor_IoDiskInterface::getSectorSize(uint64_t& size) { return pCheck(diskIoCtl(2, &size)); }

bool Qor_IoDiskInterface::writeSector(uint64_t sector, const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sectorSize()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "buffer shorter than one sector");
        return false;
    }
    return pCheck(diskWrite(bytes.data(), sector, 1));
}

bool Qor_IoDiskInterface::readSector(uint64_t sector, std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> buffer(4096, 0);
    if (sectorSize() > buffer.size()) buffer.resize(sectorSize(), 0);
    if (!pCheck(diskRead(buffer.data(), sector, 1))) return false;
    bytes = std::move(buffer);
    return true;
}
