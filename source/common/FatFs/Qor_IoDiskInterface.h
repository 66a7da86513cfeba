#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FatFs/Qor_FatFsDiskIo.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_ErrorCode.h"

// One raw disk of a device, as the FAT module sees it: sector reads and writes through
// a sector cache, the disk status through a status cache, and control requests. Each
// transport supplies the primitives. The disk registers itself in the drive registry
// when built and receives the drive number the FAT module addresses it by.
class Qor_IoDiskInterface : public Qor_Interface {
public:
    // 0 done, 1 error, 2 write protected, 3 not ready, 4 invalid parameter.
    using DRESULT = Qor_DiskResult;

    struct DiskStatusCache {
        uint8_t status = 3;  // not initialised, no medium
        std::atomic<bool> valid{false};
    };

    Qor_IoDiskInterface();
    Qor_IoDiskInterface(const Qor_IoDiskInterface&) = delete;
    Qor_IoDiskInterface& operator=(const Qor_IoDiskInterface&) = delete;
    ~Qor_IoDiskInterface() override;

    std::string getInterfaceName() const override;
    virtual uint8_t diskInit() = 0;
    // Commands 0 sync, 1 sector count, 2 sector size, 3 erase block size, 23 medium
    // present; a non-null buffer holds one unsigned 64-bit value.
    virtual DRESULT diskIoCtl(uint8_t command, void* buffer) = 0;
    virtual uint32_t sectorSize() = 0;
    virtual DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) = 0;
    virtual DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) = 0;
    virtual uint8_t p_diskStatus() = 0;
    virtual void multiDiskReceiver(const uint8_t* data, uint64_t length);

    int32_t interfaceId() const { return _driveNumber; }

    // A ready disk is asked once until invalidateStatusCache; one that is not is asked
    // every time.
    uint8_t diskStatus();
    void invalidateStatusCache() { _statusCache.valid = false; }

    // A write whose bytes equal the cached ones of the whole range is not sent.
    DRESULT diskWrite(const uint8_t* data, uint64_t sector, uint64_t count);
    DRESULT diskRead(uint8_t* buffer, uint64_t sector, uint64_t count);

    bool isCacheEnabled() const { return _cacheEnabled; }
    // Switching the cache keeps its content.
    void enableCache(bool enabled) { _cacheEnabled = enabled; }
    void clearCache() { _cache.clear(); }
    // The cached bytes of the range, empty as soon as one sector is missing.
    std::vector<uint8_t> getCache(uint64_t first, uint64_t count) const;
    void setCache(const std::vector<uint8_t>& bytes, uint64_t sector);

    static Qor_ErrorCode DRESULT_ToQorError(DRESULT result);

    bool getSectorCount(uint64_t& count);
    bool getSectorSize(uint64_t& size);
    // Refuses a vector shorter than one sector (error 28).
    bool writeSector(uint64_t sector, const std::vector<uint8_t>& bytes);
    // The vector receives 4096 bytes: the sector's first, zeros after them.
    bool readSector(uint64_t sector, std::vector<uint8_t>& bytes);

private:
    bool pCheck(DRESULT result);
    void pStore(const uint8_t* data, uint64_t sector, uint64_t count);
    bool pCachedEquals(const uint8_t* data, uint64_t sector, uint64_t count);
    bool pCopyCached(uint8_t* buffer, uint64_t sector, uint64_t count);

    DiskStatusCache _statusCache;
    int32_t _driveNumber = -1;
    std::map<uint64_t, std::vector<uint8_t>> _cache;
    bool _cacheEnabled = true;
};
