#pragma once

#include <cstdint>

// What the FAT module asks of its physical drives; the drive number is the volume
// number. Implemented over the drive registry (Qor_FatFsWrapper).

// Disk status bits; 0 is ready.
constexpr uint8_t STA_NOINIT = 0x01;
constexpr uint8_t STA_NODISK = 0x02;
constexpr uint8_t STA_PROTECT = 0x04;

// Disk results.
enum Qor_DiskResult : int32_t {
    RES_OK = 0,
    RES_ERROR = 1,
    RES_WRPRT = 2,
    RES_NOTRDY = 3,
    RES_PARERR = 4
};

// Control commands: sync (no buffer), sector count (64-bit), sector size (16-bit),
// erase block size in sectors (64-bit), and whether a medium is present.
constexpr uint8_t CTRL_SYNC = 0;
constexpr uint8_t GET_SECTOR_COUNT = 1;
constexpr uint8_t GET_SECTOR_SIZE = 2;
constexpr uint8_t GET_BLOCK_SIZE = 3;
constexpr uint8_t CTRL_MEDIA_PRESENT = 23;

extern "C" {
uint8_t disk_status(uint8_t drive);
uint8_t disk_initialize(uint8_t drive);
int disk_read(uint8_t drive, uint8_t* buffer, uint64_t sector, uint32_t count);
int disk_write(uint8_t drive, const uint8_t* buffer, uint64_t sector, uint32_t count);
int disk_ioctl(uint8_t drive, uint8_t command, void* buffer);
// Local time: bits 31-25 year - 1980, 24-21 month, 20-16 day, 15-11 hour, 10-5 minute,
// 4-0 seconds / 2.
uint32_t get_fattime(void);
}
