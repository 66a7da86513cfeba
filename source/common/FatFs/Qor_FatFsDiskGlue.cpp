// The FAT module's physical-drive functions over the drive registry.
#include <ctime>

#include "Qor_FatFsDiskIo.h"
#include "Qor_FatFsWrapper.h"
#include "Qor_IoDiskInterface.h"

extern "C" {

uint8_t disk_status(uint8_t drive) {
    Qor_IoDiskInterface* disk = Qor_FatFsWrapper::interfaceFromId(drive);
    // A drive without a registered interface reports both bits, and f_mkfs takes either one as not
    // ready.
    return disk ? uint8_t(disk->diskStatus() & 0xFF) : uint8_t(STA_NOINIT | STA_NODISK);
}

uint8_t disk_initialize(uint8_t drive) {
    Qor_IoDiskInterface* disk = Qor_FatFsWrapper::interfaceFromId(drive);
    return disk ? uint8_t(disk->diskInit() & 0xFF) : uint8_t(STA_NOINIT | STA_NODISK);
}

int disk_read(uint8_t drive, uint8_t* buffer, uint64_t sector, uint32_t count) {
    // An empty transfer is refused before the drive is looked up, so it gives RES_PARERR even
    // where no disk exists.
    if (count == 0) return RES_PARERR;
    Qor_IoDiskInterface* disk = Qor_FatFsWrapper::interfaceFromId(drive);
    return disk ? disk->diskRead(buffer, sector, count) : RES_NOTRDY;
}

int disk_write(uint8_t drive, const uint8_t* buffer, uint64_t sector, uint32_t count) {
    if (count == 0) return RES_PARERR;
    Qor_IoDiskInterface* disk = Qor_FatFsWrapper::interfaceFromId(drive);
    return disk ? disk->diskWrite(buffer, sector, count) : RES_NOTRDY;
}

int disk_ioctl(uint8_t drive, uint8_t command, void* buffer) {
    Qor_IoDiskInterface* disk = Qor_FatFsWrapper::interfaceFromId(drive);
    if (!disk) return RES_NOTRDY;
    // Callers such as f_mkfs pass the address of a uint16_t, so a 64-bit answer written straight
    // to it would overrun six bytes.
    if (command == GET_SECTOR_SIZE && buffer) {
        // The module's sector size is 16-bit; the disk answers in 64 bits.
        uint64_t size = 0;
        const int result = disk->diskIoCtl(command, &size);
        // On failure the caller's value stays untouched. A size of 65536 would narrow to 0, which
        // f_mkfs rejects as below 512.
        if (result == RES_OK) *static_cast<uint16_t*>(buffer) = uint16_t(size);
        return result;
    }
    return disk->diskIoCtl(command, buffer);
}

uint32_t get_fattime(void) {
    const time_t now = time(nullptr);
    struct tm local {};
    // localtime_r fills the caller's struct, so concurrent calls share no static result.
    localtime_r(&now, &local);
    return Qor_FatFsWrapper::packTime(local);
}
}
