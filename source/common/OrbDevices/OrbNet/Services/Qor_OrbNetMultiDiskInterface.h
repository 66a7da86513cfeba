#pragma once

#include <cstdint>

#include "FatFs/Qor_IoDiskInterface.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbNetDevice;

// One drive of a network device's multi-drive storage as the FAT module's block
// device: every status, init, sector and control call is one request on the device's
// command channel (one request per sector), under the device mutex. The drive index is
// the device's own numbering, not the FAT drive number the base registers under.
class Qor_OrbNetMultiDiskInterface : public Qor_IoDiskInterface, public Qor_Object {
public:
    static constexpr uint32_t Timeout = 10000;
    static constexpr uint32_t ReadTimeout = 5000;
    static constexpr uint16_t PacketVersion = 1;
    // Sector sizes a device may report; anything else fails the query with 34.
    static constexpr uint32_t MinSectorSize = 512;
    static constexpr uint32_t MaxSectorSize = 4096;

    // The device is not owned.
    Qor_OrbNetMultiDiskInterface(Qor_OrbNetDevice* device, uint8_t driveIndex);

    uint8_t diskInit() override;
    DRESULT diskIoCtl(uint8_t command, void* buffer) override;
    // Asked of the device once; 0 while it has not answered a usable size.
    uint32_t sectorSize() override;
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override;
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override;
    uint8_t p_diskStatus() override;

    uint8_t getDriveIndex() const { return _drive; }
    // A sector reply: its status and, for a read (out given) with status 0, exactly
    // sectorSize bytes of data into out. False with error 34 for a reply that does not
    // hold what it announces.
    static bool readSectorReply(const uint8_t* data, size_t size, uint32_t sectorSize, uint8_t* out,
                                uint32_t& status);
    static bool isUsableSectorSize(uint64_t size) {
        return size >= MinSectorSize && size <= MaxSectorSize;
    }

private:
    uint8_t pState(uint16_t opCode);
    // The reply's value of one control request; false (error set) without a usable reply.
    bool pIoCtl(uint8_t command, uint32_t argument, uint32_t& value);
    DRESULT pTransfer(uint8_t* readBuffer, const uint8_t* writeData, uint64_t sector,
                      uint64_t count);

    Qor_OrbNetDevice* _device;
    uint8_t _drive;
    uint32_t PrivateSectorSize = 0;
};
