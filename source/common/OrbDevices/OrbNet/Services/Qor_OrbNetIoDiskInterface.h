#pragma once

#include <cstdint>

#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

class Qor_OrbNetDevice;

// The single disk of the older network devices as the FAT module's block device:
// 512-byte sectors, one stamped request per sector on the device's command channel,
// 5 s for every exchange, under the device mutex.
class Qor_OrbNetIoDiskInterface : public Qor_IoDiskInterface, public Qor_OrbNetConstant {
public:
    static constexpr uint32_t Timeout = 5000;
    static constexpr uint32_t SectorSize = 512;

    // The device is not owned.
    explicit Qor_OrbNetIoDiskInterface(Qor_OrbNetDevice* device);

    uint8_t diskInit() override;
    // A control reply with a non-zero status is refused (122 + status, result 1), and so
    // is a sector size other than the 512 bytes every transfer moves (34).
    DRESULT diskIoCtl(uint8_t command, void* buffer) override;
    uint32_t sectorSize() override { return SectorSize; }
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override;
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override;
    uint8_t p_diskStatus() override;

private:
    uint8_t pState(uint16_t opCode);
    DRESULT pTransfer(uint8_t* readBuffer, const uint8_t* writeData, uint64_t sector,
                      uint64_t count);

    Qor_OrbNetDevice* _device;
};
