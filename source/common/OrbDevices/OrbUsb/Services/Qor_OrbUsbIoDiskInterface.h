#pragma once

#include <cstdint>

#include "FatFs/Qor_IoDiskInterface.h"
#include "Runtime/Qor_ErrorCode.h"

class Qor_OrbUsbDevice;
class Qor_UsbTransfert;

// The single memory card of a USB device without the high-speed packets, as the FAT
// module's block device: vendor requests on endpoint 0, and sector reads delivered on
// bulk IN endpoint 0x8B. Sectors are 512 bytes.
class Qor_OrbUsbIoDiskInterface : public Qor_IoDiskInterface {
public:
    static constexpr uint32_t SectorSize = 512;
    static constexpr uint32_t TimeoutMs = 5000;
    static constexpr uint32_t LateSectorWaitMs = 100;
    static constexpr uint8_t ReadEndPoint = 0x8B;
    static constexpr uint8_t RequestInit = 0x51;
    static constexpr uint8_t RequestStatus = 0x52;
    static constexpr uint8_t RequestWrite = 0x33;
    static constexpr uint8_t RequestRead = 0x34;
    static constexpr uint8_t RequestIoCtl = 0x35;

    // The device is not owned.
    explicit Qor_OrbUsbIoDiskInterface(Qor_OrbUsbDevice* device);
    ~Qor_OrbUsbIoDiskInterface() override;

    uint8_t diskInit() override;
    uint8_t p_diskStatus() override;
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override;
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override;
    DRESULT diskIoCtl(uint8_t command, void* buffer) override;
    uint32_t sectorSize() override { return SectorSize; }

    bool getLastDeviceError(Qor_ErrorCode& code);
    // The device's last error as a disk result: its FAT codes 123 to 141 as 1 to 19,
    // "no card" (142) as 3 (not ready). False when it maps to nothing.
    bool getLastFatFsDeviceError(DRESULT& result);
    // The mapped result, 1 when nothing maps.
    DRESULT returnLastFatFsError();

private:
    uint8_t pState(uint8_t request);
    // Takes off the bulk endpoint a sector the device may have sent for a read that failed.
    void pDropLateSector(Qor_UsbTransfert& transfer);

    Qor_OrbUsbDevice* _device;
    // A read failed after its request may have reached the device: the sector it sends
    // late would be taken for the next one asked.
    bool _lateSectorPossible = false;
};
