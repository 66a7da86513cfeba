#pragma once

// A card whose tables and folders arrive damaged in any way: one folder taking another's
// place, then the walks and reads over what is left, end with or without an error, never
// reading or writing outside the disk and never looping.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FatFs/Qor_IoDiskInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"

namespace FatTreeFuzz {

constexpr uint32_t SectorSize = 512;
constexpr size_t DiskBytes = 256 * 1024;
// The part of the disk the input may change: the partition table, then from the volume's
// first sector its boot sector, tables, root and first clusters.
constexpr size_t DamagedBytes = 64 * 1024;

// A disk in memory; requests outside it are refused.
class MemoryDisk : public Qor_IoDiskInterface {
public:
    explicit MemoryDisk(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}
    uint8_t diskInit() override { return 0; }
    uint8_t p_diskStatus() override { return 0; }
    uint32_t sectorSize() override { return SectorSize; }
    DRESULT diskIoCtl(uint8_t command, void* buffer) override {
        auto* value = static_cast<uint64_t*>(buffer);
        if (command == 0) return RES_OK;
        if (!value) return RES_PARERR;
        switch (command) {
            case 1:
                *value = _bytes.size() / SectorSize;
                return RES_OK;
            case 2:
                *value = SectorSize;
                return RES_OK;
            case 3:
            case 23:
                *value = 1;
                return RES_OK;
            default:
                return RES_PARERR;
        }
    }
    DRESULT p_diskWrite(const uint8_t* data, uint64_t sector, uint64_t count) override {
        if (!inside(sector, count)) return RES_PARERR;
        std::memcpy(_bytes.data() + sector * SectorSize, data, count * SectorSize);
        return RES_OK;
    }
    DRESULT p_diskRead(uint8_t* buffer, uint64_t sector, uint64_t count) override {
        if (!inside(sector, count)) return RES_PARERR;
        std::memcpy(buffer, _bytes.data() + sector * SectorSize, count * SectorSize);
        return RES_OK;
    }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

private:
    bool inside(uint64_t sector, uint64_t count) const {
        const uint64_t sectors = _bytes.size() / SectorSize;
        return sector < sectors && count <= sectors - sector;
    }
    std::vector<uint8_t> _bytes;
};

inline std::unique_ptr<Qor_OrbFatFsFileManagerInterface> storeOver(std::vector<uint8_t> bytes) {
    return std::make_unique<Qor_OrbFatFsFileManagerInterface>(
        nullptr, new MemoryDisk(std::move(bytes)), Qor_FileManagerInterface::FatFsNet, false);
}

// A sound card with a show in "Show1" and the next one beside it, made once.
inline const std::vector<uint8_t>& card() {
    static const std::vector<uint8_t> made = [] {
        auto store = storeOver(std::vector<uint8_t>(DiskBytes, 0));
        store->formatMemory();
        store->writeFile("Show1/conf.ini", std::vector<unsigned char>(40, 'c'));
        store->writeFile("Show1/s0000000.nsa", std::vector<unsigned char>(3000, 1));
        store->writeFile("Show1/sub/old.bin", std::vector<unsigned char>(700, 2));
        store->writeFile("SHOW1NEW/Show.nsa", std::vector<unsigned char>(900, 3));
        store->writeFile("SHOW1NEW/deep/new.bin", std::vector<unsigned char>(1200, 4));
        store->unmount();
        return static_cast<const MemoryDisk*>(store->getDiskIoInerface())->bytes();
    }();
    return made;
}

// Where the input's offset lands: below one sector in the partition table's sector, above it
// from the volume's first sector on (the volume starts past the first 64 KiB, where offsets
// counted from the disk's start never reached its boot sector).
inline size_t damagedByte(size_t offset) {
    static const size_t volume = [] {
        const std::vector<uint8_t>& made = card();
        return size_t(made[0x1C6] | made[0x1C7] << 8 | made[0x1C8] << 16 | made[0x1C9] << 24) *
               SectorSize;
    }();
    offset %= DamagedBytes;
    const size_t at = offset < SectorSize ? offset : volume + offset - SectorSize;
    return at < DiskBytes ? at : offset;
}

// Each three input bytes set one byte of the damaged part: offset (two bytes), value.
inline void fuzzOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes = card();
    for (size_t i = 0; i + 3 <= size; i += 3)
        bytes[damagedByte(size_t(data[i] | data[i + 1] << 8))] = data[i + 2];
    auto store = storeOver(std::move(bytes));
    (void)store->replaceFolder("Show1", "SHOW1NEW");
    std::vector<std::string> listed;
    (void)store->ls("", listed, true);
    std::vector<unsigned char> content;
    for (const char* name : {"Show1/Show.nsa", "Show1/deep/new.bin", "Show1/conf.ini"})
        (void)store->readFile(name, content, false);
    (void)store->rmdir("Show1", true);
    (void)store->writeFile("Show1/again.bin", std::vector<unsigned char>(600, 5));
}

}  // namespace FatTreeFuzz
