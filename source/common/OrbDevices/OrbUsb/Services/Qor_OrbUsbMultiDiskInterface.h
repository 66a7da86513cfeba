#pragma once

#include <cstdint>
#include <vector>

#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/OrbUsb/Packets/Qor_HsUsbReplyRecord.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbHsUsbZuvDevice;

// One drive of a high-speed USB device's storage as the FAT module's block device: each
// status, init, sector and control call is a drive packet on bulk OUT answered by one
// drive packet on bulk IN, one request per sector, under the device mutex. Replies are
// matched by being the only one outstanding and by their length.
class Qor_OrbUsbMultiDiskInterface : public Qor_IoDiskInterface,
                                     public virtual Qor_Object,
                                     public Qor_OrbUsbConstantes {
public:
    static constexpr uint32_t ReplyTimeoutMs = 5000;
    // Sector sizes a device may report; anything else fails the query with 34.
    static constexpr uint32_t MinSectorSize = 512;
    static constexpr uint32_t MaxSectorSize = 4096;

    // The device is not owned.
    Qor_OrbUsbMultiDiskInterface(Qor_OrbHsUsbZuvDevice* device, uint8_t driveIndex);
    ~Qor_OrbUsbMultiDiskInterface() override;

    uint8_t diskInit() override;
    uint8_t p_diskStatus() override;
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override;
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override;
    DRESULT diskIoCtl(uint8_t command, void* buffer) override;
    // Asked of the device once; 0 (and asked again next time) while it has not answered.
    uint32_t sectorSize() override;
    // On the device's completion thread: the reply is copied here, so it stays valid
    // after the next bulk IN transfer has reused the device's buffer.
    void multiDiskReceiver(const uint8_t* data, uint64_t length) override;

    uint8_t getDriveIndex() const { return _drive; }

private:
    // Sends under the reply mutex (held once on entry) and waits; the reply of exactly
    // `expected` bytes lands in _reply. False without one.
    bool pSendAndWait(void* packet, uint64_t size, uint64_t expected, bool watchOpen);
    bool pWaitReply(uint64_t expected, bool watchOpen);
    uint8_t pState(uint16_t type);
    uint32_t pReplyWord(size_t offset) const;

    Qor_OrbHsUsbZuvDevice* _device;
    uint8_t _drive;
    Qor_HsUsbReplyRecord _record;
    std::vector<uint8_t> _reply;
    uint32_t PrivateSectorSize = 0;
};
